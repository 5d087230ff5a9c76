#pragma once
// The detail side of a key relation. Until the first restriction it passes
// the inner data set through; restrictTo() reads the inner data set once,
// indexes its rows by the key fields (copying them unless the data set
// holds its rows itself, as file data sets do), and from then on shows the
// rows whose key equals the master's current key. Opening it again reads it
// again.

#include "data/data_source.h"
#include "data/memory_table.h"

#include <QHash>

#include <vector>

namespace sestava::data {

class RelationDetailSource final : public DataSource {
public:
    // `relation` names the relation item for messages.
    RelationDetailSource(DataSource& inner, QString relation, QStringList masterFields, QStringList detailFields);

    QString name() const override { return m_inner.name(); }
    const QStringList& fieldNames() const override { return m_inner.fieldNames(); }
    QStringList describeFields() override { return m_inner.describeFields(); }
    bool open(const ParameterValues& parameters, Diagnostics& diagnostics) override;
    void close() override;
    bool first() override;
    bool next() override;
    QVariant value(int field) const override;
    int rowCount() const override;

    // Shows the rows that belong to `master`'s current row (none on failure,
    // with a diagnostic).
    void restrictTo(const DataSource& master, Diagnostics& diagnostics);

private:
    bool buildIndex(const DataSource& master, Diagnostics& diagnostics);
    // Moves a source read in place to the current row.
    bool showCurrent();
    bool findFields(const DataSource& source, const QStringList& wanted, std::vector<int>& indexes,
                    Diagnostics& diagnostics) const;

    DataSource& m_inner;
    QString m_relation;
    QStringList m_masterFields;
    QStringList m_detailFields;

    bool m_opened = false;
    bool m_failed = false; // a key field is missing: reported once, then no rows
    bool m_indexed = false;
    bool m_restricted = false;
    bool m_inPlace = false; // the inner source holds its rows: no copy
    MemoryTable m_rows;     // the copy of a source that only reads forward
    QHash<QString, std::vector<int>> m_index; // key -> rows, in the detail's order
    std::vector<int> m_masterIndexes;
    const std::vector<int>* m_current = nullptr; // rows of the current master row
    qsizetype m_position = -1;
};

} // namespace sestava::data
