#pragma once
// The report as HTML tables, one per page, through the grid builder: cells
// with their fonts, alignment, fills and borders, merged where a text spans
// several columns or rows; pictures, shapes and paths as inline SVG placed in
// the cell where they start. Page by page, like the positioned layout.

#include "export/core/exporter.h"
#include "export/core/item_filter.h"
#include "export/grid/grid_builder.h"
#include "export/svg/svg_page_writer.h"

#include <QIODevice>

namespace sestava::exporting {
class PictureStore;
}

namespace sestava::exporting::html {

struct TableSettings {
    bool fixedWidth = true;  // columns in mm, else shares of the window's width
    bool background = false; // cell fills
    bool emptyLines = true;  // rows with nothing in them stay
    ItemFilter items;
};

// The style sheet's rules for the tables.
QString tableStyleSheet();

class TableWriter {
public:
    TableWriter(const page::PreparedReport& report, PictureStore& pictures, const TableSettings& settings);

    // Every page as a table into `out`; the job's progress after each.
    bool write(QIODevice& out, const ExportJob& job, QString* error);

private:
    bool writePage(QIODevice& out, const GridPage& grid, QString* error);
    QString cellStyle(const CellStyle& style) const;
    bool appendPictures(QString& html, const std::vector<const GridPicture*>& pictures, const page::PreparedPage& page,
                        QString* error);

    const page::PreparedReport& m_report;
    TableSettings m_settings;
    svg::PageWriter m_graphics;
    std::vector<double> m_widths; // of the current page's columns, mm
};

} // namespace sestava::exporting::html
