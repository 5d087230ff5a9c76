/*
 * Turns the checked expression into page items: fill() evaluates it, truth() reads the result as
 * yes, no or neither, and addMark() draws the mark for yes. The expression is compiled once and
 * again after the object changes; its id is kept between fills. The frame is added before the
 * value is known, so unchecked and unreadable boxes still print it.
 */
#include "objects/checkbox_filler.h"

#include "objects/checkbox_object.h"
#include "objects/frame_output.h"
#include "objects/text_look.h"
#include "text/text_layout.h"

namespace sestava {

CheckBoxFiller::CheckBoxFiller(const CheckBoxObject& object, FillCompiler& compiler)
    : ObjectFiller(object)
    , m_box(object)
{
    compile(compiler);
}

void CheckBoxFiller::compile(FillCompiler& compiler)
{
    // A blank expression gets -1, at which fill() stops after the frame, leaving the box unchecked
    // without a diagnostic.
    m_checked = m_box.checked.trimmed().isEmpty() ? -1 : compiler.compile(m_box.checked, m_box, "checked");
}

// Null counts as false, while nullopt means the value cannot be read and makes fill() report it.
std::optional<bool> CheckBoxFiller::truth(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() != 0.0;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Case and outer spaces do not matter, so " ANO " is true. Text is not read as a number:
        // "2" is neither.
        const QString text = value.toString().trimmed().toLower();
        if (text.isEmpty() || text == u"ne" || text == u"false" || text == u"0")
            return false;
        if (text == u"ano" || text == u"true" || text == u"1")
            return true;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

void CheckBoxFiller::addMark(const QRectF& square, FillCompiler& compiler, ObjectOutput& out) const
{
    const QRectF box = out.box;
    // Path points are relative to the item's box, which is the whole object. In a 10 by 5 mm box
    // with a 5 mm square the origin is (2.5, 0), and at(0.2, 0.52) gives (3.5, 2.6).
    const QPointF origin = square.topLeft() - box.topLeft();
    const double s = square.width();
    auto at = [&](double x, double y) { return origin + QPointF(x * s, y * s); };
    if (m_box.mark == CheckBoxObject::Mark::Character) {
        text::Span span;
        span.text = m_box.character;
        span.font = toFontKey(m_box.font);
        span.color = m_box.color.rgba();
        text::LayoutSpec spec;
        spec.width = square.width();
        spec.height = square.height();
        spec.hAlign = text::HAlign::Center;
        spec.vAlign = text::VAlign::Center;
        spec.wordWrap = false;
        page::TextItem item;
        item.box = square;
        item.object = m_box.name();
        item.runs = text::layoutText({span}, spec, compiler.prepared()).runs;
        // An empty character gives no runs, and then no item is added.
        if (!item.runs.empty())
            out.items.emplace_back(std::move(item));
        return;
    }
    page::PathItem item;
    item.box = box;
    item.object = m_box.name();
    if (m_box.mark == CheckBoxObject::Mark::Check) {
        item.path.moveTo(at(0.2, 0.52));
        item.path.lineTo(at(0.42, 0.75));
        item.path.lineTo(at(0.8, 0.25));
    } else {
        item.path.moveTo(at(0.22, 0.22));
        item.path.lineTo(at(0.78, 0.78));
        // A new moveTo keeps the second stroke of the cross from being joined to the first.
        item.path.moveTo(at(0.78, 0.22));
        item.path.lineTo(at(0.22, 0.78));
    }
    item.stroke.color = m_box.color.rgba();
    // The stroke grows with the square: 0.6 mm for a side of 5 mm.
    item.stroke.width = s * 0.12;
    out.items.emplace_back(std::move(item));
}

void CheckBoxFiller::fill(FillContext& context, ObjectOutput& out)
{
    // Must come before m_checked is used, since a change may have replaced the expression.
    if (takeChanged())
        compile(context.compiler);
    const QRectF box = m_box.geometry();
    out.box = box;
    const double shorter = std::min(box.width(), box.height());
    const double side = m_box.size > 0.0 ? m_box.size : shorter;
    // Centred on the box and not clipped to it: a size of 8 in a box 5 mm high stands out 1.5 mm
    // above and below.
    const QRectF square(box.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side));
    if (m_box.frame && m_box.lineWidth > 0.0) {
        Frame frame;
        for (FrameLine& line : frame.sides) {
            line.visible = true;
            line.width = m_box.lineWidth;
            line.color = m_box.color;
        }
        out.items.emplace_back(frameItem(frame, QColor(), square, m_box.name()));
    }
    if (m_checked < 0)
        return;
    const QVariant value = context.script.evaluate(m_checked);
    const std::optional<bool> checked = truth(value);
    if (!checked) {
        const QString shown = value.toString();
        // Remembered by printed text, so the same wrong value in many rows gives one diagnostic
        // and two different ones give two.
        if (!m_reported.contains(shown)) {
            m_reported.insert(shown);
            Diagnostic d;
            d.kind = FaultKind::Data;
            // Both texts go into one arg() call, so a "%2" inside the value is not taken for a
            // placeholder.
            d.message = QStringLiteral("Zaškrtávací pole: hodnota „%1“ výrazu „%2“ není ano ani ne; pole se vytiskne "
                                       "nezaškrtnuté. Výraz má dávat logickou hodnotu, číslo nebo text "
                                       "„ano“/„ne“, „true“/„false“, „1“/„0“.")
                            .arg(shown, m_box.checked);
            d.object = m_box.name();
            d.line = m_box.sourcePosition().line;
            d.column = m_box.sourcePosition().column;
            context.compiler.diagnostics().add(std::move(d));
        }
        return;
    }
    if (*checked)
        addMark(square, context.compiler, out);
}

} // namespace sestava
