#pragma once
// The read side shared by the SQL data sets: a prepared query that is
// executed again with new bound values, so a detail re-opened for every
// master row is prepared once. Where the connection allows it the result is
// read forward-only, streaming instead of being held whole.

#include "data/data_source.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <optional>

namespace sestava::data {

class SqlCursor {
public:
    // False with the driver's text in `error`; refused() then tells a
    // statement that SQLite refused because it would do more than read.
    bool prepare(const QSqlDatabase& db, const QString& sql, bool forwardOnly, QString& error);
    bool isPrepared() const { return m_query.has_value(); }
    void bind(const QString& placeholder, const QVariant& value);
    // Runs the prepared query and moves before the first row (false like prepare).
    bool execute(QString& error);
    bool refused() const { return m_refused; }
    void finish();

    const QStringList& fieldNames() const { return m_fields; }
    bool first();
    bool next();
    QVariant value(int field) const;
    int rowCount() const;

private:
    std::optional<QSqlQuery> m_query;
    QStringList m_fields;
    bool m_active = false;
    bool m_beforeFirst = false;
    bool m_refused = false;
};

} // namespace sestava::data
