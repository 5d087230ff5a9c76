/*
 * Builds the inputs of fill tests and turns their results into text that can be compared. fillCase
 * lays a case folder out as a working copy, with makeSqlite running its SQL, and then loads and
 * fills the template; fillText does the same from memory, with a separate check before the fill.
 * Both hand back a FilledCase, whose text() joins dump, outline and diagnostics into the string
 * that compareGolden holds against a stored file. savedForm and preparedRoundTripFault test
 * writing instead: they save, load again and compare. Faults come back as values or texts, so the
 * calling test decides what fails.
 */
#include "golden_case.h"

#include "fill/report_filler.h"
#include "io/report_loader.h"
#include "io/report_writer.h"
#include "model/report.h"
#include "page/page_dump.h"
#include "page/prepared_report_file.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <functional>

namespace sestava::test {

namespace {

// A file that can't be opened reads as empty text, just like an empty file. For compareGolden a
// missing golden file therefore shows up as a difference and not as an error of its own.
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

bool makeSqlite(const QString& sql, const QString& database, QString* error)
{
    // Qt keeps connections in a table by name, and adding a name again replaces the older
    // connection. A fresh UUID keeps this one apart from connections that a test or the fill may
    // have open.
    const QString connection = QUuid::createUuid().toString();
    bool ok = true;
    {
        // The handle and the queries live in this inner block because removeDatabase below must
        // not run while a QSqlDatabase or QSqlQuery still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(database);
        if (!db.open()) {
            *error = db.lastError().text();
            ok = false;
        }
        // Statements end with ";" at the end of a line.
        const QStringList statements = sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
        // Without a transaction SQLite would commit each INSERT on its own, which is slow for
        // scripts of many rows.
        db.transaction();
        for (const QString& statement : statements) {
            // After the first failure the rest is skipped, so the message in `error` stays that of
            // the statement that failed first.
            if (!ok || statement.trimmed().isEmpty())
                continue;
            QSqlQuery query(db);
            if (!query.exec(statement)) {
                *error = query.lastError().text() + QStringLiteral(" in: ") + statement;
                ok = false;
            }
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

QString FilledCase::text() const
{
    QString out = prepared ? page::dumpPreparedReport(*prepared) : QString();
    if (!filled)
        out += QStringLiteral("fill stopped\n");
    if (prepared && !prepared->outline().empty()) {
        out += QStringLiteral("outline\n");
        // A std::function, because the lambda has to call itself by name for the nested entries.
        std::function<void(const std::vector<page::OutlineEntry>&, int)> walk =
            [&](const std::vector<page::OutlineEntry>& entries, int depth) {
                for (const auto& e : entries) {
                    // Page numbers are stored from 0 and shown from 1. An entry at depth 0 is
                    // indented by 2 blanks, its children by 4.
                    out += QString(2 * (depth + 1), u' ') + e.title + QStringLiteral(" -> page ")
                        + QString::number(e.page + 1) + u' ' + QString::number(e.y, 'f', 1) + u'\n';
                    walk(e.children, depth + 1);
                }
            };
        walk(prepared->outline(), 0);
    }
    for (const Diagnostic& d : diagnostics.items()) {
        // Works on a copy cut down to the bare file name, since the full path holds the temporary
        // folder, which differs from run to run and would never match a golden file.
        Diagnostic shown = d;
        shown.file = QFileInfo(d.file).fileName();
        out += QStringLiteral("diagnostic ") + shown.toString() + u'\n';
    }
    return out;
}

FilledCase fillCase(const QString& caseFolder, const std::map<QString, QVariant>& variables)
{
    FilledCase result;
    // One folder for the whole process, deleted at exit. Cases get subfolders by folder name, so
    // filling the same case twice meets the files of the first time.
    static QTemporaryDir root;
    const QString work = root.path() + u'/' + QFileInfo(caseFolder).fileName();
    QDir().mkpath(work);
    const QDir source(caseFolder);
    std::map<QString, QVariant> values;
    for (const QFileInfo& file : source.entryInfoList(QDir::Files)) {
        const QString target = work + u'/' + file.fileName();
        // QFile::copy refuses to overwrite, so a copy left by an earlier fill has to go first.
        QFile::remove(target);
        if (file.suffix() == QStringLiteral("sql")) {
            const QString database = work + u'/' + file.completeBaseName() + QStringLiteral(".sqlite");
            // Without this a second fill of the case would run its CREATE TABLE against tables
            // that already exist.
            QFile::remove(database);
            QString error;
            if (!makeSqlite(readText(file.filePath()), database, &error)) {
                result.diagnostics.error(FaultKind::Data, QStringLiteral("test data: ") + error);
                return result;
            }
        } else if (file.fileName() == QStringLiteral("variables.txt")) {
            for (const QString& line : readText(file.filePath()).split(u'\n', Qt::SkipEmptyParts)) {
                const qsizetype eq = line.indexOf(u'=');
                // Lines without "=" or with nothing before it are passed over. The first "="
                // separates, so "A=b=c" sets A to "b=c".
                if (eq > 0)
                    values[line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
            }
        } else {
            QFile::copy(file.filePath(), target);
        }
    }
    for (const auto& [k, v] : variables)
        values[k] = v;

    Report report;
    result.loaded = io::loadReport(report, work + QStringLiteral("/template.sestava"), result.diagnostics);
    if (!result.loaded)
        return result;
    FillOptions options;
    options.templateFolder = work;
    options.variables = values;
    result.prepared = std::make_unique<page::PreparedReport>();
    result.filled = fillReport(report, options, *result.prepared, result.diagnostics);
    return result;
}

FilledCase fillText(const QByteArray& text, const QString& folder)
{
    FilledCase result;
    Report report;
    result.loaded = io::loadReportFromData(report, text, QStringLiteral("template.sestava"), result.diagnostics);
    if (!result.loaded)
        return result;
    FillOptions options;
    options.templateFolder = folder;
    // The fill below runs even when the check fails, and each has its own diagnostics, so a test
    // can see whether both name the same fault.
    result.checked = compileReport(report, options, result.checkDiagnostics);
    result.prepared = std::make_unique<page::PreparedReport>();
    result.filled = fillReport(report, options, *result.prepared, result.diagnostics);
    return result;
}

QByteArray savedForm(const QByteArray& text, QString* fault)
{
    fault->clear();
    Report first;
    Diagnostics diagnostics;
    if (!io::loadReportFromData(first, text, QStringLiteral("template.sestava"), diagnostics)) {
        *fault = diagnostics.toString();
        return {};
    }
    // The comparison starts from this first saved form and not from `text`, whose spacing or
    // attribute order may differ from what the writer produces.
    const QByteArray saved = io::serializeReport(first);
    Report second;
    if (!io::loadReportFromData(second, saved, QStringLiteral("saved.sestava"), diagnostics))
        *fault = diagnostics.toString();
    else if (io::serializeReport(second) != saved)
        *fault = QStringLiteral("saved again, the template differs:\n") + QString::fromUtf8(saved);
    return saved;
}

QString preparedRoundTripFault(const page::PreparedReport& prepared, const QString& file)
{
    QString error;
    if (!page::savePreparedReport(prepared, file, &error))
        return error;
    const auto loaded = page::loadPreparedReport(file, &error);
    if (!loaded)
        return error;
    const QString dump = page::dumpPreparedReport(prepared);
    return page::dumpPreparedReport(*loaded) == dump ? QString() : QStringLiteral("read back differently:\n") + dump;
}

QString compareGolden(const QString& expectedFile, const QString& actual)
{
    // In update mode the file is rewritten and the result is empty, so the calling test passes
    // whatever `actual` holds.
    if (qEnvironmentVariableIntValue("SESTAVA_UPDATE_GOLDEN") == 1) {
        QFile f(expectedFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write ") + expectedFile;
        f.write(actual.toUtf8());
        return {};
    }
    const QString expected = readText(expectedFile);
    if (expected == actual)
        return {};
    const QStringList e = expected.split(u'\n');
    const QStringList a = actual.split(u'\n');
    qsizetype i = 0;
    while (i < e.size() && i < a.size() && e[i] == a[i])
        ++i;
    QString diff = QStringLiteral("first difference at line %1 of %2\n").arg(i + 1).arg(expectedFile);
    for (qsizetype k = std::max<qsizetype>(0, i - 2); k < std::min(e.size(), i + 4); ++k)
        diff += QStringLiteral("- ") + e[k] + u'\n';
    for (qsizetype k = std::max<qsizetype>(0, i - 2); k < std::min(a.size(), i + 4); ++k)
        diff += QStringLiteral("+ ") + a[k] + u'\n';
    return diff;
}

} // namespace sestava::test
