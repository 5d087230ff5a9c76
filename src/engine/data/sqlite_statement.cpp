/*
 * Has SQLite compile an SQL text to learn its result columns, without stepping the statement.
 */
#include "data/sqlite_statement.h"

#include "data/sqlite_handle.h"

#include <sqlite3.h>

namespace sestava::data {

QStringList sqliteResultColumns(const QSqlDatabase& db, const QString& sql)
{
    sqlite3* handle = sqliteHandle(db);
    if (!handle)
        return {};
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    // Blank or comment-only SQL prepares with SQLITE_OK but leaves the statement null, hence the
    // second test. Finalizing null is harmless.
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK
        || !statement) {
        sqlite3_finalize(statement);
        return {};
    }
    QStringList columns;
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
        columns.append(QString::fromUtf8(sqlite3_column_name(statement, i)));
    sqlite3_finalize(statement);
    return columns;
}

} // namespace sestava::data
