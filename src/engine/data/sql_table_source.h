#pragma once
// A whole table of a connection. The table and the order-by columns must be
// names the database itself lists; they are then quoted by the driver, so
// no text of the template reaches the SQL unchecked.

#include "data/sql_cursor_source.h"

namespace sestava::data {

class SqlTableSource final : public SqlCursorSource {
public:
    SqlTableSource(QString name, SqlConnection& connection, QString table, QString orderBy);

    bool open(const ParameterValues& parameters, Diagnostics& diagnostics) override;
    QStringList describeFields() override;

private:
    // The database's spelling of the table's name; empty when it has no such table.
    QString listedTable() const;
    // The SELECT for the checked names; empty with a diagnostic when a name is unknown.
    QString selectStatement(Diagnostics& diagnostics) const;

    QString m_table;
    QString m_orderBy;
};

} // namespace sestava::data
