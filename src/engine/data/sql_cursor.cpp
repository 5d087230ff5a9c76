/*
 * Runs a prepared query, repeatedly if needed, and steps through its rows. prepare() must succeed
 * before bind() and execute(), which can then alternate with new values. Reading works only while
 * m_active is set, from a successful execute() until finish().
 */
#include "data/sql_cursor.h"

#include "data/sqlite_read_only.h"

#include <QSqlError>
#include <QSqlRecord>

namespace sestava::data {

namespace {

QString errorText(const QSqlQuery& query)
{
    return query.lastError().text().simplified();
}

} // namespace

bool SqlCursor::prepare(const QSqlDatabase& db, const QString& sql, bool forwardOnly, QString& error)
{
    m_query.emplace(db);
    m_query->setForwardOnly(forwardOnly);
    m_query->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    // A counter that has moved by the time the call fails shows that the read-only rule, not a
    // plain SQL error, stopped the statement.
    const unsigned refusals = readOnlyRefusals();
    m_refused = false;
    if (m_query->prepare(sql))
        return true;
    m_refused = readOnlyRefusals() != refusals;
    error = errorText(*m_query);
    // Makes isPrepared() false again; the error text has to be taken first.
    m_query.reset();
    return false;
}

void SqlCursor::bind(const QString& placeholder, const QVariant& value)
{
    m_query->bindValue(placeholder, value);
}

bool SqlCursor::execute(QString& error)
{
    // VACUUM INTO attaches its target only when it runs.
    const unsigned refusals = readOnlyRefusals();
    m_active = m_query->exec();
    m_beforeFirst = m_active;
    if (!m_active) {
        m_refused = readOnlyRefusals() != refusals;
        error = errorText(*m_query);
        return false;
    }
    // Read after the first run only; later runs keep the same names.
    if (m_fields.isEmpty()) {
        const QSqlRecord record = m_query->record();
        for (int i = 0; i < record.count(); ++i)
            m_fields.append(record.fieldName(i));
    }
    return true;
}

void SqlCursor::finish()
{
    if (m_query)
        m_query->finish();
    m_active = false;
}

bool SqlCursor::first()
{
    if (!m_active)
        return false;
    // A fresh result is already in front of its first row, so it needs no rewind or second run.
    if (m_beforeFirst) {
        m_beforeFirst = false;
        return m_query->next();
    }
    if (!m_query->isForwardOnly())
        return m_query->first();
    // A forward-only result cannot go back: run it again with the same values.
    QString ignored;
    if (!execute(ignored))
        return false;
    m_beforeFirst = false;
    return m_query->next();
}

bool SqlCursor::next()
{
    if (!m_active)
        return false;
    m_beforeFirst = false;
    return m_query->next();
}

QVariant SqlCursor::value(int field) const
{
    if (!m_active || m_query->isNull(field))
        return {};
    return m_query->value(field);
}

int SqlCursor::rowCount() const
{
    // Qt also gives -1 when the driver cannot tell the size.
    return m_active ? m_query->size() : -1;
}

} // namespace sestava::data
