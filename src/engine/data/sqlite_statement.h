#pragma once
// The columns of an SQLite statement that is prepared but not run (Qt's
// driver tells them only once the query has run).

#include <QSqlDatabase>
#include <QStringList>

namespace sestava::data {

// The names of the columns `sql` gives; empty when `db` is not an open
// SQLite connection or the statement does not prepare (the connection's
// read-only rules apply).
QStringList sqliteResultColumns(const QSqlDatabase& db, const QString& sql);

} // namespace sestava::data
