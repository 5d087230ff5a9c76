#pragma once
// The checks of a template's dialog pages: what their controls name (data
// sets, fields, report variables) and the ranges they allow.

#include "model/diagnostics.h"

namespace sestava {
class Report;
}

namespace sestava::io {

void checkDialogPages(const Report& report, Diagnostics& diagnostics);

} // namespace sestava::io
