/*
 * Sets a new line's size, flat by default, and creates a filler that refers to this object.
 */
#include "objects/line_object.h"

#include "objects/line_filler.h"

namespace sestava {

LineObject::LineObject(QObject* parent)
    : ReportObject(parent)
{
    width = 50.0;
    height = 0.0;
}

std::unique_ptr<ObjectFiller> LineObject::createFiller(FillCompiler&) const
{
    return std::make_unique<LineFiller>(*this);
}

} // namespace sestava
