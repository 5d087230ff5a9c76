/*
 * Turns text items into absolutely placed div elements and supplies the CSS classes they rely on.
 * appendTextItem() opens the link and the turned frame if there are any, hands each run to
 * appendRun(), then closes them in reverse order. The class names tie the two halves together:
 * textStyleSheet() numbers the fonts from one and appendRun() refers to them by the same number,
 * so both must be given the same report.
 */
#include "export/html/html_text.h"

#include "export/svg/style_table.h"
#include "export/svg/svg_markup.h"
#include "page/text_frame.h"
#include "text/font_registry.h"
#include "text/text_layout.h"

namespace sestava::exporting::html {

using namespace Qt::StringLiterals;
using namespace sestava::page;

namespace {

QString mm(double value)
{
    return svg::number(value) + u"mm"_s;
}

double sizeMm(const FontKey& key)
{
    return key.sizePt * text::FontFace::mmPerPt();
}

// Opacity is a declaration of its own and applies to the whole element, which is fine here as each
// element holds a single run or bar.
QString colorStyle(const QString& property, QRgb rgb)
{
    QString style = property + u':' + svg::color(rgb) + u';';
    if (const QString alpha = svg::opacity(rgb); !alpha.isEmpty())
        style += u"opacity:"_s + alpha + u';';
    return style;
}

// One run: the box's top lies one em above the baseline, and the empty
// inline block of one em standing on the baseline (see the style sheet) puts
// the baseline exactly there.
void appendRun(QString& out, const TextRun& run, QPointF origin, const PreparedReport& report)
{
    if (run.font >= report.fontCount())
        return; // damaged page: no such font
    const FontKey key = report.font(run.font);
    const double x = origin.x() + run.x;
    if (!run.text.isEmpty()) {
        // The top is the baseline less one em. With a 10 pt font (about 3.53 mm), an origin at 20
        // mm and a baseline 5 mm below it, the box starts at 21.47 mm.
        out += u"<div class=\"l f"_s + QString::number(run.font + 1) + u"\" style=\"left:"_s + mm(x) + u";top:"_s
               + mm(origin.y() + run.baseline - sizeMm(key)) + u';';
        // Only opaque black is left out; translucent black still needs its opacity.
        if (run.color != qRgb(0, 0, 0))
            out += colorStyle(u"color"_s, run.color);
        if (run.wordSpacing != 0.0)
            out += u"word-spacing:"_s + mm(run.wordSpacing) + u';';
        // The empty i element is the block of one em that sets the baseline, so it has to come
        // before the text.
        out += u"\"><i></i>"_s + escaped(run.text) + u"</div>"_s;
    }
    // Under- and strike-out lines where the painter draws them, from the font's own metrics.
    const text::FontFace& face = text::FontRegistry::instance().face(key.family, key.bold, key.italic);
    const double unit = face.mmPerUnit(key.sizePt);
    // Draws a line as a filled box, with top counted from the origin. A negative run width is
    // taken as zero.
    const auto bar = [&](double top, double thickness) {
        out += u"<div class=\"u\" style=\"left:"_s + mm(x) + u";top:"_s + mm(origin.y() + top) + u";width:"_s
               + mm(std::max(0.0, run.width)) + u";height:"_s + mm(thickness) + u';'
               + colorStyle(u"background"_s, run.color) + u"\"></div>"_s;
    };
    // Font positions count upwards from the baseline and page positions downwards, hence the
    // subtraction. The underline's position is its middle: at -0.4 mm and 0.2 mm thick, its top
    // lies 0.4 - 0.1 = 0.3 mm below the baseline.
    if (run.flags & std::uint8_t(RunFlag::Underline)) {
        const double thickness = face.underlineThickness() * unit;
        bar(run.baseline - face.underlinePosition() * unit - thickness / 2, thickness);
    }
    if (run.flags & std::uint8_t(RunFlag::StrikeOut))
        bar(run.baseline - face.strikeOutPosition() * unit, face.strikeOutThickness() * unit);
}

} // namespace

// Characters are replaced first and markup escaped afterwards, so the entities are added to text
// that is already clean of the characters HTML cannot carry.
QString escaped(const QString& text)
{
    return svg::xmlSafe(text).toHtmlEscaped();
}

QString textStyleSheet(const PreparedReport& report)
{
    QString css = u".l{position:absolute;white-space:pre;line-height:0}\n"
                  ".l>i{display:inline-block;height:1em}\n"
                  ".u{position:absolute}\n"
                  ".r{position:absolute;width:0;height:0;transform-origin:0 0}\n"_s;
    const std::vector<FontKey> fonts = report.fonts();
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const FontKey& key = fonts[i];
        css += u".f"_s + QString::number(i + 1) + u"{font-family:"_s + svg::cssString(key.family)
               + u", sans-serif;font-size:"_s + mm(sizeMm(key));
        if (key.bold)
            css += u";font-weight:bold"_s;
        if (key.italic)
            css += u";font-style:italic"_s;
        css += u"}\n"_s;
    }
    return css;
}

void appendTextItem(QString& out, const TextItem& item, const PreparedReport& report)
{
    const QString href = item.url.isEmpty() ? QString() : svg::linkTarget(item.url);
    if (!href.isEmpty())
        out += u"<a href=\""_s + href.toHtmlEscaped() + u"\">"_s;
    // Turned text: a box at the frame's corner, turned as the frame is.
    const int turn = ((item.rotation / 90) % 4 + 4) % 4;
    QPointF origin = item.box.topLeft();
    if (turn != 0) {
        // The frame's corner is mapped to the page and the zero-sized box turns about that point.
        // CSS angles run clockwise, so a rotation of 90 becomes rotate(-90deg) and reads upwards.
        const QPointF corner = textFrameToPage(item).map(QPointF(0, 0));
        out += u"<div class=\"r\" style=\"left:"_s + mm(corner.x()) + u";top:"_s + mm(corner.y())
               + u";transform:rotate("_s + QString::number(-90 * turn) + u"deg)\">"_s;
        // Inside the turned box the runs count from the box's own corner.
        origin = QPointF(0, 0);
    }
    // Deferred text gets its runs only now, because they depend on the total number of pages.
    if (item.deferred) {
        for (const TextRun& run : text::resolveDeferred(item, report.totalPages(), report))
            appendRun(out, run, origin, report);
    } else {
        for (const TextRun& run : item.runs)
            appendRun(out, run, origin, report);
    }
    if (turn != 0)
        out += u"</div>"_s;
    if (!href.isEmpty())
        out += u"</a>"_s;
}

} // namespace sestava::exporting::html
