/*
 * Gathers data rows into a sparse grid of accumulators and reads the aggregates back from it. Each
 * added row looks up or creates its row and column index, then feeds the same value to four
 * accumulators: the cell, the row total, the column total and the grand total. Totals therefore
 * come from the values themselves, not from finished cells, which keeps the total of an AVG right.
 * Sorting renumbers both axes and rekeys the cells; it also drops the key lookup, so adding must
 * be over by then.
 */
#include "objects/crosstab_table.h"

#include "script/display_format.h"
#include "script/value_conversion.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace sestava {

namespace {

// The same text for equal keys: the value's type (so 1 and "1" differ) and its text.
QString keyText(const CrossKey& key)
{
    // The separator after each part keeps neighbouring fields apart: ("a", "bc") and ("ab", "c")
    // give different texts.
    QString text;
    for (const QVariant& v : key) {
        text += script::isEmptyValue(v) ? QStringLiteral("-") : QString::number(v.typeId());
        text += u':';
        text += v.toString();
        text += QChar(0x1f);
    }
    return text;
}

int compareValues(const QVariant& a, const QVariant& b, const QCollator& collator)
{
    const bool emptyA = script::isEmptyValue(a);
    const bool emptyB = script::isEmptyValue(b);
    // Two empty values give 0; an empty a against a filled b gives 0 - 1 = -1 and so comes first.
    if (emptyA || emptyB)
        return int(emptyB) - int(emptyA);
    const std::optional<double> na = script::numberFrom(a);
    const std::optional<double> nb = script::numberFrom(b);
    if (na && nb)
        return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    // At most one side is a number here. If neither is, both optionals are empty and equal, and
    // the text comparison below decides.
    if (na != nb)
        return na ? -1 : 1; // numbers before text
    return collator.compare(a.toString(), b.toString());
}

} // namespace

void CrossTabTable::Accumulator::add(const QVariant& value)
{
    // Set before the test for an empty value, so that a cell whose rows hold only NULL counts as
    // reached: COUNT gives 0 there, not an empty cell.
    any = true;
    if (script::isEmptyValue(value))
        return;
    ++count;
    const std::optional<double> number = script::numberFrom(value);
    if (!number)
        return;
    sum += *number;
    // The first number replaces the initial 0.0; otherwise the minimum of 5 and 8 would come out
    // as 0.
    min = numbers == 0 ? *number : std::min(min, *number);
    max = numbers == 0 ? *number : std::max(max, *number);
    ++numbers;
}

int CrossTabTable::Axis::indexOf(const CrossKey& key)
{
    const QString text = keyText(key);
    const auto it = index.constFind(text);
    if (it != index.constEnd())
        return *it;
    // A new key takes the next free index and its total goes to the same position, so keys and
    // totals must stay equally long.
    const int i = int(keys.size());
    keys.push_back(key);
    totals.emplace_back();
    index.insert(text, i);
    return i;
}

std::vector<int> CrossTabTable::Axis::sort(CrossTabObject::Sort order)
{
    QCollator collator(script::reportLocale());
    // Runs of digits compare as numbers, so "item 2" comes before "item 10".
    collator.setNumericMode(true);
    std::vector<int> byOrder(keys.size());
    std::iota(byOrder.begin(), byOrder.end(), 0);
    const bool descending = order == CrossTabObject::Sort::Descending;
    std::stable_sort(byOrder.begin(), byOrder.end(), [&](int a, int b) {
        const CrossKey& ka = keys[std::size_t(a)];
        const CrossKey& kb = keys[std::size_t(b)];
        // A later field counts only while all fields before it tie.
        for (std::size_t i = 0; i < std::min(ka.size(), kb.size()); ++i) {
            const int c = compareValues(ka[i], kb[i], collator);
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    });
    // byOrder leads from new to old index, newIndex the other way. Keys 30, 10, 20 in ascending
    // order give byOrder 1, 2, 0 and newIndex 2, 0, 1.
    std::vector<int> newIndex(keys.size());
    std::vector<CrossKey> sortedKeys;
    std::vector<Accumulator> sortedTotals;
    sortedKeys.reserve(keys.size());
    sortedTotals.reserve(keys.size());
    for (std::size_t i = 0; i < byOrder.size(); ++i) {
        newIndex[std::size_t(byOrder[i])] = int(i);
        sortedKeys.push_back(std::move(keys[std::size_t(byOrder[i])]));
        sortedTotals.push_back(totals[std::size_t(byOrder[i])]);
    }
    keys = std::move(sortedKeys);
    totals = std::move(sortedTotals);
    index.clear();
    return newIndex;
}

void CrossTabTable::add(const CrossKey& row, const CrossKey& column, const QVariant& value)
{
    const int r = m_rows.indexOf(row);
    const int c = m_columns.indexOf(column);
    m_cells[cellKey(r, c)].add(value);
    m_rows.totals[std::size_t(r)].add(value);
    m_columns.totals[std::size_t(c)].add(value);
    m_all.add(value);
}

void CrossTabTable::sort(CrossTabObject::Sort rows, CrossTabObject::Sort columns)
{
    const std::vector<int> newRow = m_rows.sort(rows);
    const std::vector<int> newColumn = m_columns.sort(columns);
    // Filled apart from m_cells, since rekeying in place could overwrite a cell still to be moved.
    // If row 2 is now 0 and column 3 is now 1, the cell under (2 << 32) | 3 moves to key 1.
    QHash<quint64, Accumulator> cells;
    cells.reserve(m_cells.size());
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const int r = int(it.key() >> 32);
        const int c = int(it.key() & 0xffffffffu);
        cells.insert(cellKey(newRow[std::size_t(r)], newColumn[std::size_t(c)]), it.value());
    }
    m_cells = std::move(cells);
}

QVariant CrossTabTable::result(const Accumulator& a) const
{
    if (!a.any)
        return {};
    // Settled before the test for numbers, because COUNT takes text values too.
    if (m_aggregate == CrossTabObject::Aggregate::Count)
        return QVariant(a.count);
    if (a.numbers == 0)
        return {};
    switch (m_aggregate) {
    case CrossTabObject::Aggregate::Sum: return a.sum;
    case CrossTabObject::Aggregate::Avg: return a.sum / double(a.numbers);
    case CrossTabObject::Aggregate::Min: return a.min;
    case CrossTabObject::Aggregate::Max: return a.max;
    case CrossTabObject::Aggregate::Count: break;
    }
    return {};
}

QVariant CrossTabTable::cell(int row, int column) const
{
    // Row and column keys that never occurred together have no entry, and looking them up adds
    // none.
    const auto it = m_cells.constFind(cellKey(row, column));
    return it == m_cells.constEnd() ? QVariant() : result(*it);
}

QVariant CrossTabTable::rowTotal(int row) const
{
    return result(m_rows.totals[std::size_t(row)]);
}

QVariant CrossTabTable::columnTotal(int column) const
{
    return result(m_columns.totals[std::size_t(column)]);
}

QVariant CrossTabTable::grandTotal() const
{
    return result(m_all);
}

} // namespace sestava
