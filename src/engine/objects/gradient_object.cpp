/*
 * Sets a new gradient's size and creates its filler, which keeps a reference, so the object must
 * outlive it.
 */
#include "objects/gradient_object.h"

#include "objects/gradient_filler.h"

namespace sestava {

GradientObject::GradientObject(QObject* parent) : ReportObject(parent)
{
    width = 50.0;
    height = 20.0;
}

std::unique_ptr<ObjectFiller> GradientObject::createFiller(FillCompiler&) const
{
    return std::make_unique<GradientFiller>(*this);
}

} // namespace sestava
