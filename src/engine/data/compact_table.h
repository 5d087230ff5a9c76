#pragma once
// Rows of a file data set, held compactly: a row keeps only the fields it
// has (a JSON whose objects each have keys of their own costs what its data
// costs, not rows × fields), and every value lives in one shared pool of
// UTF-16 code units. A value costs 8 bytes besides its text; numbers take
// 8 bytes of the pool, a boolean 2. A field a row does not have is NULL.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sestava::data {

class CompactTable {
public:
    QStringList fields;

    // Values of the row being built, in ascending field order; a field given
    // twice or out of order is ignored. false when the row's text passes
    // 4 G code units (the caller reports the file as too large).
    bool addText(int field, QStringView text);
    bool addInteger(int field, qint64 value);
    bool addDouble(int field, double value);
    bool addBool(int field, bool value);
    // Ends the row being built (an empty row has every field NULL).
    void endRow();
    // Room for this much text in all, so that the pool is not copied as it
    // grows (pages never written to take no memory).
    void reserveText(qsizetype units) { m_pool.reserve(size_t(std::max<qsizetype>(units, 0))); }

    qsizetype rowCount() const { return qsizetype(m_rowCells.size()); }
    // NULL for a field the row does not have or an index out of range.
    QVariant value(qsizetype row, int field) const;

private:
    enum class Kind : std::uint32_t { Text, Integer, Double, Bool };
    struct Cell {
        std::uint32_t fieldAndKind; // field in the low 29 bits
        std::uint32_t end;          // where the value ends, from the row's pool start
    };
    static constexpr int kindShift = 29;
    static constexpr std::uint32_t fieldMask = (1u << kindShift) - 1;

    bool add(int field, Kind kind, const char16_t* units, qsizetype count);

    std::vector<char16_t> m_pool;
    std::vector<Cell> m_cells;
    std::vector<std::uint64_t> m_rowCells; // first cell of each row
    std::vector<std::uint64_t> m_rowPool;  // pool start of each row
    std::uint64_t m_rowStart = 0;          // first cell of the row being built
    std::uint64_t m_rowPoolStart = 0;
};

} // namespace sestava::data
