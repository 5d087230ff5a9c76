/*
 * Prints a text object: compile turns its settings into expressions, looks and a format, and fill
 * uses them for each row. A value goes from evaluation through repeat suppression and shrinking to
 * layOut, which sizes the box, and addItems, which emits the frame, the text and the split points.
 * A text that needs a page total not yet known skips the layout and goes out as a pattern to be
 * completed later. A text cut between pages goes through split at each cut, then finishCut for the
 * last part; in between, its runs are stored in reverse.
 */
#include "objects/text_filler.h"

#include "objects/cell_value.h"
#include "objects/frame_output.h"
#include "objects/text_object.h"

#include <algorithm>

namespace sestava {

namespace {

// Runs below the box bottom by more than this (mm) are cut off.
constexpr double fitTolerance = 0.01;

int normalizedRotation(int degrees)
{
    // Adding 360 brings a negative remainder into range: -90 becomes 270, and 450 becomes 90. An
    // angle such as 45 counts as 0.
    const int r = ((degrees % 360) + 360) % 360;
    return r == 90 || r == 180 || r == 270 ? r : 0;
}

text::VAlign toLayout(TextObject::VAlign a)
{
    switch (a) {
    case TextObject::VAlign::Top: return text::VAlign::Top;
    case TextObject::VAlign::Center: return text::VAlign::Center;
    case TextObject::VAlign::Bottom: return text::VAlign::Bottom;
    }
    return text::VAlign::Top;
}

// Keeps the first lines that end within `limit` (at least one).
void clipLines(text::LaidOutText& laid, double limit)
{
    if (laid.lineBottoms.size() < 2 || laid.lineBottoms.back() <= limit + fitTolerance)
        return;
    // With bottoms 5, 10 and 15 and a limit of 12, two lines are kept and runs with a baseline
    // beyond 10 are dropped. The first line stays even if it is too tall.
    std::size_t keep = 1;
    while (keep < laid.lineBottoms.size() && laid.lineBottoms[keep] <= limit + fitTolerance)
        ++keep;
    const double lastBottom = laid.lineBottoms[keep - 1];
    std::erase_if(laid.runs, [lastBottom](const page::TextRun& r) { return r.baseline > lastBottom; });
    laid.lineBottoms.resize(keep);
}

} // namespace

TextFiller::TextFiller(const TextObject& object, FillCompiler& compiler)
    : ObjectFiller(object)
    , m_text(object)
{
    compile(compiler);
}

// The deferred pattern carries a single font, colour and set of flags, so text with HTML tags
// cannot use it.
bool TextFiller::isDeferrable() const
{
    // A deferred text is laid out again on one line when the total is known;
    // that is only the same layout when nothing depends on the text's size.
    return !m_text.htmlTags && !m_text.autoWidth && !m_text.canGrow && !m_text.canShrink
        && m_text.hAlign != TextObject::HAlign::Justify;
}

void TextFiller::compile(FillCompiler& compiler)
{
    m_compiled = compiler.compileText(m_text.text, m_text, "text");
    m_constant = m_compiled.isConstant();
    // A lone expression with no text around it goes through evaluateValue, which keeps its typed
    // value for the cell.
    const bool single = m_compiled.parts.size() == 1 && m_compiled.parts.front().expr >= 0
        && !m_compiled.parts.front().totalPages;
    m_single = single ? m_compiled.parts.front().expr : -1;
    m_constantText.clear();
    if (m_constant) {
        for (const auto& part : m_compiled.parts)
            m_constantText += part.literal;
    }
    // A known total of 0 means the count is still open. A text of fixed size can wait as a
    // pattern; any other needs the total for its layout, so the compiler is told.
    m_deferTotalPages = false;
    if (m_compiled.usesTotalPages() && compiler.knownTotalPages() == 0) {
        if (isDeferrable())
            m_deferTotalPages = true;
        else
            compiler.requireKnownTotalPages();
    }
    m_format.kind = toFormatKind(m_text.format);
    m_format.pattern = m_text.formatString;
    m_format.hideZeros = m_text.hideZeros;
    m_highlight = m_text.highlightIf.trimmed().isEmpty() ? -1 : compiler.compile(m_text.highlightIf, m_text, "highlightIf");
    m_url = m_text.url.trimmed().isEmpty() ? -1 : compiler.compile(m_text.url, m_text, "url");
    m_look = textLook(m_text, compiler.style(m_text.style, m_text));
    m_highlightLook = highlightLook(m_text, m_look);
    m_framed = hasFrameOrFill(m_look.frame, m_look.fill);
    m_highlightFramed = hasFrameOrFill(m_highlightLook.frame, m_highlightLook.fill);
    // Values, cells and layouts remembered under the old settings must not be reused.
    m_lastText.clear();
    m_lastPage = -1;
    m_previousValue.clear();
    m_memo.reset();
    m_previousRaw.clear();
    m_previousCell.reset();
}

QString TextFiller::evaluate(script::ScriptEngine& script, bool deferred)
{
    if (!deferred)
        return script.evaluateText(m_compiled, m_format);
    QString pattern;
    for (const auto& part : m_compiled.parts) {
        // Tested first, so that a total-pages part becomes the token whatever its expr holds. The
        // other parts are evaluated now, for the current row, and only the total stays open.
        if (part.totalPages)
            pattern += page::totalPagesToken;
        else if (part.expr < 0)
            pattern += part.literal;
        else
            pattern += script::formatValue(script.evaluate(part.expr), m_format);
    }
    return pattern;
}

QString TextFiller::evaluateValue(script::ScriptEngine& script, page::SharedCellValue& cell)
{
    QVariant raw = script.evaluate(m_single);
    QString text = script::formatValue(raw, m_format);
    // A column repeating its value row after row shares one typed value.
    if (!m_previousCell || raw.typeId() != m_previousRaw.typeId() || raw != m_previousRaw) {
        // The type is compared as well because QVariant finds an int 1 equal to a double 1.0. The
        // raw value is moved only after cellValue has read it.
        m_previousCell = cellValue(raw, text, m_format, m_text.formatString);
        m_previousRaw = std::move(raw);
    }
    cell = m_previousCell;
    return text;
}

text::LayoutSpec TextFiller::layoutSpec(const QSizeF& frame) const
{
    text::LayoutSpec spec;
    spec.width = frame.width();
    spec.height = frame.height();
    spec.padding = m_text.padding;
    spec.hAlign = toLayout(m_text.hAlign);
    spec.vAlign = toLayout(m_text.vAlign);
    spec.wordWrap = m_text.wordWrap && !m_text.autoWidth;
    spec.lineSpacing = m_text.lineSpacing;
    return spec;
}

void TextFiller::addDeferred(const QString& pattern, const TextLook& look, const QRectF& box,
                             page::PreparedReport& prepared, ObjectOutput& out) const
{
    page::TextItem item;
    item.box = box;
    item.object = m_text.name();
    item.rotation = normalizedRotation(m_text.rotation);
    page::DeferredText d;
    d.pattern = pattern;
    d.font = prepared.fontId(look.font);
    d.color = look.color.rgba();
    d.flags = look.flags;
    d.hAlign = m_text.hAlign == TextObject::HAlign::Center ? 1 : m_text.hAlign == TextObject::HAlign::Right ? 2 : 0;
    d.vAlign = m_text.vAlign == TextObject::VAlign::Center ? 1 : m_text.vAlign == TextObject::VAlign::Bottom ? 2 : 0;
    d.padding = m_text.padding;
    item.deferred = std::move(d);
    out.items.emplace_back(std::move(item));
}

void TextFiller::fill(FillContext& context, ObjectOutput& out)
{
    if (takeChanged())
        compile(context.compiler);
    const QRectF design = m_text.geometry();
    out.box = design;

    page::SharedCellValue cell;
    QString value = m_constant                              ? m_constantText
        : m_single >= 0 && !m_deferTotalPages ? evaluateValue(context.script, cell)
                                              : evaluate(context.script, m_deferTotalPages);
    if (m_text.suppressRepeated) {
        const int page = context.script.state().page;
        const bool repeated = value == m_lastText && page == m_lastPage;
        // Remembered before the value is cleared, so a third equal row is still compared with the
        // real text. Rows A, A, B print A, nothing, B; on a new page A prints again.
        m_lastText = value;
        m_lastPage = page;
        if (repeated)
            value.clear();
    }
    if (value.isEmpty() && m_text.canShrink) {
        out.visible = false;
        // Sideways text is hidden but keeps its height, since its lines stack across the width.
        if (normalizedRotation(m_text.rotation) % 180 == 0) {
            out.growth = -design.height();
            out.box.setHeight(0.0);
        }
        return;
    }
    const bool highlighted = m_highlight >= 0 && context.script.evaluateCondition(m_highlight, false);
    const TextLook& look = highlighted ? m_highlightLook : m_look;
    page::PreparedReport& prepared = context.compiler.prepared();
    const bool framed = highlighted ? m_highlightFramed : m_framed;

    if (m_deferTotalPages) {
        if (framed)
            out.items.emplace_back(frameItem(look.frame, look.fill, design, m_text.name()));
        addDeferred(value, look, design, prepared, out);
        return;
    }

    // A value that prints again with the same look (a column repeating its
    // value row after row) reuses the layout made for it the last time.
    const bool repeated = value == m_previousValue && highlighted == m_previousHighlighted;
    // The first print of a value is laid out without being kept, the second is laid out again and
    // kept, and the third reuses it, so values that do not repeat cost no copy.
    if (!repeated || !m_memo) {
        const bool keep = repeated; // seen twice in a row: likely to repeat again
        m_previousValue = value;
        m_previousHighlighted = highlighted;
        m_memo.reset();
        Layout layout = layOut(std::move(value), look, prepared);
        if (keep)
            m_memo = layout;
        addItems(std::move(layout), look, framed, std::move(cell), context, out);
    } else {
        // Passed as a copy, since addItems moves the runs out of the layout it is given.
        addItems(*m_memo, look, framed, std::move(cell), context, out);
    }
}

TextFiller::Layout TextFiller::layOut(QString value, const TextLook& look, page::PreparedReport& prepared)
{
    text::Span base;
    base.font = look.font;
    base.color = look.color.rgba();
    base.flags = look.flags;
    if (m_text.htmlTags) {
        m_spans = text::parseSimpleHtml(value, base);
    } else {
        base.text = std::move(value);
        m_spans.clear();
        m_spans.push_back(std::move(base));
    }

    const QRectF design = m_text.geometry();
    const int rotation = normalizedRotation(m_text.rotation);
    const bool sideways = rotation == 90 || rotation == 270;
    // Sideways text runs along the height: a box 10 wide and 40 high is laid out as 40 by 10.
    const QSizeF frame = sideways ? design.size().transposed() : design.size();
    text::LayoutSpec spec = layoutSpec(frame);
    Layout layout{design, text::layoutText(m_spans, spec, prepared)};
    text::LaidOutText& laid = layout.laid;
    QRectF& box = layout.box;

    // The aligned edge or centre stays put: for a box from 10 to 60 and text 20 wide, right
    // alignment gives 40 to 60, centre 25 to 45 and left 10 to 30.
    if (m_text.autoWidth && !sideways) {
        const double w = laid.contentWidth;
        if (m_text.hAlign == TextObject::HAlign::Right)
            box.setLeft(design.right() - w);
        else if (m_text.hAlign == TextObject::HAlign::Center)
            box.setLeft(design.center().x() - w / 2.0);
        box.setWidth(w);
        // The runs were placed within the old width, so they are laid out again in the new one;
        // left-aligned text does not shift.
        if (m_text.hAlign != TextObject::HAlign::Left) {
            spec.width = w;
            laid = text::layoutText(m_spans, spec, prepared);
        }
    }
    if (!sideways) {
        // Growing makes h equal to the content, so shrinking cannot follow it. From a height of
        // 10, content of 14 gives 14 with canGrow, and content of 6 gives 6 with canShrink.
        double h = design.height();
        if (m_text.canGrow && laid.contentHeight > h)
            h = laid.contentHeight;
        if (m_text.canShrink && laid.contentHeight < h) {
            h = laid.contentHeight;
            // Centred and bottom text was placed within the taller box and has to move up.
            if (m_text.vAlign != TextObject::VAlign::Top) {
                spec.height = h;
                laid = text::layoutText(m_spans, spec, prepared);
            }
        }
        box.setHeight(h);
    }
    clipLines(laid, sideways ? box.width() : box.height());
    return layout;
}

void TextFiller::addItems(Layout layout, const TextLook& look, bool framed, page::SharedCellValue cell,
                          FillContext& context, ObjectOutput& out) const
{
    const QRectF& box = layout.box;
    text::LaidOutText& laid = layout.laid;
    const int rotation = normalizedRotation(m_text.rotation);
    out.box = box;
    out.growth = box.height() - m_text.geometry().height();
    // A part cut off after a line ends with the bottom padding below it.
    if (rotation == 0 && laid.lineBottoms.size() > 1) {
        out.splitPoints.resize(laid.lineBottoms.size() - 1);
        for (std::size_t i = 0; i + 1 < laid.lineBottoms.size(); ++i)
            out.splitPoints[i] = laid.lineBottoms[i] + m_text.padding.bottom();
    }

    if (framed)
        out.items.emplace_back(frameItem(look.frame, look.fill, box, m_text.name()));
    if (laid.runs.empty())
        return;
    page::TextItem item;
    item.box = box;
    item.object = m_text.name();
    item.runs = std::move(laid.runs);
    item.rotation = rotation;
    item.value = std::move(cell);
    // Evaluated for each print, even when the layout is reused, since the result may differ from
    // row to row.
    if (m_url >= 0)
        item.url = context.script.evaluate(m_url).toString();
    out.items.emplace_back(std::move(item));
}

// The rest of a cut text keeps its runs where they were laid out, in the
// reverse order, and its split points as they were: the next cut takes its
// lines off the end, so a long text is not copied at every page. finishCut
// puts the last part back in order.
void TextFiller::split(ObjectOutput& out, double at, ObjectOutput& rest) const
{
    // `at` is the first part's height: the cut line's bottom and the padding.
    const double line = at - m_text.padding.bottom();
    const double shift = line - m_text.padding.top();
    const double cutAway = out.cutAway; // the runs' offset: they sit below box.top() - cutAway
    rest.visible = out.visible;
    rest.box = out.box;
    rest.box.setHeight(std::max(0.0, out.box.height() - shift));
    out.box.setHeight(at);

    rest.splitPoints = std::move(out.splitPoints);
    rest.firstSplit = std::size_t(std::upper_bound(rest.splitPoints.begin() + std::ptrdiff_t(out.firstSplit),
                                                   rest.splitPoints.end(), at + cutAway + fitTolerance)
                                  - rest.splitPoints.begin());
    rest.cutAway = cutAway + shift;
    out.splitPoints.clear();
    out.firstSplit = 0;
    out.cutAway = 0.0;

    for (page::Item& item : out.items) {
        if (auto* frame = std::get_if<page::FrameItem>(&item)) {
            page::FrameItem lower = *frame;
            lower.box.setHeight(rest.box.height());
            frame->box = out.box;
            rest.items.emplace_back(std::move(lower));
        } else if (auto* text = std::get_if<page::TextItem>(&item)) {
            std::vector<page::TextRun>& runs = text->runs;
            // Only the first cut finds the runs in order; a later one gets them already reversed,
            // and turning them again would take lines from the wrong end.
            if (cutAway == 0.0)
                std::reverse(runs.begin(), runs.end());
            std::vector<page::TextRun> above;
            // Popping from the end yields the top lines first, so above is in normal order. Its
            // baselines lose cutAway to be measured from this part's own top.
            while (!runs.empty() && runs.back().baseline < line + cutAway) {
                above.push_back(std::move(runs.back()));
                above.back().baseline -= cutAway;
                runs.pop_back();
            }
            page::TextItem lower;
            // The item's box starts cutAway higher, so the baselines of the remaining runs need no
            // change. The typed value is not passed on and stays with the first part.
            lower.box = rest.box.adjusted(0.0, -rest.cutAway, 0.0, 0.0);
            lower.object = text->object;
            lower.rotation = text->rotation;
            lower.url = text->url;
            lower.runs = std::move(runs);
            text->runs = std::move(above);
            text->box = out.box;
            if (!lower.runs.empty())
                rest.items.emplace_back(std::move(lower));
        }
    }
}

void TextFiller::finishCut(ObjectOutput& out) const
{
    // Meant for the last part of a text that was split, and only once: on an uncut text it would
    // reverse runs that are already in order.
    for (page::Item& item : out.items) {
        if (auto* text = std::get_if<page::TextItem>(&item)) {
            std::reverse(text->runs.begin(), text->runs.end());
            for (page::TextRun& run : text->runs)
                run.baseline -= out.cutAway;
            text->box = out.box;
        }
    }
    out.cutAway = 0.0;
}

} // namespace sestava
