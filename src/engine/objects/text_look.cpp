#include "objects/text_look.h"

#include "model/style.h"
#include "objects/text_object.h"

namespace sestava {

namespace {

const TextObject& defaults()
{
    static const TextObject object;
    return object;
}

} // namespace

page::FontKey toFontKey(const QFont& font)
{
    page::FontKey key;
    key.family = font.family();
    key.sizePt = font.pointSizeF() > 0.0 ? font.pointSizeF() : 10.0;
    key.bold = font.weight() >= QFont::DemiBold;
    key.italic = font.italic();
    return key;
}

std::uint8_t runFlags(const QFont& font)
{
    std::uint8_t flags = 0;
    if (font.underline())
        flags |= std::uint8_t(page::RunFlag::Underline);
    if (font.strikeOut())
        flags |= std::uint8_t(page::RunFlag::StrikeOut);
    return flags;
}

TextLook textLook(const TextObject& object, const Style* style)
{
    const TextObject& fresh = defaults();
    const bool ownFont = !style || !(object.font == fresh.font);
    const QFont& font = ownFont ? object.font : style->font;
    TextLook look;
    look.font = toFontKey(font);
    look.flags = runFlags(font);
    look.color = style && object.textColor == fresh.textColor ? style->textColor : object.textColor;
    look.fill = style && object.fill == fresh.fill ? style->fill : object.fill;
    look.frame = style && object.frame == fresh.frame ? style->frame : object.frame;
    return look;
}

TextLook highlightLook(const TextObject& object, const TextLook& base)
{
    TextLook look = base;
    if (object.highlightTextColor.isValid())
        look.color = object.highlightTextColor;
    if (object.highlightFill.isValid())
        look.fill = object.highlightFill;
    if (object.highlightBold)
        look.font.bold = true;
    return look;
}

} // namespace sestava
