#pragma once
// Field values for expressions. Each data set used by the report keeps the
// fields that expressions read, for its current row and the row before: a
// group footer prints after the cursor has moved on to the next group, and
// shows the values of the group it closes.

#include "data/data_environment.h"
#include "script/script_engine.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace sestava {

class RowFields : public script::FieldAccess {
public:
    explicit RowFields(data::DataEnvironment& data) : m_data(data) {}

    int fieldSlot(const QString& dataSet, const QString& field) override;
    QVariant fieldValue(int slot) const override;

    // Index of a data set (created on first use); -1 for an unknown name.
    int dataSetIndex(const QString& name);
    data::DataSource* source(int set) const { return m_sets[std::size_t(set)].source; }
    const QString& dataSetName(int set) const { return m_sets[std::size_t(set)].name; }
    // The data set a field slot reads.
    int dataSetOfSlot(int slot) const { return m_slots[std::size_t(slot)].set; }

    // After the source was opened: looks its fields up by name. False (with
    // a diagnostic naming the data set and field) when a field is missing.
    bool bind(int set, Diagnostics& diagnostics);
    // The cursor moved to a new row: the current row becomes the previous one.
    void load(int set);
    // No current row (before the first one, or a data set without rows).
    void clearRows(int set);
    // Expressions read the previous row of this data set while set.
    void showPrevious(int set, bool previous) { m_sets[std::size_t(set)].previous = previous; }

private:
    struct Slot {
        int set = 0;
        int index = 0; // position in the set's row buffers
    };
    struct DataSetRows {
        QString name;
        data::DataSource* source = nullptr;
        // The source's fields where they can be known before it opens: a
        // name outside them is then the template's fault, found at compile.
        std::optional<QStringList> described;
        std::vector<QString> fields;  // names expressions use
        std::vector<int> columns;     // their column in the source, after bind
        std::vector<QVariant> rows[2];
        int current = 0;
        bool previous = false;
    };

    data::DataEnvironment& m_data;
    std::vector<DataSetRows> m_sets;
    QHash<QString, int> m_setByName;
    std::vector<Slot> m_slots;
};

} // namespace sestava
