/*
 * Saves a template in two steps: the file already at the path is copied to its backup name, then
 * the report is written, plain or encrypted. The order matters: the write starts only once the
 * backup step has succeeded, and a failure in either step ends the save.
 */
#include "designer/file/template_file.h"

#include "io/report_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace sestava::designer {

QString backupPath(const QString& path)
{
    return path + u".bak"_s;
}

namespace {

bool keepBackup(const QString& path, QString* error)
{
    // A first save has nothing to back up, which counts as success.
    if (!QFileInfo(path).isFile())
        return true;
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly)) {
        *error = u"Dosavadní šablonu „%1“ nelze přečíst pro zálohu: %2."_s.arg(QDir::toNativeSeparators(path),
                                                                                old.errorString());
        return false;
    }
    const QByteArray bytes = old.readAll();
    QSaveFile backup(backupPath(path));
    // commit() is what replaces the previous backup; until it succeeds the older one remains.
    if (!backup.open(QIODevice::WriteOnly) || backup.write(bytes) != bytes.size() || !backup.commit()) {
        *error = u"Zálohu „%1“ nelze zapsat: %2. Šablona nebyla uložena; zkontrolujte volné místo a práva k zápisu."_s
                     .arg(QDir::toNativeSeparators(backupPath(path)), backup.errorString());
        return false;
    }
    return true;
}

} // namespace

bool saveTemplate(const Report& report, const QString& path, QString* error, const QString& password)
{
    // keepBackup dereferences its error pointer while callers here may pass null, so both steps
    // report into a local string.
    QString message;
    const auto write = [&] {
        return password.isEmpty() ? io::saveReport(report, path, &message)
                                  : io::saveReportEncrypted(report, path, password, &message);
    };
    if (!keepBackup(path, &message) || !write()) {
        if (error)
            *error = message;
        return false;
    }
    return true;
}

} // namespace sestava::designer
