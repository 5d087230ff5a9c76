#pragma once
// A font file resolved for a family/weight/slant, with the unhinted metrics
// and glyph mapping that layout, painting and PDF export all share, so every
// output breaks and places text identically.
//
// Glyphs and advances come from the font's own tables through HarfBuzz, not
// from a Qt font engine: Qt's engines belong to the thread that made them
// and die with it, while faces live as long as the process and serve every
// thread (each report is prepared on a worker thread of its own).

#include <QByteArray>
#include <QRawFont>
#include <QString>

#include <array>
#include <cstdint>
#include <shared_mutex>
#include <unordered_map>

struct hb_blob_t;
struct hb_font_t;

namespace sestava::text {

struct GlyphInfo {
    std::uint32_t glyph = 0; // glyph index in the font file (0: missing)
    float advance = 0.0f;    // in font units (unitsPerEm)
};

class FontFace {
public:
    // `data` holds the one face as readFontFace gives it; a face whose data
    // is empty or unreadable stands in with fixed metrics and no glyphs.
    FontFace(QString filePath, int faceIndex, QByteArray data);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // False for the stand-in face: no file could be read.
    bool isLoaded() const { return m_font != nullptr; }
    const QString& filePath() const { return m_filePath; }
    int faceIndex() const { return m_faceIndex; }
    // A Qt font for the calling thread at `pixelSize`, for painters: it must
    // stay on that thread and be dropped before the thread ends.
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

    // Any thread; cached per code point.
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
    void readMetrics();
    GlyphInfo readGlyph(char32_t codePoint) const;
    GlyphInfo lookUp(char32_t codePoint) const;

    QString m_filePath;
    int m_faceIndex = 0;
    QByteArray m_data; // never changes: HarfBuzz reads it in place
    hb_blob_t* m_blob = nullptr;
    hb_font_t* m_font = nullptr; // immutable, so safe to read from any thread
    double m_unitsPerEm = 1000.0;
    double m_ascent = 0.0, m_descent = 0.0, m_lineGap = 0.0;
    double m_underlinePos = 0.0, m_underlineThickness = 0.0;
    double m_strikeOutPos = 0.0, m_strikeOutThickness = 0.0;
    // Latin (Czech included) is looked up without a lock; the rest is cached
    // on first use.
    static constexpr char32_t latinEnd = 0x250;
    std::array<GlyphInfo, latinEnd> m_latin{};
    // A standard lock: ThreadSanitizer sees it, not Qt's own (Qt is not built with it).
    mutable std::shared_mutex m_lock;
    mutable std::unordered_map<char32_t, GlyphInfo> m_glyphs;
};

} // namespace sestava::text
