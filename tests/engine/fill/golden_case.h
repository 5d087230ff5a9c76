#pragma once
// A fill test case: a template, its data (SQL text run into a fresh SQLite
// file, or files copied as they are) and variables, filled in a temporary
// folder.

#include "model/diagnostics.h"
#include "page/prepared_report.h"

#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace sestava::test {

struct FilledCase {
    bool loaded = false;
    bool checked = false; // as `sestava check` (fillText only)
    Diagnostics checkDiagnostics;
    bool filled = false;
    Diagnostics diagnostics;
    std::unique_ptr<page::PreparedReport> prepared;
    // The dump, then one line per diagnostic.
    QString text() const;
};

// Copies every file of `caseFolder` into a temporary folder, turns each
// *.sql file into a SQLite database of the same base name, loads
// template.sestava from there and fills it. Variables come from
// variables.txt (NAME=VALUE lines) and then from `variables`.
FilledCase fillCase(const QString& caseFolder, const std::map<QString, QVariant>& variables = {});

// Checks and fills the template `text` with its data in `folder`.
FilledCase fillText(const QByteArray& text, const QString& folder);

// The template `text` as saved after loading; `fault` says where loading
// that again and saving does not give the same bytes (else it is emptied).
QByteArray savedForm(const QByteArray& text, QString* fault);
// Empty when the prepared report, saved to `file` and loaded back, dumps
// the same; else what failed.
QString preparedRoundTripFault(const page::PreparedReport& prepared, const QString& file);

// Runs SQL text (statements ending with ";" at a line end) into a new
// SQLite file.
bool makeSqlite(const QString& sql, const QString& database, QString* error);

// Compares `actual` with the file, or writes it when SESTAVA_UPDATE_GOLDEN=1.
// Returns an empty string when equal, else a short unified-style difference.
QString compareGolden(const QString& expectedFile, const QString& actual);

} // namespace sestava::test
