#include "text/font_face.h"

#include "text/font_file.h"

#include <QReadLocker>
#include <QWriteLocker>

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

// Stands in when no font file could be loaded at all, so layout still moves on.
constexpr GlyphInfo missingGlyph{0, 500.0f};

} // namespace

FontFace::FontFace(QString filePath, int faceIndex, QRawFont rawFont)
    : m_filePath(std::move(filePath))
    , m_faceIndex(faceIndex)
    , m_raw(std::move(rawFont))
{
    if (!m_raw.isValid()) {
        m_ascent = 800.0;
        m_descent = 200.0;
        m_underlinePos = -100.0;
        m_underlineThickness = 50.0;
        m_strikeOutPos = 250.0;
        m_strikeOutThickness = 50.0;
        m_latin.fill(missingGlyph);
        return;
    }

    // Metrics straight from the tables so that every output sees the same
    // numbers whatever the font engine would hint or round.
    const QByteArray head = m_raw.fontTable("head");
    const QByteArray hhea = m_raw.fontTable("hhea");
    const QByteArray os2 = m_raw.fontTable("OS/2");
    const QByteArray post = m_raw.fontTable("post");
    const int upem = u16(head, 18);
    m_unitsPerEm = upem >= 16 ? upem : m_raw.unitsPerEm();
    m_raw.setPixelSize(m_unitsPerEm);

    const bool useTypoMetrics = os2.size() >= 74 && (u16(os2, 62) & (1 << 7));
    if (useTypoMetrics) {
        m_ascent = s16(os2, 68);
        m_descent = -s16(os2, 70);
        m_lineGap = s16(os2, 72);
    } else if (hhea.size() >= 10 && (s16(hhea, 4) != 0 || s16(hhea, 6) != 0)) {
        m_ascent = s16(hhea, 4);
        m_descent = -s16(hhea, 6);
        m_lineGap = s16(hhea, 8);
    } else {
        m_ascent = m_raw.ascent();
        m_descent = m_raw.descent();
        m_lineGap = m_raw.leading();
    }
    m_lineGap = std::max(0.0, m_lineGap);

    m_underlinePos = post.size() >= 12 ? s16(post, 8) : -0.1 * m_unitsPerEm;
    m_underlineThickness = post.size() >= 12 && s16(post, 10) > 0 ? s16(post, 10) : 0.05 * m_unitsPerEm;
    m_strikeOutThickness = os2.size() >= 30 && s16(os2, 26) > 0 ? s16(os2, 26) : m_underlineThickness;
    m_strikeOutPos = os2.size() >= 30 && s16(os2, 28) > 0 ? s16(os2, 28) : 0.25 * m_unitsPerEm;

    // One call for the whole Latin table instead of one per character.
    QString latin(qsizetype(latinEnd), Qt::Uninitialized);
    for (char32_t c = 0; c < latinEnd; ++c)
        latin[qsizetype(c)] = QChar(char16_t(c));
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(latin);
    const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    for (qsizetype i = 0; i < glyphs.size() && i < advances.size() && i < qsizetype(latinEnd); ++i)
        m_latin[std::size_t(i)] = GlyphInfo{glyphs[i], float(advances[i].x())};
}

QString FontFace::familyName() const
{
    return m_raw.isValid() ? m_raw.familyName() : QString();
}

GlyphInfo FontFace::glyph(char32_t codePoint) const
{
    if (codePoint < latinEnd)
        return m_latin[codePoint];
    return lookUp(codePoint);
}

GlyphInfo FontFace::lookUp(char32_t codePoint) const
{
    if (!m_raw.isValid())
        return missingGlyph;
    {
        QReadLocker lock(&m_lock);
        auto it = m_glyphs.find(codePoint);
        if (it != m_glyphs.end())
            return it->second;
    }
    const char32_t text[1] = {codePoint};
    GlyphInfo info;
    {
        QMutexLocker engine(&m_engineMutex);
        const QList<quint32> glyphs = m_raw.glyphIndexesForString(QString::fromUcs4(text, 1));
        if (!glyphs.isEmpty()) {
            info.glyph = glyphs.first();
            const QList<QPointF> advances
                = m_raw.advancesForGlyphIndexes(QList<quint32>{info.glyph}, QRawFont::UseDesignMetrics);
            info.advance = advances.isEmpty() ? 0.0f : float(advances.first().x());
        }
    }
    QWriteLocker lock(&m_lock);
    m_glyphs.emplace(codePoint, info);
    return info;
}

double FontFace::advanceMm(char32_t codePoint, double sizePt) const
{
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
    if (!m_raw.isValid())
        return {};
    QMutexLocker engine(&m_engineMutex);
    if (m_data.isEmpty())
        m_data = readFontFace(m_filePath, m_faceIndex);
    return QRawFont(m_data, pixelSize, QFont::PreferNoHinting);
}

} // namespace sestava::text
