/*
 * Sets the starting size and label font of a chart and creates the filler that prints it.
 */
#include "objects/chart_object.h"

#include "objects/chart_filler.h"

namespace sestava {

ChartObject::ChartObject(QObject* parent)
    : ReportObject(parent)
    , font(QStringLiteral("Liberation Sans"), 8)
{
    width = 120.0;
    height = 80.0;
}

std::unique_ptr<ObjectFiller> ChartObject::createFiller(FillCompiler& compiler) const
{
    // The filler refers back to this object, so it must not outlive it.
    return std::make_unique<ChartFiller>(*this, compiler);
}

} // namespace sestava
