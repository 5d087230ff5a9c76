#pragma once
// Reading templates ("sestava" files). Every load replaces the report's
// contents (Report::clear) and returns success plus diagnostics that carry
// the file, line, column and object name. A faulty template keeps what was
// read before and after the fault. An encrypted template is opened by the
// crypter alive now (template_crypter.h); one that cannot be opened (no
// crypter, no or a wrong password, a damaged file) leaves the report as it
// was and is an error.

#include "model/diagnostics.h"

#include <QByteArray>
#include <QString>

namespace sestava {
class Report;
}

namespace sestava::io {

// Reads the template text (or encrypted template) `data`; `sourceName`
// names it in diagnostics.
// False when an error was found (warnings alone still load).
bool loadReportFromData(Report& into, const QByteArray& data, const QString& sourceName,
                        Diagnostics& diagnostics);

// Reads the template file at `path` and remembers it as the report's file
// name. A missing or unreadable file is an error.
bool loadReport(Report& into, const QString& path, Diagnostics& diagnostics);

// The report object's load: empties the report and forgets its file name;
// when a file exists at `fileName`, remembers the name and loads it (faults
// go to `diagnostics`). Returns whether the file existed.
bool loadFromFile(Report& report, const QString& fileName, Diagnostics& diagnostics);

} // namespace sestava::io
