#pragma once
// A whole table of a connection. The table and the order-by columns must be
// names the database itself lists; they are then quoted by the driver, so
// no text of the template reaches the SQL unchecked.

#include "data/data_source.h"
#include "data/sql_cursor.h"

namespace sestava::data {

class SqlConnection;

class SqlTableSource final : public DataSource {
public:
    SqlTableSource(QString name, SqlConnection& connection, QString table, QString orderBy);

    QString name() const override { return m_name; }
    const QStringList& fieldNames() const override { return m_cursor.fieldNames(); }
    bool open(const ParameterValues& parameters, Diagnostics& diagnostics) override;
    void close() override { m_cursor.finish(); }
    bool first() override { return m_cursor.first(); }
    bool next() override { return m_cursor.next(); }
    QVariant value(int field) const override { return m_cursor.value(field); }
    int rowCount() const override { return m_cursor.rowCount(); }

private:
    // The SELECT for the checked names; empty with a diagnostic when a name is unknown.
    QString selectStatement(Diagnostics& diagnostics) const;

    QString m_name;
    SqlConnection& m_connection;
    QString m_table;
    QString m_orderBy;
    SqlCursor m_cursor;
};

} // namespace sestava::data
