#pragma once
// A host data set fed by the host's own functions (a "user data set"): the
// host names the fields and walks its rows when asked.

#include "data/data_source.h"

#include <functional>

namespace sestava::data {

struct UserDataFunctions {
    std::function<bool()> first;             // to the first row; false when there is none
    std::function<bool()> next;              // to the next row; false past the last
    std::function<QVariant(int field)> value; // a field of the current row
    std::function<int()> rowCount;           // optional: the number of rows when known
};

class UserDataSource final : public DataSource {
public:
    UserDataSource(QString name, QStringList fields, UserDataFunctions functions);

    QString name() const override { return m_name; }
    const QStringList& fieldNames() const override { return m_fields; }
    bool open(const ParameterValues& parameters, Diagnostics& diagnostics) override;
    void close() override { m_open = false; }
    bool first() override { return m_open && m_functions.first(); }
    bool next() override { return m_open && m_functions.next(); }
    QVariant value(int field) const override;
    int rowCount() const override { return m_functions.rowCount ? m_functions.rowCount() : -1; }

private:
    QString m_name;
    QStringList m_fields;
    UserDataFunctions m_functions;
    bool m_open = false;
};

} // namespace sestava::data
