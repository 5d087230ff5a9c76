#pragma once
// The font, colours and frame a text object prints with: its own values
// where they differ from a new object's, the style's otherwise; the
// conditional highlight applied on top.

#include "model/value_types.h"
#include "objects/text_object.h"
#include "page/prepared_report.h"
#include "script/display_format.h"
#include "text/text_layout.h"

#include <QColor>

namespace sestava {

class Style;

struct TextLook {
    page::FontKey font;
    std::uint8_t flags = 0; // page::RunFlag bits
    QColor color = Qt::black;
    QColor fill;
    Frame frame;
};

page::FontKey toFontKey(const QFont& font);
std::uint8_t runFlags(const QFont& font);

// Shared by the kinds that print text the way a text object does.
text::HAlign toLayout(TextObject::HAlign a);
script::DisplayFormat::Kind toFormatKind(TextObject::Format f);

TextLook textLook(const TextObject& object, const Style* style);
TextLook highlightLook(const TextObject& object, const TextLook& base);

} // namespace sestava
