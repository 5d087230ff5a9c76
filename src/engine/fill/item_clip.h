#pragma once
// Cuts a prepared item off below a line, for an object that cannot be cut
// between pages and is taller than a page.

#include "page/page_items.h"

namespace sestava {

// Leaves only what of `item` lies above `bottom` (same coordinates as its
// box). False when the item cannot be cut there exactly (a round shape, a
// path, rotated text): the caller leaves it out.
bool clipItem(page::Item& item, double bottom);

} // namespace sestava
