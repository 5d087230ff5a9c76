/*
 * Maps field names to slot numbers while expressions compile, and serves the values by slot while
 * rows are read. A slot leads to a data set and a position that its `fields`, `columns` and both
 * row buffers share, so these grow together. Once the source is open, bind() must find the columns
 * before load() copies values.
 */
#include "fill/row_fields.h"

namespace sestava {

int RowFields::dataSetIndex(const QString& name)
{
    if (auto it = m_setByName.constFind(name); it != m_setByName.constEnd())
        return *it;
    data::DataSource* source = m_data.dataSet(name);
    if (!source)
        return -1;
    DataSetRows rows;
    rows.name = name;
    rows.source = source;
    m_sets.push_back(std::move(rows));
    const int index = int(m_sets.size() - 1);
    m_setByName.insert(name, index);
    return index;
}

int RowFields::fieldSlot(const QString& dataSet, const QString& field)
{
    const int set = dataSetIndex(dataSet);
    if (set < 0)
        return -1;
    // Taken only after dataSetIndex(), which may grow m_sets and move its elements.
    DataSetRows& rows = m_sets[std::size_t(set)];
    if (!rows.described)
        rows.described = rows.source->describeFields();
    // An empty description means the fields are not known yet: the name is accepted here and
    // checked by bind().
    if (!rows.described->isEmpty() && !rows.described->contains(field, Qt::CaseInsensitive))
        return -1;
    int index = 0;
    // Compares exactly, unlike the check above, so two spellings of one field get separate
    // positions.
    while (index < int(rows.fields.size()) && rows.fields[std::size_t(index)] != field)
        ++index;
    if (index == int(rows.fields.size())) {
        rows.fields.push_back(field);
        rows.columns.push_back(-1);
        rows.rows[0].emplace_back();
        rows.rows[1].emplace_back();
    }
    for (std::size_t s = 0; s < m_slots.size(); ++s) {
        if (m_slots[s].set == set && m_slots[s].index == index)
            return int(s);
    }
    m_slots.push_back(Slot{set, index});
    return int(m_slots.size() - 1);
}

QVariant RowFields::fieldValue(int slot) const
{
    if (slot < 0 || slot >= int(m_slots.size()))
        return {};
    const Slot& s = m_slots[std::size_t(slot)];
    const DataSetRows& rows = m_sets[std::size_t(s.set)];
    return rows.rows[rows.previous ? rows.current ^ 1 : rows.current][std::size_t(s.index)];
}

bool RowFields::bind(int set, Diagnostics& diagnostics)
{
    DataSetRows& rows = m_sets[std::size_t(set)];
    bool ok = true;
    for (std::size_t i = 0; i < rows.fields.size(); ++i) {
        rows.columns[i] = rows.source->fieldIndex(rows.fields[i]);
        // Goes on after a missing field, so that one call reports them all.
        if (rows.columns[i] < 0) {
            ok = false;
            // The template's expressions name it: a fault of the template.
            diagnostics.error(FaultKind::Template,
                              QStringLiteral("Datová sada „%1“ nemá pole „%2“. Opravte název pole ve výrazech "
                                             "šablony (pole sady: %3).")
                                  .arg(rows.name, rows.fields[i], rows.source->fieldNames().join(QStringLiteral(", "))),
                              rows.name);
        }
    }
    return ok;
}

void RowFields::load(int set)
{
    DataSetRows& rows = m_sets[std::size_t(set)];
    // Flips the buffers instead of copying: with `current` 0, row A goes to buffer 1 and row B to
    // buffer 0, leaving A as the previous row.
    rows.current ^= 1;
    std::vector<QVariant>& row = rows.rows[rows.current];
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = rows.columns[i] >= 0 ? rows.source->value(rows.columns[i]) : QVariant();
}

void RowFields::clearRows(int set)
{
    // Empties both buffers but keeps their sizes, so slots stay valid.
    DataSetRows& rows = m_sets[std::size_t(set)];
    for (auto& row : rows.rows)
        std::fill(row.begin(), row.end(), QVariant());
}

} // namespace sestava
