/*
 * Prints rich text by turning the template text into a document, laying it out and emitting a
 * frame, table cells and one text item. Compiling checks the tags without the inserted values;
 * fill then parses again with the row's values when the text is not constant. fill also settles
 * the height and offers split points, which are measured from the box's top and include the bottom
 * padding. split relies on that measure and on the item order fill produces, with the object's own
 * frame first.
 */
#include "objects/richtext_filler.h"

#include "objects/frame_output.h"
#include "objects/richtext_object.h"
#include "objects/text_look.h"
#include "script/display_format.h"

#include <algorithm>

namespace sestava {

namespace {

// Tolerance for comparing positions, so that rounding does not drop or move a line lying exactly
// on a limit.
constexpr double epsilon = 0.01;

page::Stroke cellStroke()
{
    return {0xff000000, 0.2, page::LineStyle::Solid};
}

} // namespace

RichTextFiller::RichTextFiller(const RichTextObject& object, FillCompiler& compiler)
    : ObjectFiller(object)
    , m_rich(object)
{
    compile(compiler);
}

void RichTextFiller::compile(FillCompiler& compiler)
{
    m_compiled = compiler.compileText(m_rich.text, m_rich, "text");
    // The count becomes part of the text that is laid out, so it is asked for while it is still 0.
    if (m_compiled.usesTotalPages() && compiler.knownTotalPages() == 0)
        compiler.requireKnownTotalPages();
    m_base = text::Span();
    m_base.font = toFontKey(m_rich.font);
    m_base.flags = runFlags(m_rich.font);
    m_base.color = m_rich.textColor.rgba();

    // Inserts print as plain text, so the tags are those of the template.
    QString tags;
    // Inserts and page totals add nothing here, so a fault found by the parse lies in the template
    // itself and can be reported once, before any row prints.
    for (const auto& part : m_compiled.parts)
        tags += part.expr < 0 && !part.totalPages ? part.literal : QString();
    QString error;
    m_broken = !text::parseRichHtml(tags, m_base, m_document, error);
    if (m_broken) {
        Diagnostic d;
        d.kind = FaultKind::Template;
        d.message = QStringLiteral("Formátovaný text „%1“: %2. Opravte jeho text podle popisu značek "
                                   "formátovaného textu v dokumentaci šablon.")
                        .arg(m_rich.name(), error);
        d.object = m_rich.name();
        d.line = m_rich.sourcePosition().line;
        d.column = m_rich.sourcePosition().column;
        compiler.diagnostics().add(std::move(d));
    }
}

// Builds the row's HTML. Only literals keep their tags: values are escaped, so a field holding
// "<b>" prints those characters instead of switching to bold.
QString RichTextFiller::evaluate(FillContext& context) const
{
    QString html;
    for (const auto& part : m_compiled.parts) {
        if (part.totalPages)
            html += QString::number(context.compiler.knownTotalPages());
        else if (part.expr < 0)
            html += part.literal;
        else
            html += text::escapeRichText(script::formatValue(context.script.evaluate(part.expr), {}));
    }
    return html;
}

void RichTextFiller::fill(FillContext& context, ObjectOutput& out)
{
    if (takeChanged())
        compile(context.compiler);
    const QRectF design = m_rich.geometry();
    out.box = design;
    // The fault was reported while compiling; the object keeps its designed box but prints
    // nothing, not even its frame.
    if (m_broken)
        return;
    // Constant text reuses the document parsed by compile. The error is not looked at here because
    // the template's tags have already passed and the inserted values are escaped.
    if (!m_compiled.isConstant() || m_document.blocks.empty()) {
        QString error;
        text::parseRichHtml(evaluate(context), m_base, m_document, error);
    }

    text::RichLayoutSpec spec;
    spec.width = design.width();
    spec.padding = m_rich.padding;
    spec.lineSpacing = m_rich.lineSpacing;
    text::LaidOutRichText laid = text::layoutRichText(m_document, spec, context.compiler.prepared());

    // With a design height of 20, content of 32 grows the box to 32 (growth 12) if canGrow is set,
    // and content of 8 shrinks it to 8 (growth -12) if canShrink is set.
    double height = design.height();
    if (m_rich.canGrow && laid.contentHeight > height)
        height = laid.contentHeight;
    if (m_rich.canShrink && laid.contentHeight < height)
        height = laid.contentHeight;
    // Empty text that may shrink gives back its whole height and returns before the frame and fill
    // are emitted.
    if (laid.runs.empty() && laid.cells.empty() && m_rich.canShrink) {
        out.visible = false;
        out.growth = -design.height();
        out.box.setHeight(0.0);
        return;
    }
    out.box.setHeight(height);
    out.growth = height - design.height();

    // What does not fit into a box that may not grow is cut off.
    const double limit = height - m_rich.padding.bottom() + epsilon;
    // Runs are judged by baseline, cells by their bottom edge. At height 20 with bottom padding 2
    // the limit is 18.01, so a baseline of 18.5 is dropped.
    std::erase_if(laid.runs, [limit](const page::TextRun& r) { return r.baseline > limit; });
    std::erase_if(laid.cells, [limit](const text::LaidOutRichText::Cell& c) { return c.box.bottom() > limit; });
    // A cut at the end of the content is skipped, as nothing would follow it. With content height
    // 32, bottom padding 2 and cuts at 10, 20 and 30, the split points are 12 and 22.
    for (double cut : laid.cuts) {
        if (cut < laid.contentHeight - m_rich.padding.bottom() - epsilon && cut + m_rich.padding.bottom() < height)
            out.splitPoints.push_back(cut + m_rich.padding.bottom());
    }

    if (hasFrameOrFill(m_rich.frame, m_rich.fill))
        out.items.emplace_back(frameItem(m_rich.frame, m_rich.fill, out.box, m_rich.name()));
    // Cells go out before the text so that it lies over them. Their boxes are moved to the
    // object's position, while runs stay relative to their item's box.
    for (const auto& cell : laid.cells) {
        page::FrameItem frame;
        frame.box = cell.box.translated(design.topLeft());
        frame.object = m_rich.name();
        if (cell.border)
            frame.sides.fill(cellStroke());
        out.items.emplace_back(std::move(frame));
    }
    if (!laid.runs.empty()) {
        page::TextItem item;
        item.box = out.box;
        item.object = m_rich.name();
        item.runs = std::move(laid.runs);
        out.items.emplace_back(std::move(item));
    }
}

// Cuts at `at` (a line's or a table row's bottom plus the bottom padding):
// what lies below moves up so that it starts below the top padding.
void RichTextFiller::split(ObjectOutput& out, double at, ObjectOutput& rest) const
{
    // With paddings of 2 and a cut at 22, line is 20 and shift 18: a baseline of 24 becomes 6, and
    // a box 32 high leaves 14 for the rest.
    const double line = at - m_rich.padding.bottom();
    const double shift = line - m_rich.padding.top();
    const double top = out.box.top();
    rest.visible = out.visible;
    rest.box = out.box;
    // The rest's height comes from the full box, so it must be taken before out.box is shortened.
    rest.box.setHeight(std::max(0.0, out.box.height() - shift));
    out.box.setHeight(at);
    // Points up to the cut are used up; later ones follow their text, so 28 becomes 10 when the
    // shift is 18.
    for (std::size_t i = out.firstSplit; i < out.splitPoints.size(); ++i) {
        if (out.splitPoints[i] > at + epsilon)
            rest.splitPoints.push_back(out.splitPoints[i] - shift);
    }
    out.splitPoints.clear();
    out.firstSplit = 0;

    // The object's own frame and fill, when it has them, come first and go
    // on both parts.
    const bool framed = hasFrameOrFill(m_rich.frame, m_rich.fill);
    std::vector<page::Item> above;
    for (std::size_t i = 0; i < out.items.size(); ++i) {
        page::Item& item = out.items[i];
        if (auto* frame = std::get_if<page::FrameItem>(&item)) {
            // Position alone is not enough: without a frame or fill of its own, the object's first
            // item may be a table cell.
            if (i == 0 && framed) {
                page::FrameItem lower = *frame;
                lower.box = rest.box;
                frame->box = out.box;
                rest.items.emplace_back(std::move(lower));
                above.push_back(std::move(item));
            } else if (frame->box.bottom() <= top + line + epsilon) {
                // Cell boxes include the object's position, so their cut lies at top + line;
                // baselines below are compared with line alone.
                above.push_back(std::move(item));
            } else {
                // A cell that reaches past the cut moves over whole; it is not divided.
                frame->box.translate(0.0, -shift);
                rest.items.emplace_back(std::move(item));
            }
        } else if (auto* text = std::get_if<page::TextItem>(&item)) {
            page::TextItem lower;
            lower.box = rest.box;
            lower.object = text->object;
            std::vector<page::TextRun> kept;
            for (page::TextRun& run : text->runs) {
                if (run.baseline < line) {
                    kept.push_back(std::move(run));
                } else {
                    run.baseline -= shift;
                    lower.runs.push_back(std::move(run));
                }
            }
            // Either part gets a text item only if it has runs left, so no empty item is printed.
            text->runs = std::move(kept);
            text->box = out.box;
            if (!text->runs.empty())
                above.push_back(std::move(item));
            if (!lower.runs.empty())
                rest.items.emplace_back(std::move(lower));
        } else {
            above.push_back(std::move(item));
        }
    }
    // Items that stay were moved into above one by one, so this list replaces the emptied
    // originals.
    out.items = std::move(above);
}

} // namespace sestava
