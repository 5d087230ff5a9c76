#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace stitkar2 {

// A catalogue that is there but cannot be read. what() holds the Czech message
// (UTF-8) that names the file and the system's reason.
class CatalogueReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads the report catalogue at path into its lines.
// Encoding: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one,
// valid UTF-8 is read as UTF-8 and anything else in the legacy code page
// (Windows: the system's ANSI code page, elsewhere windows-1250).
// Lines end at CR LF, LF or CR; a final line without a line end counts, a line end
// at the very end adds no line, empty lines count.
// Throws CatalogueReadError when the file cannot be opened or read.
QStringList readCatalogue(const QString &path);

} // namespace stitkar2
