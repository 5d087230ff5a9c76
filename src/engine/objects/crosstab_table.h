#pragma once
// The numbers of a cross-table: the rows of its data set gathered by their
// row and column keys, the headers' keys in printed order, and each cell's,
// row's, column's and the whole table's aggregate.

#include "objects/crosstab_object.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

namespace sestava {

using CrossKey = std::vector<QVariant>;

class CrossTabTable {
public:
    explicit CrossTabTable(CrossTabObject::Aggregate aggregate) : m_aggregate(aggregate) {}

    // One row of the data set. An empty value (SQL NULL) counts in no
    // aggregate; a value that is no number counts only in COUNT.
    void add(const CrossKey& row, const CrossKey& column, const QVariant& value);
    // Puts the keys in order: numbers by value, text the Czech way, empty
    // values first (last when descending). Call once, after the last add().
    void sort(CrossTabObject::Sort rows, CrossTabObject::Sort columns);

    const std::vector<CrossKey>& rowKeys() const { return m_rows.keys; }
    const std::vector<CrossKey>& columnKeys() const { return m_columns.keys; }
    // The aggregate: a double, or a count as qint64. Invalid (an empty
    // cell) where no row of the data set falls, and for SUM, AVG, MIN and
    // MAX over no number (SQL's NULL).
    QVariant cell(int row, int column) const;
    QVariant rowTotal(int row) const;
    QVariant columnTotal(int column) const;
    QVariant grandTotal() const;

private:
    struct Accumulator {
        bool any = false;    // a row of the data set fell here
        qint64 count = 0;    // values that are not empty
        qint64 numbers = 0;  // of those, numbers
        double sum = 0.0;
        double min = 0.0;
        double max = 0.0;
        void add(const QVariant& value);
    };
    struct Axis {
        std::vector<CrossKey> keys;
        QHash<QString, int> index;
        std::vector<Accumulator> totals;
        int indexOf(const CrossKey& key);
        // New index of each old one.
        std::vector<int> sort(CrossTabObject::Sort order);
    };

    QVariant result(const Accumulator& a) const;
    static quint64 cellKey(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

    CrossTabObject::Aggregate m_aggregate;
    Axis m_rows;
    Axis m_columns;
    QHash<quint64, Accumulator> m_cells;
    Accumulator m_all;
};

} // namespace sestava
