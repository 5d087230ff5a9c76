#pragma once
// The text frame of a TextItem: its box turned by the item's rotation
// (anticlockwise). Runs are placed in frame coordinates (x along the text,
// y down from the frame's top); the painter and every exporter map them to
// the page with this one transform.

#include "page/page_items.h"

#include <QSizeF>
#include <QTransform>

namespace sestava::page {

// Width and height of the frame: the box's, swapped for 90 and 270 degrees.
QSizeF textFrameSize(const TextItem& item);

// Maps frame coordinates (mm) to page coordinates (mm).
QTransform textFrameToPage(const TextItem& item);

} // namespace sestava::page
