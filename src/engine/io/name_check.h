#pragma once
// Scripts and data bands refer to items by name, so names must not clash.

#include "model/diagnostics.h"

namespace sestava {
class Report;
}

namespace sestava::io {

// Errors for names used twice: objects, bands and data sets anywhere in the
// report, other items among their siblings of the same kind. Empty names
// are not checked. Each error names both items and sits at the second one.
void checkNames(const Report& report, Diagnostics& diagnostics);

} // namespace sestava::io
