#pragma once
// Collects every structural fault of a template with its item, so that
// `sestava check` lists them all and the designer can point at each one:
// items in places they cannot be, names used twice, references to unknown
// data sets, connections and styles, group headers without a condition,
// impossible sizes, and (as warnings) objects reaching outside their band.
// Expressions are checked by the fill's compile, not here.

#include "model/diagnostics.h"

namespace sestava {
class Report;
}

namespace sestava::io {

// Adds the faults to `diagnostics`; true when none of them is an error.
bool validateReport(const Report& report, Diagnostics& diagnostics);

} // namespace sestava::io
