#pragma once
// A font file resolved for a family/weight/slant, with the unhinted metrics
// and glyph mapping that layout, painting and PDF export all share, so every
// output breaks and places text identically.

#include <QMutex>
#include <QRawFont>
#include <QReadWriteLock>
#include <QString>

#include <array>
#include <cstdint>
#include <unordered_map>

namespace sestava::text {

struct GlyphInfo {
    std::uint32_t glyph = 0; // glyph index in the font file (0: missing)
    float advance = 0.0f;    // in font units (unitsPerEm)
};

class FontFace {
public:
    FontFace(QString filePath, int faceIndex, QRawFont rawFont);

    const QString& filePath() const { return m_filePath; }
    int faceIndex() const { return m_faceIndex; }
    QString familyName() const;
    // Font at 1 unit per em pixel size scale; use for outlines (render, PDF).
    const QRawFont& rawFont() const { return m_raw; }
    // A font of its own for the calling thread at `pixelSize`: font engines
    // must not be shared between threads (the fill lays text out while the
    // preview paints), so painters take one of these instead of rawFont().
    QRawFont rawFontAt(double pixelSize) const;

    double unitsPerEm() const { return m_unitsPerEm; }
    // In font units, positive up (ascent) and down (descent).
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }
    double lineGap() const { return m_lineGap; }
    // In font units; the underline position is negative below the baseline.
    double underlinePosition() const { return m_underlinePos; }
    double underlineThickness() const { return m_underlineThickness; }
    double strikeOutPosition() const { return m_strikeOutPos; }
    double strikeOutThickness() const { return m_strikeOutThickness; }

    // Thread-safe, cached per code point.
    GlyphInfo glyph(char32_t codePoint) const;

    // Helpers in millimetres for a size in points.
    static double mmPerPt() { return 25.4 / 72.0; }
    // Millimetres per font unit at a size in points.
    double mmPerUnit(double sizePt) const { return sizePt * mmPerPt() / m_unitsPerEm; }
    double advanceMm(char32_t codePoint, double sizePt) const;
    double ascentMm(double sizePt) const;
    double descentMm(double sizePt) const;
    double lineHeightMm(double sizePt) const; // ascent + descent + line gap

private:
    QString m_filePath;
    int m_faceIndex = 0;
    QRawFont m_raw;
    double m_unitsPerEm = 1000.0;
    double m_ascent = 0.0, m_descent = 0.0, m_lineGap = 0.0;
    double m_underlinePos = 0.0, m_underlineThickness = 0.0;
    double m_strikeOutPos = 0.0, m_strikeOutThickness = 0.0;
    // Latin (Czech included) is looked up without a lock; the rest is cached
    // on first use.
    static constexpr char32_t latinEnd = 0x250;
    std::array<GlyphInfo, latinEnd> m_latin{};
    GlyphInfo lookUp(char32_t codePoint) const;
    mutable QReadWriteLock m_lock;
    // Serialises every use of m_raw's font engine, and guards m_data.
    mutable QMutex m_engineMutex;
    mutable QByteArray m_data;
    mutable std::unordered_map<char32_t, GlyphInfo> m_glyphs;
};

} // namespace sestava::text
