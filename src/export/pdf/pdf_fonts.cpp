/*
 * Collects which glyphs of which faces the pages draw, so that each face can be embedded once. The
 * inline use and markUsed in the header answer repeated calls from tables indexed by id, and come
 * to resolve and recordGlyph here only for something new.
 */
#include "export/pdf/pdf_fonts.h"

#include "text/font_registry.h"

namespace sestava::pdf {

EmbeddedFont::EmbeddedFont(const text::FontFace& face, int index)
    : m_face(face)
    , m_index(index)
    , m_resourceName("F" + QByteArray::number(index + 1))
{
}

void EmbeddedFont::recordGlyph(std::uint32_t glyph, char32_t codePoint)
{
    if (glyph > 0xffff)
        return; // not a TrueType or CFF glyph id; the 2-byte code cannot show it
    if (glyph >= m_advance.size()) {
        // Slots in between get -1 for unused, since 0 is a valid advance.
        m_advance.resize(std::size_t(glyph) + 1, -1.0f);
        m_unicode.resize(std::size_t(glyph) + 1, 0);
    }
    // The width is looked up by code point, not by glyph id. markUsed skips recorded glyphs, so
    // the first code point drawn decides both values.
    m_advance[glyph] = m_face.glyph(codePoint).advance;
    // Glyph 0 stands for every missing character, so it maps to none.
    m_unicode[glyph] = glyph ? codePoint : 0;
    m_used = true;
}

std::vector<std::uint32_t> EmbeddedFont::usedGlyphs() const
{
    std::vector<std::uint32_t> glyphs;
    for (std::size_t g = 0; g < m_advance.size(); ++g) {
        if (m_advance[g] >= 0.0f)
            glyphs.push_back(std::uint32_t(g));
    }
    return glyphs;
}

PdfFontSet::PdfFontSet(const page::PreparedReport& report)
    : m_report(report)
{
}

PdfFontSet::Use PdfFontSet::resolve(page::FontId id)
{
    // Returns before m_uses grows, so a damaged id cannot make it huge.
    if (id >= m_report.fontCount())
        return Use{nullptr, 0.0};
    const page::FontKey key = m_report.font(id);
    const text::FontFace& face = text::FontRegistry::instance().face(key.family, key.bold, key.italic);
    EmbeddedFont* font = nullptr;
    for (const auto& f : m_fonts) {
        // Faces are compared by address, so ids that differ only in size share one font. m_uses
        // keeps raw pointers, which stay valid while m_fonts grows because each font is allocated
        // separately.
        if (&f->face() == &face)
            font = f.get();
    }
    if (!font) {
        m_fonts.push_back(std::make_unique<EmbeddedFont>(face, int(m_fonts.size())));
        font = m_fonts.back().get();
    }
    if (id >= m_uses.size())
        m_uses.resize(std::size_t(id) + 1, Use{nullptr, 0.0});
    m_uses[id] = Use{font, key.sizePt};
    return m_uses[id];
}

} // namespace sestava::pdf
