#pragma once
// The sqlite3 handle behind an open Qt SQLite connection, for what Qt's
// driver does not offer (collations, the authorizer).

#include <QSqlDatabase>

struct sqlite3;

namespace sestava::data {

// nullptr when the connection is not an open SQLite one.
sqlite3* sqliteHandle(const QSqlDatabase& db);

} // namespace sestava::data
