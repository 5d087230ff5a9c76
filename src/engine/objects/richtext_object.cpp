/*
 * Gives a new rich text object its default font and 80 by 20 size, and creates the filler that
 * prints it.
 */
#include "objects/richtext_object.h"

#include "objects/richtext_filler.h"

namespace sestava {

RichTextObject::RichTextObject(QObject* parent)
    : ReportObject(parent)
    , font(QStringLiteral("Liberation Sans"), 10)
{
    width = 80.0;
    height = 20.0;
}

std::unique_ptr<ObjectFiller> RichTextObject::createFiller(FillCompiler& compiler) const
{
    return std::make_unique<RichTextFiller>(*this, compiler);
}

} // namespace sestava
