#pragma once
// Prints a chart object: gathers its series (from its data set or its fixed
// values), has the installed chart renderer draw them and places the drawing
// as page items. A chart that cannot be drawn prints an error mark and says
// why once per fill.

#include "fill/object_filler.h"
#include "objects/data_set_reader.h"
#include "script/script_engine.h"

#include <QSet>

#include <optional>

namespace sestava {

class ChartObject;
struct ChartData;

class ChartFiller : public ObjectFiller {
public:
    ChartFiller(const ChartObject& object, FillCompiler& compiler);
    void fill(FillContext& context, ObjectOutput& out) override;

private:
    void compile(FillCompiler& compiler);
    std::optional<ChartData> readData(FillContext& context);
    void report(FillCompiler& compiler, FaultKind kind, const QString& message);

    const ChartObject& m_chart;
    std::optional<DataSetReader> m_reader;
    QStringList m_valueFields;
    script::CompiledText m_title, m_categoryTitle, m_valueTitle;
    bool m_broken = false;
    QSet<QString> m_reported;
};

} // namespace sestava
