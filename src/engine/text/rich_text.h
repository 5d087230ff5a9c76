#pragma once
// Formatted text of a rich text object: paragraphs, lists and simple tables
// read from a small HTML subset (documented in io/format.md), laid out with
// layoutText paragraph by paragraph.

#include "text/text_layout.h"

#include <variant>

namespace sestava::text {

struct RichParagraph {
    std::vector<Span> spans;
    HAlign align = HAlign::Left;
    double lineSpacing = 0.0; // 0: the object's
    int level = 0;            // list nesting: each level indents the text
    QString marker;           // "•" or "3." before the first line of a list item
};

struct RichTable {
    // Rows of cells, each cell its paragraphs.
    std::vector<std::vector<std::vector<RichParagraph>>> rows;
    bool border = true;
};

using RichBlock = std::variant<RichParagraph, RichTable>;

struct RichDocument {
    std::vector<RichBlock> blocks;
};

// Parses `html` on top of `base`. A tag not in the subset, a tag in a place
// where it may not stand or one left open is a fault: false, with the first
// fault described in Czech in `error`. Whitespace runs count as one space;
// <br> breaks a line.
bool parseRichHtml(const QString& html, const Span& base, RichDocument& document, QString& error);

// `text` made safe to stand in rich text as literal characters.
QString escapeRichText(const QString& text);

struct RichLayoutSpec {
    double width = 0.0; // the object's width, mm
    QMarginsF padding;
    double lineSpacing = 1.0;
};

struct LaidOutRichText {
    std::vector<page::TextRun> runs;
    // Table cells, relative to the object's top-left, with their border.
    struct Cell {
        QRectF box;
        bool border = true;
    };
    std::vector<Cell> cells;
    // Where the text may be cut between pages, ascending: line bottoms
    // outside tables and the bottoms of table rows, padding not included.
    std::vector<double> cuts;
    double contentHeight = 0.0; // padding included
};

LaidOutRichText layoutRichText(const RichDocument& document, const RichLayoutSpec& spec, page::PreparedReport& fonts);

} // namespace sestava::text
