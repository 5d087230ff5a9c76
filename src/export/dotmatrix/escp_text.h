#pragma once
// Character pages as bytes for a dot-matrix printer: Epson ESC/P control
// codes (pitch, line spacing, page length, code page, bold, italic,
// underline, form feed) or plain text, in a Czech code page.

#include "export/dotmatrix/code_pages.h"
#include "export/grid/grid_builder.h"

#include <QByteArray>

namespace sestava::exporting {

struct DotMatrixSettings {
    bool escp = true;           // false: plain text, no control codes but CR LF and form feed
    bool graphicFrames = false; // frames in the printer's line-drawing characters, else + - |
    CodePage codePage = CodePage::Cp852;
    int cpi = 10; // 10, 12, 15, 17 (condensed pica) or 20 (condensed elite)
    int lpi = 6;  // 6 or 8
};

class EscpText {
public:
    explicit EscpText(const DotMatrixSettings& settings);

    // The printer's set-up: reset, code page, pitch, line spacing.
    QByteArray start() const;
    // One page: its length when it differs from the page before, its rows
    // and a form feed.
    QByteArray page(const CharPage& page, double heightMm);

private:
    char frameChar(std::uint8_t lines) const;

    DotMatrixSettings m_settings;
    int m_pageLength = -1;
};

} // namespace sestava::exporting
