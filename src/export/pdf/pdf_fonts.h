#pragma once
// The fonts of a PDF document: one embedded font per font file face (all
// sizes share it), with the glyphs the pages used, their advances and the
// text they stand for, collected while the pages are written.

#include "page/prepared_report.h"
#include "text/font_face.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace sestava::pdf {

class EmbeddedFont {
public:
    EmbeddedFont(const text::FontFace& face, int index);

    const text::FontFace& face() const { return m_face; }
    int index() const { return m_index; }
    const QByteArray& resourceName() const { return m_resourceName; }

    // Records that `glyph` was drawn for `codePoint`.
    void markUsed(std::uint32_t glyph, char32_t codePoint)
    {
        if (glyph >= m_advance.size() || m_advance[glyph] < 0.0f)
            recordGlyph(glyph, codePoint);
    }

    bool used() const { return m_used; }
    // Used glyph ids in ascending order.
    std::vector<std::uint32_t> usedGlyphs() const;
    // Advance of a used glyph in font units.
    float advance(std::uint32_t glyph) const { return m_advance[glyph]; }
    // The code point a used glyph was first drawn for, 0 for none.
    char32_t unicode(std::uint32_t glyph) const { return m_unicode[glyph]; }

    // Object of the Type0 font, set when the font is written.
    int object = 0;

private:
    void recordGlyph(std::uint32_t glyph, char32_t codePoint);

    const text::FontFace& m_face;
    int m_index;
    QByteArray m_resourceName;
    bool m_used = false;
    std::vector<float> m_advance;     // per glyph id, negative when unused
    std::vector<char32_t> m_unicode;  // per glyph id
};

class PdfFontSet {
public:
    struct Use {
        EmbeddedFont* font;
        double sizePt;
    };

    explicit PdfFontSet(const page::PreparedReport& report);

    // font is null for an id outside the report's font table (damaged page);
    // such runs are not drawn, as on screen.
    Use use(page::FontId id)
    {
        if (id < m_uses.size() && m_uses[id].font)
            return m_uses[id];
        return resolve(id);
    }

    const std::vector<std::unique_ptr<EmbeddedFont>>& fonts() const { return m_fonts; }

private:
    Use resolve(page::FontId id);

    const page::PreparedReport& m_report;
    std::vector<Use> m_uses; // per FontId
    std::vector<std::unique_ptr<EmbeddedFont>> m_fonts;
};

} // namespace sestava::pdf
