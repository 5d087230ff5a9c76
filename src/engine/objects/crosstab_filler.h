#pragma once
// Prints a cross-table: reads its data set each time it prints (with the
// data set's query parameters taken from the current row), gathers the
// cells and lays the table out; cuts it between pages after a row.

#include "fill/object_filler.h"
#include "objects/crosstab_layout.h"
#include "objects/data_set_reader.h"

namespace sestava {

class CrossTabObject;

class CrossTabFiller : public ObjectFiller {
public:
    CrossTabFiller(const CrossTabObject& object, FillCompiler& compiler);

    void fill(FillContext& context, ObjectOutput& out) override;
    void split(ObjectOutput& out, double at, ObjectOutput& rest) const override;

private:
    void compile(FillCompiler& compiler);
    bool read(FillContext& context, CrossTabTable& table);
    void fault(Diagnostics& diagnostics, FaultKind kind, const QString& message) const;

    const CrossTabObject& m_table;
    DataSetReader m_reader;
    CrossTabLook m_look;
    // A setting is broken: the table prints empty (the compile said why).
    bool m_broken = false;
    bool m_reportedData = false;
    // The table last filled; split() cuts the output made from it.
    CrossTabLayout m_layout;
};

} // namespace sestava
