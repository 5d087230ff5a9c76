#pragma once
// Text items as PDF text: glyph ids of the layout's runs in the fonts'
// Identity-H encoding, placed where the shared placement rule puts them.

#include "export/pdf/pdf_geometry.h"
#include "page/page_items.h"
#include "text/run_glyphs.h"

#include <vector>

namespace sestava::pdf {

class ContentStream;
class EmbeddedFont;
class PdfFontSet;

class TextPainter {
public:
    TextPainter(ContentStream& out, PdfFontSet& fonts);

    void paint(const PageGeometry& page, const page::TextItem& item, const std::vector<page::TextRun>& runs);

private:
    void writeGlyphs(EmbeddedFont& font, double sizePt, const page::TextRun& run);

    ContentStream& m_out;
    PdfFontSet& m_fonts;
    text::RunGlyphs m_glyphs; // reused for every run
};

} // namespace sestava::pdf
