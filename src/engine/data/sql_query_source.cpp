/*
 * Runs one SQL text as a data set on a shared connection. The first open() opens the connection
 * and prepares the text; once the cursor is prepared, later calls go straight to binding the new
 * parameter values and executing again. describeFields() can answer before any open() on SQLite,
 * by having the text compiled without running it.
 */
#include "data/sql_query_source.h"

#include "data/sql_connection.h"
#include "data/sqlite_read_only.h"
#include "data/sqlite_statement.h"

namespace sestava::data {

SqlQuerySource::SqlQuerySource(QString name, SqlConnection& connection, QString sql, QStringList parameters)
    : SqlCursorSource(std::move(name), connection)
    , m_sql(std::move(sql))
    , m_parameters(std::move(parameters))
{
}

bool SqlQuerySource::open(const ParameterValues& parameters, Diagnostics& diagnostics)
{
    QString error;
    if (!m_cursor.isPrepared()) {
        if (!m_connection.open(m_name, diagnostics))
            return false;
        if (!m_cursor.prepare(m_connection.database(), m_sql, m_connection.canStreamSideBySide(), error)) {
            // refused() tells a statement turned down for doing more than reading from an ordinary
            // SQL error, so the user gets advice instead of the database's text.
            diagnostics.error(FaultKind::Data,
                              m_cursor.refused()
                                  ? readOnlyRefusalMessage()
                                  : QStringLiteral("Dotaz datové sady nelze připravit – chyba v SQL nebo neexistující "
                                                   "tabulka či sloupec. Opravte dotaz. Databáze hlásí: %1")
                                        .arg(error),
                              m_name);
            return false;
        }
    }
    // A name without a value stops the run before anything is executed; values the SQL does not
    // use are ignored.
    for (const QString& parameter : m_parameters) {
        const auto it = parameters.find(parameter);
        if (it == parameters.end()) {
            diagnostics.error(FaultKind::Data,
                              QStringLiteral("Parametr „:%1“ dotazu nemá hodnotu. Zadejte mu hodnotu nebo výraz.")
                                  .arg(parameter),
                              m_name);
            return false;
        }
        // The names are kept without the colon but bound with it: "id" is bound as ":id".
        m_cursor.bind(u':' + parameter, it->second);
    }
    if (!m_cursor.execute(error)) {
        diagnostics.error(FaultKind::Data,
                          m_cursor.refused()
                              ? readOnlyRefusalMessage()
                              : QStringLiteral("Dotaz datové sady se nepodařilo provést. Databáze hlásí: %1").arg(error),
                          m_name);
        return false;
    }
    return true;
}

QStringList SqlQuerySource::describeFields()
{
    // Only SQLite tells a query's columns without running it.
    if (!fieldNames().isEmpty() || !m_connection.isSqlite())
        return fieldNames();
    Diagnostics ignored; // open() reports the same failure
    if (!m_connection.open(m_name, ignored))
        return {};
    return sqliteResultColumns(m_connection.database(), m_sql);
}

} // namespace sestava::data
