#pragma once
// Saving the edited template: the file is replaced only when every byte of
// the new one landed (QSaveFile), and the version it replaces is kept beside
// it as NAME.sestava.bak.

#include <QString>

namespace sestava {
class Report;
}

namespace sestava::designer {

// The backup of `path`: "faktura.sestava" -> "faktura.sestava.bak".
QString backupPath(const QString& path);

// Writes `report` to `path`, encrypted with `password` unless it is empty.
// False with a Czech message in `error`; the old file (and its earlier
// backup, when the backup failed) stay as they were.
bool saveTemplate(const Report& report, const QString& path, QString* error, const QString& password = {});

} // namespace sestava::designer
