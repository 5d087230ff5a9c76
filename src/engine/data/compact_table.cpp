/*
 * Packs cells of mixed types into one pool of UTF-16 units. The add functions append to the row
 * being built and endRow() closes it; until then its cells are not visible to value(), which finds
 * a cell by binary search and rebuilds the variant from its units.
 */
#include "data/compact_table.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace sestava::data {

bool CompactTable::add(int field, Kind kind, const char16_t* units, qsizetype count)
{
    if (field < 0 || std::uint32_t(field) > fieldMask)
        return true;
    // The size test keeps the first cell of a row from being compared with the last cell of the
    // previous one. The ascending order kept here is what the search in value() relies on.
    if (m_cells.size() > m_rowStart && int(m_cells.back().fieldAndKind & fieldMask) >= field)
        return true;
    // Relative to the row, so 32 bits suffice: "ab" followed by an integer gives ends 2 and 6.
    // Checked before anything is stored, so a refused value leaves the table unchanged.
    const std::uint64_t end = m_pool.size() + std::uint64_t(count) - m_rowPoolStart;
    if (end > std::numeric_limits<std::uint32_t>::max())
        return false;
    m_pool.insert(m_pool.end(), units, units + count);
    m_cells.push_back({std::uint32_t(field) | (std::uint32_t(kind) << kindShift), std::uint32_t(end)});
    return true;
}

bool CompactTable::addText(int field, QStringView text)
{
    return add(field, Kind::Text, text.utf16(), text.size());
}

bool CompactTable::addInteger(int field, qint64 value)
{
    char16_t units[4];
    std::memcpy(units, &value, sizeof units);
    return add(field, Kind::Integer, units, 4);
}

bool CompactTable::addDouble(int field, double value)
{
    char16_t units[4];
    std::memcpy(units, &value, sizeof units);
    return add(field, Kind::Double, units, 4);
}

bool CompactTable::addBool(int field, bool value)
{
    const char16_t unit = value ? 1 : 0;
    return add(field, Kind::Bool, &unit, 1);
}

void CompactTable::endRow()
{
    m_rowCells.push_back(m_rowStart);
    m_rowPool.push_back(m_rowPoolStart);
    m_rowStart = m_cells.size();
    m_rowPoolStart = m_pool.size();
}

QVariant CompactTable::value(qsizetype row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0)
        return {};
    const auto first = m_cells.begin() + std::ptrdiff_t(m_rowCells[size_t(row)]);
    // The last finished row ends where the row being built starts.
    const auto last = size_t(row) + 1 < m_rowCells.size() ? m_cells.begin() + std::ptrdiff_t(m_rowCells[size_t(row) + 1])
                                                           : m_cells.begin() + std::ptrdiff_t(m_rowStart);
    const auto cell = std::lower_bound(first, last, std::uint32_t(field), [](const Cell& c, std::uint32_t f) {
        return (c.fieldAndKind & fieldMask) < f;
    });
    if (cell == last || (cell->fieldAndKind & fieldMask) != std::uint32_t(field))
        return {};
    // A cell stores only its end; it begins where the cell before it in the row ends.
    const std::uint32_t begin = cell == first ? 0 : (cell - 1)->end;
    const char16_t* units = m_pool.data() + m_rowPool[size_t(row)] + begin;
    const qsizetype count = qsizetype(cell->end - begin);
    switch (Kind(cell->fieldAndKind >> kindShift)) {
    case Kind::Text:
        return QString(reinterpret_cast<const QChar*>(units), count);
    case Kind::Integer: {
        qint64 v = 0;
        std::memcpy(&v, units, sizeof v);
        return qlonglong(v);
    }
    case Kind::Double: {
        double v = 0;
        std::memcpy(&v, units, sizeof v);
        return v;
    }
    case Kind::Bool:
        return *units != 0;
    }
    return {};
}

} // namespace sestava::data
