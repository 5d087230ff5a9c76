/*
 * Gives a new shape its 20 by 20 default size and creates the filler that prints it.
 */
#include "objects/shape_object.h"

#include "objects/shape_filler.h"

namespace sestava {

ShapeObject::ShapeObject(QObject* parent)
    : ReportObject(parent)
{
    width = 20.0;
    height = 20.0;
}

std::unique_ptr<ObjectFiller> ShapeObject::createFiller(FillCompiler&) const
{
    return std::make_unique<ShapeFiller>(*this);
}

} // namespace sestava
