#pragma once
// Prints a text object: evaluates its [inserts], formats them, applies the
// style and the highlight, lays the text out in its box (grow, shrink, auto
// width, rotation) and cuts it between lines when it runs across pages.

#include "fill/object_filler.h"
#include "page/page_items.h"
#include "objects/text_look.h"
#include "script/display_format.h"
#include "text/text_layout.h"

#include <optional>

namespace sestava {

class TextObject;

class TextFiller : public ObjectFiller {
public:
    TextFiller(const TextObject& object, FillCompiler& compiler);

    void fill(FillContext& context, ObjectOutput& out) override;
    void split(ObjectOutput& out, double at, ObjectOutput& rest) const override;
    void finishCut(ObjectOutput& out) const override;

private:
    struct Layout {
        QRectF box;
        text::LaidOutText laid;
    };

    void compile(FillCompiler& compiler);
    Layout layOut(QString value, const TextLook& look, page::PreparedReport& prepared);
    void addItems(Layout layout, const TextLook& look, bool framed, page::SharedCellValue cell, FillContext& context,
                  ObjectOutput& out) const;
    QString evaluate(script::ScriptEngine& script, bool deferred);
    // The text of a single [insert] and its typed value.
    QString evaluateValue(script::ScriptEngine& script, page::SharedCellValue& cell);
    bool isDeferrable() const;
    text::LayoutSpec layoutSpec(const QSizeF& frame) const;
    void addDeferred(const QString& pattern, const TextLook& look, const QRectF& box,
                     page::PreparedReport& prepared, ObjectOutput& out) const;

    const TextObject& m_text;
    script::CompiledText m_compiled;
    bool m_constant = false;
    script::ExprId m_single = -1; // the text is this one [insert] and nothing else
    QString m_constantText;
    bool m_deferTotalPages = false;
    script::DisplayFormat m_format;
    script::ExprId m_highlight = -1;
    script::ExprId m_url = -1;
    TextLook m_look;
    TextLook m_highlightLook;
    bool m_framed = false; // frame or fill to print, for each look
    bool m_highlightFramed = false;
    std::vector<text::Span> m_spans;
    // Suppressing repeated values: the last text printed and its page.
    QString m_lastText;
    int m_lastPage = -1;
    // The previous row's value, and its layout once it repeats.
    QString m_previousValue;
    bool m_previousHighlighted = false;
    std::optional<Layout> m_memo;
    // The previous row's raw value and the typed value made of it.
    QVariant m_previousRaw;
    page::SharedCellValue m_previousCell;
};

} // namespace sestava
