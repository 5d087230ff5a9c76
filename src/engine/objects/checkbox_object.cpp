/*
 * Gives a new check box its 5 by 5 mm size and creates its filler, which keeps a reference and so
 * must not outlive the object.
 */
#include "objects/checkbox_object.h"

#include "objects/checkbox_filler.h"

namespace sestava {

CheckBoxObject::CheckBoxObject(QObject* parent)
    : ReportObject(parent)
    , font(QStringLiteral("DejaVu Sans"), 10)
{
    width = 5.0;
    height = 5.0;
}

std::unique_ptr<ObjectFiller> CheckBoxObject::createFiller(FillCompiler& compiler) const
{
    return std::make_unique<CheckBoxFiller>(*this, compiler);
}

} // namespace sestava
