/*
 * Draws the runs of a text item as glyphs, then their underline and strike-out bars. paint() sets
 * a transform that leaves out the millimetre scale, so paintRun multiplies positions and lengths
 * by m_scale itself. Fonts are looked up once per id and kept with the painter, as are the glyph
 * buffers that each run refills.
 */
#include "render/text_painting.h"

#include "page/text_frame.h"
#include "text/font_registry.h"
#include "text/text_layout.h"

#include <QGlyphRun>

namespace sestava::render::detail {

TextPainter::TextPainter(QPainter& painter, const page::PreparedReport& report, double scale)
    : m_p(painter), m_report(report), m_scale(scale)
{
}

const TextPainter::Font* TextPainter::font(page::FontId id)
{
    // The report is asked only when the cache must grow, as smaller ids already have a slot. Slots
    // are filled on first use: id 3 as the first font makes four slots and fills just the last.
    if (id >= m_fonts.size()) {
        if (id >= m_report.fontCount())
            return nullptr; // damaged page: no such font
        m_fonts.resize(std::size_t(id) + 1);
    }
    std::optional<Font>& slot = m_fonts[id];
    if (!slot) {
        const page::FontKey key = m_report.font(id);
        Font f;
        f.face = &text::FontRegistry::instance().face(key.family, key.bold, key.italic);
        f.sizePt = key.sizePt;
        f.raw = f.face->rawFontAt(key.sizePt * text::FontFace::mmPerPt() * m_scale);
        slot = std::move(f);
    }
    return &*slot;
}

void TextPainter::paint(const page::TextItem& item, const QTransform& pageToDevice)
{
    // Frame coordinates in device pixels: rotation and position, no scaling,
    // so glyphs are rasterised at their real pixel size.
    m_p.setWorldTransform(QTransform::fromScale(1.0 / m_scale, 1.0 / m_scale) * page::textFrameToPage(item)
                          * pageToDevice);
    // Deferred text gets its runs only now, worked out with the report's total page count.
    if (item.deferred) {
        for (const page::TextRun& run : text::resolveDeferred(item, m_report.totalPages(), m_report)) {
            if (const Font* f = font(run.font))
                paintRun(run, *f);
        }
        return;
    }
    for (const page::TextRun& run : item.runs) {
        if (const Font* f = font(run.font))
            paintRun(run, *f);
    }
}

void TextPainter::paintRun(const page::TextRun& run, const Font& font)
{
    const QColor color = QColor::fromRgba(run.color);
    const double s = m_scale;
    // Without a valid raw font or any text the glyphs are skipped, but the bars below are still
    // drawn.
    if (font.raw.isValid() && !run.text.isEmpty()) {
        text::placeGlyphs(*font.face, font.sizePt, run.text, run.wordSpacing, m_glyphs);
        m_glyphIndexes.resize(qsizetype(m_glyphs.glyphs.size()));
        m_positions.resize(qsizetype(m_glyphs.glyphs.size()));
        for (std::size_t i = 0; i < m_glyphs.glyphs.size(); ++i) {
            m_glyphIndexes[qsizetype(i)] = m_glyphs.glyphs[i];
            // Glyph offsets count from the run's start in millimetres, so run.x is added before
            // scaling.
            m_positions[qsizetype(i)] = QPointF((run.x + m_glyphs.x[i]) * s, run.baseline * s);
        }
        QGlyphRun glyphRun;
        glyphRun.setRawFont(font.raw);
        glyphRun.setGlyphIndexes(m_glyphIndexes);
        glyphRun.setPositions(m_positions);
        m_p.setPen(color);
        m_p.drawGlyphRun(QPointF(0, 0), glyphRun);
    }
    const double unit = font.face->mmPerUnit(font.sizePt);
    if (run.flags & std::uint8_t(page::RunFlag::Underline)) {
        const double thickness = font.face->underlineThickness() * unit;
        // Font positions count upwards and y grows downwards, hence the subtraction: a negative
        // position puts the line below the baseline.
        const double centre = run.baseline - font.face->underlinePosition() * unit;
        m_p.fillRect(QRectF(run.x * s, (centre - thickness / 2) * s, run.width * s, thickness * s), color);
    }
    if (run.flags & std::uint8_t(page::RunFlag::StrikeOut)) {
        const double thickness = font.face->strikeOutThickness() * unit;
        // The strike-out position is used as the bar's top edge, while the underline's is its
        // centre.
        const double top = run.baseline - font.face->strikeOutPosition() * unit;
        m_p.fillRect(QRectF(run.x * s, top * s, run.width * s, thickness * s), color);
    }
}

} // namespace sestava::render::detail
