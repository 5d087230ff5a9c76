/*
 * Gives a new subreport its default size and creates its filler, which checks the page setting as
 * it is built.
 */
#include "objects/subreport_object.h"

#include "objects/subreport_filler.h"

namespace sestava {

SubreportObject::SubreportObject(QObject* parent)
    : ReportObject(parent)
{
    width = 100.0;
    height = 10.0;
}

std::unique_ptr<ObjectFiller> SubreportObject::createFiller(FillCompiler& compiler) const
{
    return std::make_unique<SubreportFiller>(*this, compiler);
}

} // namespace sestava
