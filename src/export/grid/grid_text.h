#pragma once
// What the table formats need of a laid-out text: its lines as plain text,
// the look of its first run and the alignment its runs show in the frame.

#include "export/grid/grid_builder.h"

#include <QStringList>

namespace sestava::exporting {

struct GridText {
    QStringList lines;
    page::FontKey font;
    QRgb color = 0xff000000;
    std::uint8_t flags = 0; // page::RunFlag bits
    CellHAlign hAlign = CellHAlign::Left;
    CellVAlign vAlign = CellVAlign::Top;
    // Left and right end of each line in frame coordinates (mm), as laid out.
    std::vector<std::pair<double, double>> lineSpans;
    std::vector<double> baselines;
};

// A text whose total pages are still a token shows `totalPages` there.
GridText gridText(const page::TextItem& item, const page::PreparedReport& report);

} // namespace sestava::exporting
