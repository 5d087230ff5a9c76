/*
 * Joins detail rows to a master row through key strings. compositeKey() builds the string for
 * either side, buildIndex() maps each string to the numbers of the detail rows that have it, and
 * restrictTo() picks one list for first(), next(), value() and rowCount() to work on. A row number
 * means a position in the inner source when it is read in place, otherwise an index into m_rows.
 * close() drops the index and the copy, so restrictTo() has to build them again.
 */
#include "data/relation_detail_source.h"

#include "data/relation_key.h"

namespace sestava::data {

namespace {

// The key of one row from its key fields; nullopt when one of them is NULL.
template <class ValueAt>
std::optional<QString> compositeKey(const std::vector<int>& fields, ValueAt valueAt)
{
    QString key;
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::optional<QString> part = relationKey(valueAt(fields[i]));
        if (!part)
            return std::nullopt;
        // Keeps neighbouring parts apart. Without the separator the texts ("a", "sb") and ("as",
        // "b") would both give "sassb", because relationKey() puts an 's' before each text.
        if (i > 0)
            key += QChar(0x1f);
        key += *part;
    }
    return key;
}

} // namespace

RelationDetailSource::RelationDetailSource(DataSource& inner, QString relation, QStringList masterFields,
                                           QStringList detailFields)
    : m_inner(inner)
    , m_relation(std::move(relation))
    , m_masterFields(std::move(masterFields))
    , m_detailFields(std::move(detailFields))
{
}

bool RelationDetailSource::open(const ParameterValues& parameters, Diagnostics& diagnostics)
{
    close();
    m_opened = m_inner.open(parameters, diagnostics);
    return m_opened;
}

void RelationDetailSource::close()
{
    m_inner.close();
    m_opened = false;
    m_failed = false;
    m_indexed = false;
    m_restricted = false;
    m_rows = {};
    m_index.clear();
    // Pointed into m_index, which has just been cleared.
    m_current = nullptr;
    m_position = -1;
}

bool RelationDetailSource::findFields(const DataSource& source, const QStringList& wanted, std::vector<int>& indexes,
                                      Diagnostics& diagnostics) const
{
    indexes.clear();
    for (const QString& field : wanted) {
        const int index = source.fieldIndex(field);
        // The message lists the fields the data set does have, and the search stops at the first
        // missing one.
        if (index < 0) {
            diagnostics.error(FaultKind::Data,
                              QStringLiteral("Vazba „%1“: pole „%2“ v datové sadě „%3“ neexistuje. Pole datové sady: %4.")
                                  .arg(m_relation, field, source.name(), source.fieldNames().join(QStringLiteral(", "))),
                              m_relation);
            return false;
        }
        indexes.push_back(index);
    }
    return true;
}

bool RelationDetailSource::buildIndex(const DataSource& master, Diagnostics& diagnostics)
{
    std::vector<int> keyFields;
    if (!findFields(m_inner, m_detailFields, keyFields, diagnostics))
        return false;
    // A source that holds its rows is read in place (unless it is its own
    // master, whose row must stay); any other is copied.
    m_inPlace = m_inner.canSeek() && &master != this;
    // Needed for a source read in place too: value() checks the field number against this list.
    m_rows.fields = m_inner.fieldNames();
    const size_t width = size_t(m_rows.fields.size());
    int row = 0;
    // `row` also counts rows whose key is NULL. They get no index entry, but skipping the count
    // would shift every later row number away from its position in the source or in m_rows.
    for (bool more = m_inner.first(); more; more = m_inner.next(), ++row) {
        if (m_inPlace) {
            if (const std::optional<QString> key = compositeKey(keyFields, [&](int f) { return m_inner.value(f); }))
                m_index[*key].push_back(row);
            continue;
        }
        std::vector<QVariant>& copy = m_rows.rows.emplace_back(width);
        for (size_t f = 0; f < width; ++f)
            copy[f] = m_inner.value(int(f));
        if (const std::optional<QString> key = compositeKey(keyFields, [&](int f) { return copy[size_t(f)]; }))
            m_index[*key].push_back(row);
    }
    // Set only after a full pass, so a missing key field never leaves an index that looks
    // finished.
    m_indexed = true;
    return true;
}

void RelationDetailSource::restrictTo(const DataSource& master, Diagnostics& diagnostics)
{
    // Opened here without parameters if the caller has not opened it.
    if (!m_opened && !open({}, diagnostics))
        return;
    // Set before anything can fail: with no current list a restricted source shows no rows,
    // whereas an unrestricted one would pass all the inner rows through.
    m_restricted = true;
    m_current = nullptr;
    m_position = -1;
    if (m_failed)
        return;
    if (!m_indexed && !buildIndex(master, diagnostics)) {
        m_failed = true;
        return;
    }
    // The master's field positions are looked up once and reused for each later row, so they hold
    // only for masters with the same field order.
    if (m_masterIndexes.empty() && !findFields(master, m_masterFields, m_masterIndexes, diagnostics)) {
        m_failed = true;
        return;
    }
    const std::optional<QString> key = compositeKey(m_masterIndexes, [&](int f) { return master.value(f); });
    if (!key)
        return;
    const auto it = m_index.constFind(*key);
    // The pointer stays valid because the index is not changed again until close().
    if (it != m_index.constEnd())
        m_current = &*it;
}

bool RelationDetailSource::first()
{
    if (!m_restricted)
        return m_inner.first();
    m_position = 0;
    return m_current && !m_current->empty() && showCurrent();
}

bool RelationDetailSource::showCurrent()
{
    // Copied rows need no move, since value() finds them through m_position.
    return !m_inPlace || m_inner.seek((*m_current)[size_t(m_position)]);
}

bool RelationDetailSource::next()
{
    if (!m_restricted)
        return m_inner.next();
    // Once past the end the position stays at the list's size, so further calls keep returning
    // false.
    if (!m_current || m_position >= qsizetype(m_current->size()))
        return false;
    ++m_position;
    return m_position < qsizetype(m_current->size()) && showCurrent();
}

QVariant RelationDetailSource::value(int field) const
{
    if (!m_restricted)
        return m_inner.value(field);
    if (!m_current || m_position < 0 || m_position >= qsizetype(m_current->size()) || field < 0
        || field >= m_rows.fields.size())
        return {};
    if (m_inPlace)
        return m_inner.value(field);
    return m_rows.rows[size_t((*m_current)[size_t(m_position)])][size_t(field)];
}

int RelationDetailSource::rowCount() const
{
    if (!m_restricted)
        return m_inner.rowCount();
    return m_current ? int(m_current->size()) : 0;
}

} // namespace sestava::data
