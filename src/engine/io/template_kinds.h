#pragma once
// The factory that knows every kind a template may hold: the model's own
// and the object kinds.

#include "model/item_factory.h"

namespace sestava::io {

const ItemFactory& templateKinds();

} // namespace sestava::io
