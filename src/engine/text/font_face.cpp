#include "text/font_face.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <mutex>

namespace sestava::text {

namespace {

// Reads a big-endian 16-bit field of an OpenType table; 0 past its end.
int tableInt16(const QByteArray& table, int offset, bool isSigned)
{
    if (offset < 0 || offset + 2 > table.size())
        return 0;
    const auto v = std::uint16_t((std::uint8_t(table[offset]) << 8) | std::uint8_t(table[offset + 1]));
    return isSigned ? int(std::int16_t(v)) : int(v);
}

int s16(const QByteArray& t, int offset) { return tableInt16(t, offset, true); }
int u16(const QByteArray& t, int offset) { return tableInt16(t, offset, false); }

QByteArray fontTable(hb_font_t* font, hb_tag_t tag)
{
    hb_blob_t* blob = hb_face_reference_table(hb_font_get_face(font), tag);
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    // Copied, because the blob's data may go once its reference is given up. A table the font
    // lacks comes back empty, which is why readMetrics() checks sizes before it picks a source.
    QByteArray table(data, qsizetype(length));
    hb_blob_destroy(blob);
    return table;
}

// Stands in when no font file could be loaded at all, so layout still moves on.
constexpr GlyphInfo missingGlyph{0, 500.0f};

} // namespace

FontFace::FontFace(QString filePath, int faceIndex, QByteArray data)
    : m_filePath(std::move(filePath))
    , m_faceIndex(faceIndex)
    , m_data(std::move(data))
{
    if (!m_data.isEmpty()) {
        // The blob points into m_data without a copy, so it has to be released before that member
        // is destroyed, as the destructor body does.
        m_blob = hb_blob_create(m_data.constData(), unsigned(m_data.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                nullptr);
        // Index 0 and not m_faceIndex, because the data holds a single face.
        hb_face_t* face = hb_face_create(m_blob, 0);
        // Files HarfBuzz cannot read (Type 1, damaged) have no glyphs here.
        if (hb_face_get_glyph_count(face) > 0) {
            const int upem = int(hb_face_get_upem(face));
            m_unitsPerEm = upem >= 16 ? upem : 1000;
            m_font = hb_font_create(face);
            hb_ot_font_set_funcs(m_font);
            // Scale = units per em: positions come back in font units.
            hb_font_set_scale(m_font, int(m_unitsPerEm), int(m_unitsPerEm));
            hb_font_make_immutable(m_font);
        }
        // The font keeps its own reference to the face, so this one can be dropped.
        hb_face_destroy(face);
    }
    if (!m_font) {
        m_ascent = 800.0;
        m_descent = 200.0;
        m_underlinePos = -100.0;
        m_underlineThickness = 50.0;
        m_strikeOutPos = 250.0;
        m_strikeOutThickness = 50.0;
        m_latin.fill(missingGlyph);
        return;
    }
    readMetrics();
    // Filled before the object can be shared, and not written again, so glyph() can read it
    // without a lock.
    for (char32_t c = 0; c < latinEnd; ++c)
        m_latin[c] = readGlyph(c);
}

FontFace::~FontFace()
{
    hb_font_destroy(m_font);
    hb_blob_destroy(m_blob);
}

void FontFace::readMetrics()
{
    // Metrics straight from the tables so that every output sees the same
    // numbers whatever a font engine would hint or round.
    const QByteArray hhea = fontTable(m_font, HB_TAG('h', 'h', 'e', 'a'));
    const QByteArray os2 = fontTable(m_font, HB_TAG('O', 'S', '/', '2'));
    const QByteArray post = fontTable(m_font, HB_TAG('p', 'o', 's', 't'));

    // 74 bytes reach just past the last field read here, the two-byte line gap at offset 72.
    const bool useTypoMetrics = os2.size() >= 74 && (u16(os2, 62) & (1 << 7));
    if (useTypoMetrics) {
        m_ascent = s16(os2, 68);
        // The tables store the descent as negative below the baseline; the sign is turned so that
        // lineHeightMm() can add it.
        m_descent = -s16(os2, 70);
        m_lineGap = s16(os2, 72);
    } else if (hhea.size() >= 10 && (s16(hhea, 4) != 0 || s16(hhea, 6) != 0)) {
        m_ascent = s16(hhea, 4);
        m_descent = -s16(hhea, 6);
        m_lineGap = s16(hhea, 8);
    } else {
        // Reached when hhea is too short or gives zero for both ascent and descent.
        hb_font_extents_t extents{};
        hb_font_get_h_extents(m_font, &extents);
        m_ascent = extents.ascender;
        m_descent = -extents.descender;
        m_lineGap = extents.line_gap;
    }
    // A negative gap would make lines lower than ascent plus descent.
    m_lineGap = std::max(0.0, m_lineGap);

    // The fallbacks scale with the em: at 2048 units the position is -204.8 and the thickness
    // 102.4.
    m_underlinePos = post.size() >= 12 ? s16(post, 8) : -0.1 * m_unitsPerEm;
    m_underlineThickness = post.size() >= 12 && s16(post, 10) > 0 ? s16(post, 10) : 0.05 * m_unitsPerEm;
    // Falls back on the underline's thickness, which must therefore be set first.
    m_strikeOutThickness = os2.size() >= 30 && s16(os2, 26) > 0 ? s16(os2, 26) : m_underlineThickness;
    m_strikeOutPos = os2.size() >= 30 && s16(os2, 28) > 0 ? s16(os2, 28) : 0.25 * m_unitsPerEm;
}

GlyphInfo FontFace::readGlyph(char32_t codePoint) const
{
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(m_font, codePoint, &glyph))
        glyph = 0; // the missing glyph, with its own advance
    return GlyphInfo{glyph, float(hb_font_get_glyph_h_advance(m_font, glyph))};
}

GlyphInfo FontFace::glyph(char32_t codePoint) const
{
    if (codePoint < latinEnd)
        return m_latin[codePoint];
    return lookUp(codePoint);
}

GlyphInfo FontFace::lookUp(char32_t codePoint) const
{
    if (!m_font)
        return missingGlyph;
    {
        const std::shared_lock lock(m_lock);
        auto it = m_glyphs.find(codePoint);
        if (it != m_glyphs.end())
            return it->second;
    }
    // Read with no lock held. Two threads may both read the same code point, but the results are
    // equal and emplace() keeps the first.
    const GlyphInfo info = readGlyph(codePoint);
    const std::unique_lock lock(m_lock);
    m_glyphs.emplace(codePoint, info);
    return info;
}

double FontFace::advanceMm(char32_t codePoint, double sizePt) const
{
    // An advance of 1024 units in a 2048-unit em at 12 pt is half of 4.233 mm, about 2.117 mm.
    return glyph(codePoint).advance * mmPerUnit(sizePt);
}

double FontFace::ascentMm(double sizePt) const
{
    return m_ascent * mmPerUnit(sizePt);
}

double FontFace::descentMm(double sizePt) const
{
    return m_descent * mmPerUnit(sizePt);
}

double FontFace::lineHeightMm(double sizePt) const
{
    return (m_ascent + m_descent + m_lineGap) * mmPerUnit(sizePt);
}

QRawFont FontFace::rawFontAt(double pixelSize) const
{
    if (!m_font)
        return {};
    // Built anew on each call and not kept in the face, so the font belongs to the thread that
    // asked.
    return QRawFont(m_data, pixelSize, QFont::PreferNoHinting);
}

} // namespace sestava::text
