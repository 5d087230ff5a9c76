/*
 * Writes the runs of a text item as glyph strings, then draws underlines and strike-outs as filled
 * bars. Runs are laid out in the item's own frame, which may be rotated, and one transform takes
 * both glyphs and bars to the page. writeGlyphs also reports each glyph to its font together with
 * the character it stands for. m_glyphs is a buffer refilled for each run.
 */
#include "export/pdf/pdf_text_painter.h"

#include "export/pdf/pdf_content.h"
#include "export/pdf/pdf_fonts.h"
#include "page/text_frame.h"

#include <QTransform>

#include <cmath>

namespace sestava::pdf {

namespace {

// Calls f(index, codePoint) for the code points of `text`, one per glyph of
// text::placeGlyphs (a lone surrogate counts as a code point of its own).
template <typename F>
void forEachCodePoint(const QString& text, F&& f)
{
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    std::size_t index = 0;
    for (qsizetype i = 0; i < n; ++i) {
        char32_t cp = s[i].unicode();
        // A surrogate pair is taken as one step: "A" followed by U+1F600 is three QChars but calls
        // f with 0 and 1. The increment inside the call consumes the second half.
        if (QChar::isHighSurrogate(cp) && i + 1 < n && s[i + 1].isLowSurrogate())
            cp = QChar::surrogateToUcs4(char16_t(cp), s[++i].unicode());
        f(index++, cp);
    }
}

// A bar along the run from `top` (mm below the baseline, negative above) down by `thickness`.
void paintBar(ContentStream& out, const PageGeometry& page, const QTransform& frame, const page::TextRun& run,
              double top, double thickness)
{
    // All four corners are mapped one by one, so the bar turns with rotated text.
    const double y0 = run.baseline + top, y1 = y0 + thickness;
    const QPointF corners[] = {frame.map(QPointF(run.x, y0)), frame.map(QPointF(run.x + run.width, y0)),
                               frame.map(QPointF(run.x + run.width, y1)), frame.map(QPointF(run.x, y1))};
    out.setFillColor(run.color);
    out.moveTo(page.x(corners[0].x()), page.y(corners[0].y()));
    for (int i = 1; i < 4; ++i)
        out.lineTo(page.x(corners[i].x()), page.y(corners[i].y()));
    out.closePath();
    out.fill();
}

void paintDecorations(ContentStream& out, const text::FontFace& face, double sizePt, const PageGeometry& page,
                      const QTransform& frame, const page::TextRun& run)
{
    const double unit = face.mmPerUnit(sizePt);
    if (run.flags & std::uint8_t(page::RunFlag::Underline)) {
        // The font gives the middle of the underline, with y pointing up. Position -100 and
        // thickness 50 at 0.01 mm per unit give a bar from 0.75 to 1.25 mm below the baseline.
        const double thickness = face.underlineThickness() * unit;
        paintBar(out, page, frame, run, -face.underlinePosition() * unit - thickness / 2.0, thickness);
    }
    // Here the font's position is taken as the bar's top edge, so no half thickness is subtracted.
    if (run.flags & std::uint8_t(page::RunFlag::StrikeOut))
        paintBar(out, page, frame, run, -face.strikeOutPosition() * unit, face.strikeOutThickness() * unit);
}

} // namespace

TextPainter::TextPainter(ContentStream& out, PdfFontSet& fonts)
    : m_out(out)
    , m_fonts(fonts)
{
}

void TextPainter::paint(const PageGeometry& page, const page::TextItem& item, const std::vector<page::TextRun>& runs)
{
    const QTransform frame = page::textFrameToPage(item);
    const bool upright = frame.m11() == 1.0 && frame.m22() == 1.0;
    bool decorated = false;
    for (const page::TextRun& run : runs) {
        const PdfFontSet::Use use = m_fonts.use(run.font);
        if (!use.font || run.text.isEmpty() || qAlpha(run.color) == 0)
            continue;
        const QByteArray& name = use.font->resourceName();
        m_out.setFont(use.font->index(), std::string_view(name.constData(), std::size_t(name.size())), use.sizePt);
        m_out.setFillColor(run.color);
        const QPointF start = frame.map(QPointF(run.x, run.baseline));
        // A rotation with both diagonal terms at 1 is none at all, and a plain move will do.
        // Otherwise the two mixed terms change sign, because y points down in the frame and up in
        // PDF: a quarter turn of 0, 1, -1, 0 becomes 0, -1, 1, 0.
        if (upright)
            m_out.moveText(page.x(start.x()), page.y(start.y()));
        else
            m_out.setTextMatrix(frame.m11(), -frame.m12(), -frame.m21(), frame.m22(), page.x(start.x()),
                                page.y(start.y()));
        writeGlyphs(*use.font, use.sizePt, run);
        decorated = decorated || run.flags != 0;
    }
    if (!decorated)
        return;
    // Bars come in a second pass, since PDF does not allow path operators inside a text object.
    for (const page::TextRun& run : runs) {
        const PdfFontSet::Use use = m_fonts.use(run.font);
        if (use.font && run.flags != 0 && qAlpha(run.color) != 0)
            paintDecorations(m_out, use.font->face(), use.sizePt, page, frame, run);
    }
}

void TextPainter::writeGlyphs(EmbeddedFont& font, double sizePt, const page::TextRun& run)
{
    // Glyph positions come from the shared placement rule; wherever a glyph
    // does not follow on from the previous advance (word spacing after a
    // space, which Tw cannot do for 2-byte codes) the gap is written out.
    const double unit = font.face().mmPerUnit(sizePt);
    // TJ takes thousandths of the font size and subtracts them. With an em of 5 mm the factor is
    // -200, so a gap of 0.5 mm is written as -100 and moves the next glyph to the right.
    const double toTextSpace = -1000.0 / (unit * font.face().unitsPerEm());
    text::placeGlyphs(font.face(), sizePt, run.text, run.wordSpacing, m_glyphs);
    const std::vector<quint32>& glyphs = m_glyphs.glyphs;
    const std::vector<double>& x = m_glyphs.x;

    PdfBytes& out = m_out.glyphs();
    // Whether the string needs an array is known only at the end, so the place for a "[" is
    // remembered.
    const std::size_t open = out.size();
    bool adjusted = false;
    out.ch('(');
    forEachCodePoint(run.text, [&](std::size_t i, char32_t cp) {
        if (i >= glyphs.size())
            return;
        // Codes are two bytes, high byte first; a glyph number that does not fit becomes glyph 0,
        // and that same number is marked as used.
        const std::uint32_t glyph = glyphs[i] <= 0xffff ? glyphs[i] : 0;
        font.markUsed(glyph, cp);
        out.escapedByte(std::uint8_t(glyph >> 8)).escapedByte(std::uint8_t(glyph & 0xff));
        if (i + 1 < glyphs.size()) {
            // Measured against the font's own advance, since that is how far a viewer moves by
            // itself.
            const double expected = x[i] + font.advance(glyph) * unit;
            const double gap = (x[i + 1] - expected) * toTextSpace;
            // Anything smaller would come out as zero at three decimals.
            if (std::abs(gap) >= 0.0005) {
                out.ch(')').real(gap).ch('(');
                adjusted = true;
            }
        }
    });
    if (adjusted) {
        out.raw(")]TJ\n");
        out.insertAt(open, '[');
    } else {
        out.raw(")Tj\n");
    }
}

} // namespace sestava::pdf
