/*
 * Gets the native sqlite3 pointer out of a Qt connection.
 */
#include "data/sqlite_handle.h"

#include <QSqlDriver>
#include <QVariant>

namespace sestava::data {

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Other drivers return handles of other types, so the type name must match before the cast
    // below.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace sestava::data
