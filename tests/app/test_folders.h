#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A program folder of the tests' own: <temp>/ with sestavy/ beside the "program".
class ProgramFolder
{
public:
    ProgramFolder();

    // The folder as TForm1 takes it, ending with "/".
    QString path() const;
    QString catalogue() const;
    // Writes the catalogue's bytes exactly as given.
    void writeCatalogue(const QByteArray &contents) const;
    // Writes a template at sestavy/<relative>, folders included.
    QString addTemplate(const QString &relative, const QByteArray &contents) const;

private:
    QTemporaryDir dir_;
};

// Writes contents to path, creating its folders. Fails the test on error.
void writeFile(const QString &path, const QByteArray &contents);

// A file that exists but that not even root may open; empty when the system has none.
QString unopenableSystemFile();

// An XDG desktop of the test's own: XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME
// and XDG_DATA_DIRS point below root() (config, etc, data, share), so that no
// association of the machine takes part. The system's MIME database stays visible.
class XdgDesktop
{
public:
    explicit XdgDesktop(const QByteArray &currentDesktop = QByteArray());

    QString root() const;
    // Writes contents to root()/relative.
    QString write(const QString &relative, const QByteArray &contents) const;

private:
    QTemporaryDir dir_;
};
