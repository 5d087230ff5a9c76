#pragma once
// An SQL query data set: prepared once, its ":name" parameters bound from
// the values given to open() (never spliced into the text), read forward.

#include "data/data_source.h"
#include "data/sql_cursor.h"

namespace sestava::data {

class SqlConnection;

class SqlQuerySource final : public DataSource {
public:
    // `parameters`: the names the SQL uses (see sqlParameterNames).
    SqlQuerySource(QString name, SqlConnection& connection, QString sql, QStringList parameters);

    QString name() const override { return m_name; }
    const QStringList& fieldNames() const override { return m_cursor.fieldNames(); }
    bool open(const ParameterValues& parameters, Diagnostics& diagnostics) override;
    void close() override { m_cursor.finish(); }
    bool first() override { return m_cursor.first(); }
    bool next() override { return m_cursor.next(); }
    QVariant value(int field) const override { return m_cursor.value(field); }
    int rowCount() const override { return m_cursor.rowCount(); }

private:
    QString m_name;
    SqlConnection& m_connection;
    QString m_sql;
    QStringList m_parameters;
    SqlCursor m_cursor;
};

} // namespace sestava::data
