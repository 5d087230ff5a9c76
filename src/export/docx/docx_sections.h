#pragma once
// Pages of one paper size in a row make one section; its margins are the
// room that every page of it leaves around its content.

#include "export/grid/grid_builder.h"
#include "page/prepared_report.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <vector>

class QXmlStreamWriter;

namespace sestava::exporting::docx {

struct Section {
    QSizeF size;       // mm
    QMarginsF margins; // mm
    int firstPage = 0;
    int pageCount = 0;
};

// Where the kept items of a page lie (mm); empty for a page without any.
QRectF contentBounds(const page::PreparedPage& page, const GridItemFilter& keep);

// Sections of consecutive pages of one size. `bounds` has one entry per page.
std::vector<Section> planSections(const std::vector<QSizeF>& sizes, const std::vector<QRectF>& bounds);

// The w:sectPr of a section: its paper, orientation and margins.
void writeSectionProperties(QXmlStreamWriter& xml, const Section& section);

} // namespace sestava::exporting::docx
