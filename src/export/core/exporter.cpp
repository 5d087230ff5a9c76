/*
 * Builds the file dialog filter from a format's suffix, and the file names for exports that write
 * one file per page.
 */
#include "export/core/exporter.h"

#include <QFileInfo>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

QString Exporter::fileFilter() const
{
    return u"Soubory %1 (*.%2)"_s.arg(suffix().toUpper(), suffix());
}

QString pageFileName(const QString& mainPath, int page)
{
    const QFileInfo info(mainPath);
    const QString suffix = info.suffix();
    // Only the last suffix is split off, with its dot: page 2 of a.tar.gz is a.tar.2.gz, and of
    // plain out it is out.2.
    const QString base = suffix.isEmpty() ? mainPath : mainPath.left(mainPath.size() - suffix.size() - 1);
    return suffix.isEmpty() ? u"%1.%2"_s.arg(base).arg(page) : u"%1.%2.%3"_s.arg(base).arg(page).arg(suffix);
}

} // namespace sestava::exporting
