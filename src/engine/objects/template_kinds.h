#pragma once
// Every kind a template may hold, the model's and the object kinds, from one
// list built on first use: whoever asks first (the loader, the designer's
// toolbox, a test) gets them all, with no registration to run beforehand.

#include "model/kind_registry.h"

namespace sestava {

KindRegistry& templateKinds();

} // namespace sestava
