/*
 * Works out the font, colours and frame that text prints with, and translates a text object's
 * enums into those of the layout and formatting code. textLook settles each property between the
 * object and its style; highlightLook then lays the conditional highlight over that result, so the
 * base look has to be built first.
 */
#include "objects/text_look.h"

#include "model/style.h"
#include "objects/text_object.h"

namespace sestava {

namespace {

// One untouched object, built on first use and shared by later calls, is the yardstick for what
// counts as unset.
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
    // A font sized in pixels reports -1 points and falls back to 10 here.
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

text::HAlign toLayout(TextObject::HAlign a)
{
    switch (a) {
    case TextObject::HAlign::Left: return text::HAlign::Left;
    case TextObject::HAlign::Center: return text::HAlign::Center;
    case TextObject::HAlign::Right: return text::HAlign::Right;
    case TextObject::HAlign::Justify: return text::HAlign::Justify;
    }
    return text::HAlign::Left;
}

script::DisplayFormat::Kind toFormatKind(TextObject::Format f)
{
    switch (f) {
    case TextObject::Format::None: return script::DisplayFormat::Kind::None;
    case TextObject::Format::Number: return script::DisplayFormat::Kind::Number;
    case TextObject::Format::Currency: return script::DisplayFormat::Kind::Currency;
    case TextObject::Format::Date: return script::DisplayFormat::Kind::Date;
    case TextObject::Format::Time: return script::DisplayFormat::Kind::Time;
    case TextObject::Format::DateTime: return script::DisplayFormat::Kind::DateTime;
    case TextObject::Format::Boolean: return script::DisplayFormat::Kind::Boolean;
    case TextObject::Format::Custom: return script::DisplayFormat::Kind::Custom;
    }
    return script::DisplayFormat::Kind::None;
}

TextLook textLook(const TextObject& object, const Style* style)
{
    const TextObject& fresh = defaults();
    // A font equal to a new object's counts as unset: with a style, an object at Arial 10 prints
    // in the style's font, even if Arial 10 was chosen on purpose. The colours and the frame below
    // follow the same rule.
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
    // An invalid colour means no override, so the base colour stays. Bold is added but not
    // removed: a bold base stays bold when highlightBold is off.
    if (object.highlightTextColor.isValid())
        look.color = object.highlightTextColor;
    if (object.highlightFill.isValid())
        look.fill = object.highlightFill;
    if (object.highlightBold)
        look.font.bold = true;
    return look;
}

} // namespace sestava
