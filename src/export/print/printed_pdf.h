#pragma once
// Qt's PDF printer does not check its writes: on a full disk it ends with a
// file cut short and no error. The file's own cross-reference table tells
// whether every byte landed: each object must start where the table says.

#include <QString>

namespace sestava::print {

// True when the PDF a QPrinter wrote at `path` is whole; false with a
// Czech reason in `error`.
bool printedPdfIsWhole(const QString& path, QString* error);

} // namespace sestava::print
