#pragma once
// Opening SQLite read-only does not stop a statement from writing elsewhere:
// VACUUM INTO '/any/path' writes a copy of the database wherever the process
// may write, ATTACH opens or creates other files, load_extension() runs
// foreign code, fts3_tokenizer() gives away and takes raw pointers. An
// authorizer lets through only what reading needs: SELECT with its reads and
// functions (also in recursive WITH), and pragmas that only read (without a
// value, or the schema lists such as table_info).
// Everything else fails when the statement is prepared.

#include <QSqlDatabase>
#include <QString>

namespace sestava::data {

// False with a Czech reason when the connection is not an open SQLite one.
bool allowOnlyReading(const QSqlDatabase& db, QString& error);

// How many actions the authorizer refused on this thread so far: a statement
// that failed while this grew was refused for doing more than reading.
unsigned readOnlyRefusals();

// The message for a refused statement, for the data set's diagnostic.
QString readOnlyRefusalMessage();

} // namespace sestava::data
