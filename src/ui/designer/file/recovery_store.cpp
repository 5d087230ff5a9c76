/*
 * Keeps one recovery copy per template path as a file in a single folder. Checking, reading,
 * writing and removing all derive the file name through copyPath, so a later run finds the same
 * file with no index to maintain. The store itself holds only the folder, which is created when a
 * copy is written.
 */
#include "designer/file/recovery_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace sestava::designer {

RecoveryStore::RecoveryStore(QString folder)
    : m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/obnova"_s
                                : std::move(folder))
{
}

QString RecoveryStore::copyPath(const QString& templatePath) const
{
    // The first 16 hex digits of the path's SHA-1 keep same-named templates in different folders
    // apart. Templates without a file name share one key, and so one copy.
    const QString key = templatePath.isEmpty() ? u"bez-jmena"_s
                                               : QString::fromLatin1(QCryptographicHash::hash(
                                                     QFileInfo(templatePath).absoluteFilePath().toUtf8(),
                                                     QCryptographicHash::Sha1).toHex().left(16));
    const QString base = templatePath.isEmpty() ? QString() : QFileInfo(templatePath).completeBaseName() + u'-';
    return m_folder + u'/' + base + key + u".sestava"_s;
}

bool RecoveryStore::hasCopy(const QString& templatePath) const
{
    return QFileInfo(copyPath(templatePath)).isFile();
}

QByteArray RecoveryStore::readCopy(const QString& templatePath) const
{
    QFile file(copyPath(templatePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool RecoveryStore::writeCopy(const QString& templatePath, const QByteArray& bytes) const
{
    if (!QDir().mkpath(m_folder))
        return false;
    QSaveFile file(copyPath(templatePath));
    // The replacement happens in commit(), so a failed open or a short write leaves the earlier
    // copy whole.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void RecoveryStore::removeCopy(const QString& templatePath) const
{
    QFile::remove(copyPath(templatePath));
}

} // namespace sestava::designer
