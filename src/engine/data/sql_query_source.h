#pragma once
// An SQL query data set: prepared once, its ":name" parameters bound from
// the values given to open() (never spliced into the text), read forward.

#include "data/sql_cursor_source.h"

namespace sestava::data {

class SqlQuerySource final : public SqlCursorSource {
public:
    // `parameters`: the names the SQL uses (see sqlParameterNames).
    SqlQuerySource(QString name, SqlConnection& connection, QString sql, QStringList parameters);

    bool open(const ParameterValues& parameters, Diagnostics& diagnostics) override;
    QStringList describeFields() override;

private:
    QString m_sql;
    QStringList m_parameters;
};

} // namespace sestava::data
