/*
 * Reads a whole table or view as a data set, building the SELECT itself. On the first open()
 * selectStatement() matches the table and the order-by columns against the names the database
 * lists, quotes the database's spelling through the driver and hands the text to the cursor; later
 * calls only execute the prepared statement again. describeFields() uses the same table lookup, so
 * it finds a table under the same spellings as open() does.
 */
#include "data/sql_table_source.h"

#include "data/sql_connection.h"

#include <QSqlDriver>
#include <QSqlRecord>

namespace sestava::data {

namespace {

// The database's own spelling of `wanted`: exact, else the one case-insensitive match.
QString listedName(const QStringList& names, const QString& wanted)
{
    // An exact match wins before case is ignored: with "Orders" and "orders" listed, "orders" is
    // found, while "ORDERS" fits both and gives an empty result.
    if (names.contains(wanted))
        return wanted;
    QString found;
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            if (!found.isEmpty())
                return {}; // ambiguous
            found = name;
        }
    }
    return found;
}

QString listForMessage(QStringList names)
{
    // Keeps the message readable for large schemas: of 25 names the first 20 in alphabetical order
    // are shown, followed by an ellipsis.
    constexpr int shown = 20;
    names.sort(Qt::CaseInsensitive);
    if (names.isEmpty())
        return QStringLiteral("(žádné)");
    if (names.size() <= shown)
        return names.join(QStringLiteral(", "));
    return names.mid(0, shown).join(QStringLiteral(", ")) + QStringLiteral(", …");
}

} // namespace

SqlTableSource::SqlTableSource(QString name, SqlConnection& connection, QString table, QString orderBy)
    : SqlCursorSource(std::move(name), connection)
    , m_table(std::move(table))
    , m_orderBy(std::move(orderBy))
{
}

bool SqlTableSource::open(const ParameterValues&, Diagnostics& diagnostics)
{
    QString error;
    if (!m_cursor.isPrepared()) {
        if (!m_connection.open(m_name, diagnostics))
            return false;
        const QString select = selectStatement(diagnostics);
        // selectStatement() has already reported which name is unknown, so nothing is added here.
        if (select.isEmpty())
            return false;
        if (!m_cursor.prepare(m_connection.database(), select, m_connection.canStreamSideBySide(), error)) {
            diagnostics.error(FaultKind::Data,
                              QStringLiteral("Tabulku „%1“ nelze číst. Databáze hlásí: %2").arg(m_table, error),
                              m_name);
            return false;
        }
    }
    if (!m_cursor.execute(error)) {
        diagnostics.error(FaultKind::Data,
                          QStringLiteral("Tabulku „%1“ nelze číst. Databáze hlásí: %2").arg(m_table, error), m_name);
        return false;
    }
    return true;
}

QStringList SqlTableSource::describeFields()
{
    if (!fieldNames().isEmpty())
        return fieldNames();
    Diagnostics ignored; // open() reports the same failure
    if (!m_connection.open(m_name, ignored))
        return {};
    const QString table = listedTable();
    if (table.isEmpty())
        return {};
    // The driver reads the columns from the schema, so no query has to run.
    const QSqlRecord record = m_connection.database().record(table);
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    return columns;
}

QString SqlTableSource::listedTable() const
{
    const QSqlDatabase db = m_connection.database();
    // Views count as tables here. Blanks around the template's name are dropped before the
    // comparison.
    return listedName(db.tables(QSql::Tables) + db.tables(QSql::Views), m_table.trimmed());
}

QString SqlTableSource::selectStatement(Diagnostics& diagnostics) const
{
    const QSqlDatabase db = m_connection.database();
    const QString table = listedTable();
    if (table.isEmpty()) {
        const QStringList tables = db.tables(QSql::Tables) + db.tables(QSql::Views);
        diagnostics.error(FaultKind::Data,
                          QStringLiteral("Tabulka „%1“ v databázi připojení „%2“ neexistuje. Dostupné tabulky: %3.")
                              .arg(m_table, m_connection.name(), listForMessage(tables)),
                          m_name);
        return {};
    }
    const QSqlDriver* driver = db.driver();
    // The listed spelling is quoted, not the template's text, because a quoted identifier may be
    // case-sensitive in the database.
    QString select = QStringLiteral("SELECT * FROM ") + driver->escapeIdentifier(table, QSqlDriver::TableName);

    const QSqlRecord record = db.record(table);
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    QStringList orderTerms;
    // Parts are separated by commas and empty ones are skipped, so "a,,b" orders like "a,b".
    for (const QString& item : m_orderBy.split(u',', Qt::SkipEmptyParts)) {
        // simplified() collapses runs of blanks, so the words can be joined again into a column
        // name that contains single spaces.
        QStringList words = item.simplified().split(u' ');
        QString direction;
        // The last word is a direction only when another word precedes it, so a column called
        // "desc" can still be named alone. "last name desc" gives the column "last name" and the
        // direction " DESC".
        if (words.size() > 1 && (words.last().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
                                 || words.last().compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0))
            direction = u' ' + words.takeLast().toUpper();
        const QString wanted = words.join(u' ');
        const QString column = listedName(columns, wanted);
        if (column.isEmpty()) {
            diagnostics.error(FaultKind::Data,
                              QStringLiteral("Sloupec „%1“ pro řazení v tabulce „%2“ neexistuje. Sloupce tabulky: %3.")
                                  .arg(wanted, table, listForMessage(columns)),
                              m_name);
            return {};
        }
        orderTerms.append(driver->escapeIdentifier(column, QSqlDriver::FieldName) + direction);
    }
    // Without order terms the ORDER BY clause is left out and the row order is up to the database.
    if (!orderTerms.isEmpty())
        select += QStringLiteral(" ORDER BY ") + orderTerms.join(QStringLiteral(", "));
    return select;
}

} // namespace sestava::data
