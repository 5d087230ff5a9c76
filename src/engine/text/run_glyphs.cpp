/*
 * Walks a run's text by code point and adds up glyph advances in font units, counting spaces on
 * the way. placeGlyphs records glyphs and positions, runAdvance only the total.
 */
#include "text/run_glyphs.h"

namespace sestava::text {

namespace {

// Calls f(codePoint) for each code point; a lone surrogate is passed as is.
template <typename F>
void forEachCodePoint(QStringView text, F&& f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // A valid pair uses up two units and gives one code point, hence the extra step of i.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            f(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else {
            f(char32_t(c));
        }
    }
}

} // namespace

double placeGlyphs(const FontFace& face, double sizePt, QStringView text, double wordSpacing, RunGlyphs& out)
{
    out.glyphs.clear();
    out.x.clear();
    const double unit = face.mmPerUnit(sizePt);
    double units = 0.0;
    int spaces = 0;
    forEachCodePoint(text, [&](char32_t cp) {
        const GlyphInfo g = face.glyph(cp);
        out.glyphs.push_back(g.glyph);
        // Stored before this glyph's own advance is added, so word spacing after a space moves
        // only the glyphs that follow.
        out.x.push_back(units * unit + spaces * wordSpacing);
        units += g.advance;
        if (cp == U' ')
            ++spaces;
    });
    return units * unit + spaces * wordSpacing;
}

double runAdvance(const FontFace& face, double sizePt, QStringView text, double wordSpacing)
{
    double units = 0.0;
    int spaces = 0;
    forEachCodePoint(text, [&](char32_t cp) {
        units += face.glyph(cp).advance;
        if (cp == U' ')
            ++spaces;
    });
    // The same formula as in placeGlyphs, scaled once at the end, so both return the same width.
    return units * face.mmPerUnit(sizePt) + spaces * wordSpacing;
}

} // namespace sestava::text
