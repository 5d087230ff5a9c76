/*
 * Gives a new text object its starting font, Arial 10, and creates the TextFiller that prints the
 * object.
 */
#include "objects/text_object.h"

#include "objects/text_filler.h"

namespace sestava {

TextObject::TextObject(QObject* parent)
    : ReportObject(parent)
    , font(QStringLiteral("Arial"), 10)
{
}

std::unique_ptr<ObjectFiller> TextObject::createFiller(FillCompiler& compiler) const
{
    return std::make_unique<TextFiller>(*this, compiler);
}

} // namespace sestava
