#pragma once
// Breaks styled text into lines inside a box and places the runs, using the
// unhinted metrics of FontFace. The result goes straight into a TextItem.

#include "page/page_items.h"
#include "page/prepared_report.h"

#include <QMarginsF>
#include <QString>

#include <vector>

namespace sestava::text {

enum class HAlign : std::uint8_t { Left, Center, Right, Justify };
enum class VAlign : std::uint8_t { Top, Center, Bottom };

// A piece of text with one style (plain text is a single span; the simple
// HTML tags of a text object give several).
struct Span {
    QString text;
    page::FontKey font;
    QRgb color = 0xff000000;
    std::uint8_t flags = 0;   // page::RunFlag bits
    int script = 0;           // -1 subscript, +1 superscript
};

struct LayoutSpec {
    double width = 0.0;       // frame width (mm), before padding; with rotation 90/270 the box height
    double height = 0.0;      // frame height (mm), before padding
    QMarginsF padding;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    double lineSpacing = 1.0; // factor of the natural line height
};

struct LaidOutText {
    std::vector<page::TextRun> runs;
    // Bottom of each line relative to the frame top (padding included), in
    // order; a text can be split between pages after any of them.
    std::vector<double> lineBottoms;
    double contentHeight = 0.0; // height the text needs, padding included
    double contentWidth = 0.0;  // width of the longest line, padding included
};

// Lays out spans; font ids are taken from `fonts` (the prepared report's table).
// Lines break after spaces (which then vanish) and after a hyphen that follows
// a letter; a word wider than the line breaks between characters; \n, \r\n
// and \r are hard breaks. Empty text gives no lines. Text taller than the
// box starts at its top whatever the vertical alignment.
LaidOutText layoutText(const std::vector<Span>& spans, const LayoutSpec& spec,
                       page::PreparedReport& fonts);

// Parses the simple HTML of a text object (b, i, u, s, sub, sup, font color=,
// font face=/size= (size in points), br, &amp; &lt; &gt; &quot; &apos; &nbsp;
// &#N; &#xN; entities) into spans on top of `base`. Tag names are not case
// sensitive; unknown tags and stray closing tags are kept as literal text;
// line breaks in the source stay line breaks. With `error`, a tag that is
// not understood, a stray closing tag or one left open is a fault instead:
// the first is described there in Czech.
std::vector<Span> parseSimpleHtml(const QString& html, const Span& base, QString* error = nullptr);

// Lays out a deferred text once the page total is known and returns the runs,
// in the deferred text's font; the font table is only read.
std::vector<page::TextRun> resolveDeferred(const page::TextItem& item, int totalPages,
                                           const page::PreparedReport& fonts);

} // namespace sestava::text
