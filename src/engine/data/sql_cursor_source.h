#pragma once
// What the SQL data sets share: a name, their connection and the cursor
// over the last result; each kind says only how it opens.

#include "data/data_source.h"
#include "data/sql_cursor.h"

namespace sestava::data {

class SqlConnection;

class SqlCursorSource : public DataSource {
public:
    QString name() const override { return m_name; }
    const QStringList& fieldNames() const override { return m_cursor.fieldNames(); }
    void close() override { m_cursor.finish(); }
    bool first() override { return m_cursor.first(); }
    bool next() override { return m_cursor.next(); }
    QVariant value(int field) const override { return m_cursor.value(field); }
    int rowCount() const override { return m_cursor.rowCount(); }

protected:
    SqlCursorSource(QString name, SqlConnection& connection) : m_name(std::move(name)), m_connection(connection) {}

    QString m_name;
    SqlConnection& m_connection;
    SqlCursor m_cursor;
};

} // namespace sestava::data
