/*
 * Builds throwaway folders for tests and fills them with files. The two classes each own a
 * temporary folder that is removed with the object, and both write through writeFile, which
 * creates missing folders first.
 */
#include "test_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

ProgramFolder::ProgramFolder()
{
    QDir(dir_.path()).mkpath(u"sestavy"_s);
}

QString ProgramFolder::path() const
{
    // The closing slash matters: catalogue() and addTemplate() append relative names directly.
    return dir_.path() + u'/';
}

QString ProgramFolder::catalogue() const
{
    return path() + u"sestavy/sestavy.txt"_s;
}

void ProgramFolder::writeCatalogue(const QByteArray &contents) const
{
    // Removing first replaces the entry itself; opening a symbolic link for writing would change
    // its target instead.
    QFile::remove(catalogue());
    writeFile(catalogue(), contents);
}

QString ProgramFolder::addTemplate(const QString &relative, const QByteArray &contents) const
{
    const QString file = path() + u"sestavy/"_s + relative;
    writeFile(file, contents);
    return file;
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // On failure the macro marks the test as failed and returns from this function only, so the
    // caller carries on.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QCOMPARE(file.write(contents), contents.size());
}

QString unopenableSystemFile()
{
    // The kernel lets nobody read this write-only setting, root included.
    const QString candidate = u"/proc/sys/vm/drop_caches"_s;
    QFile file(candidate);
    // A missing file, or one that does open, gives an empty result, which callers must check for.
    if (!QFileInfo(candidate).isFile() || file.open(QIODevice::ReadOnly))
        return QString();
    return candidate;
}

XdgDesktop::XdgDesktop(const QByteArray &currentDesktop)
{
    const QString root = dir_.path();
    // Environment variables hold for the whole process, so this object should exist before the
    // code under test looks up its folders.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + u"/config"_s));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root + u"/etc"_s));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + u"/data"_s));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root + u"/share"_s));
    qputenv("XDG_CURRENT_DESKTOP", currentDesktop);
    // The folder must exist before the link to the MIME database can be created in it.
    QDir().mkpath(root + u"/share"_s);
    QFile::link(u"/usr/share/mime"_s, root + u"/share/mime"_s);
}

QString XdgDesktop::root() const
{
    return dir_.path();
}

QString XdgDesktop::write(const QString &relative, const QByteArray &contents) const
{
    const QString path = root() + u'/' + relative;
    writeFile(path, contents);
    return path;
}
