#include "data/sqlite_read_only.h"

#include "data/sqlite_handle.h"

#include <sqlite3.h>


namespace sestava::data {

namespace {

// Pragmas that take an argument and still only read.
bool isReadingPragmaWithArgument(const char* name)
{
    for (const char* reading : {"table_info", "table_xinfo", "index_info", "index_xinfo", "index_list",
                                "foreign_key_list", "table_list"})
        if (sqlite3_stricmp(name, reading) == 0)
            return true;
    return false;
}

// Statements are prepared on the thread that uses the connection, so the
// refusals of that thread tell what happened to its statement.
thread_local unsigned refusals = 0;

int decide(int action, const char* first, const char* second)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        // `second` is the function's name. load_extension() runs foreign
        // code; fts3_tokenizer() takes a raw pointer and gives one away.
        if (second && (sqlite3_stricmp(second, "load_extension") == 0 || sqlite3_stricmp(second, "fts3_tokenizer") == 0))
            return SQLITE_DENY;
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        // `first` is the pragma, `second` its value or argument (NULL for none).
        return !second || (first && isReadingPragmaWithArgument(first)) ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

int authorize(void*, int action, const char* first, const char* second, const char*, const char*)
{
    const int decision = decide(action, first, second);
    if (decision != SQLITE_OK)
        ++refusals;
    return decision;
}

} // namespace

bool allowOnlyReading(const QSqlDatabase& db, QString& error)
{
    sqlite3* handle = sqliteHandle(db);
    if (!handle) {
        error = QStringLiteral("Omezení na čtení lze nastavit jen otevřenému připojení SQLite.");
        return false;
    }
    const int result = sqlite3_set_authorizer(handle, authorize, nullptr);
    if (result != SQLITE_OK) {
        error = QStringLiteral("SQLite odmítl omezit připojení na čtení: %1")
                    .arg(QString::fromUtf8(sqlite3_errstr(result)));
        return false;
    }
    return true;
}

unsigned readOnlyRefusals()
{
    return refusals;
}

QString readOnlyRefusalMessage()
{
    return QStringLiteral("Sestava smí z databáze SQLite jen číst: dotaz by data měnil nebo pracoval se soubory "
                          "(INSERT, UPDATE, DELETE, CREATE, VACUUM, ATTACH, zápis PRAGMA, load_extension, fts3_tokenizer ap.). "
                          "Upravte dotaz na SELECT.");
}

} // namespace sestava::data
