/*
 * Collects the paths a template names in its connections, data sets and pictures, adds those among
 * the given values that exist as files, and returns them as absolute paths without duplicates.
 */
#include "run/report_files.h"

#include "model/data_items.h"
#include "objects/picture_object.h"

#include <QDir>
#include <QFileInfo>

namespace sestava::run {

namespace {

// As the fill resolves it: relative to the template's folder, "\" from Windows as "/".
QString resolved(const QDir& folder, QString name)
{
    // For a template in /reports, " data\in.csv " becomes /reports/data/in.csv; an absolute path
    // keeps its own folder.
    name = name.trimmed();
    name.replace(u'\\', u'/');
    return QDir::cleanPath(folder.absoluteFilePath(name));
}

} // namespace

QStringList filesReportReads(const Report& report, const QString& templatePath, const QStringList& values)
{
    const QDir folder = QFileInfo(templatePath).absoluteDir();
    QStringList named;
    for (const Connection* c : report.findChildren<Connection*>())
        if (c->driver == Connection::Driver::SQLite)
            named << c->database;
    for (const CsvDataSet* s : report.findChildren<CsvDataSet*>())
        named << s->file;
    for (const JsonDataSet* s : report.findChildren<JsonDataSet*>())
        named << s->file;
    for (const PictureObject* p : report.findChildren<PictureObject*>())
        named << p->file;

    // Names from the template are listed whether or not the file exists; empty ones and those with
    // an insert are skipped.
    QStringList files{QFileInfo(templatePath).absoluteFilePath()};
    for (const QString& name : std::as_const(named))
        if (!name.trimmed().isEmpty() && !name.contains(u'['))
            files << resolved(folder, name);
    for (const QString& value : values) {
        if (value.trimmed().isEmpty())
            continue;
        // A value may match in both folders, and then both files are listed.
        for (const QString& candidate : {QFileInfo(value).absoluteFilePath(), resolved(folder, value)})
            if (QFileInfo(candidate).isFile())
                files << candidate;
    }
    files.removeDuplicates();
    return files;
}

} // namespace sestava::run
