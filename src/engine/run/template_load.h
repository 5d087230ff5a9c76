#pragma once
// Reading a template for a run. Every front end loads through here, so a
// template that one of them refuses the others refuse too.

#include "model/diagnostics.h"

#include <QString>

namespace sestava {
class Report;
}

namespace sestava::run {

// Empties `into` and forgets its file name; when a file exists at `path`,
// remembers the name and loads it. A missing file is an error. Parts the
// loader does not know and left out (its warnings) are an error as well: the
// report without them would not be the one its author made. Returns whether
// the file existed; what loaded stays in `into` either way.
bool loadTemplate(Report& into, const QString& path, Diagnostics& diagnostics);

} // namespace sestava::run
