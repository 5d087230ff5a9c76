#pragma once
// One report page as a Word table: the grid builder's rows and columns with
// exact sizes, merged cells, borders, fills, text with its font, colour and
// alignment, and the page's pictures (in their cells where they fill them,
// else placed on the page over the table).

#include "export/docx/docx_media.h"
#include "export/grid/grid_builder.h"

class QXmlStreamWriter;

namespace sestava::exporting::docx {

struct TablePlacement {
    double indent = 0.0; // mm from the section's left margin to the first column
    double spacer = 0.0; // mm from the section's top margin to the first row
};

class PageTableWriter {
public:
    PageTableWriter(QXmlStreamWriter& xml, const page::PreparedReport& report, MediaStore& media);

    void write(const page::PreparedPage& page, const GridColumns& columns, const GridPage& rows,
               const TablePlacement& placement);

private:
    struct Cell {
        GridCell grid;
        std::vector<const GridPicture*> pictures; // shown inside the cell
    };

    void writeCell(const Cell& cell, long width, bool continuation, bool lastRowOfCell,
                   const std::vector<const GridPicture*>& floating, const page::PreparedPage& page);
    void writeParagraphs(const Cell& cell, const page::PreparedPage& page);
    void writeRun(const CellStyle& style, const QString& text);
    void writePicture(const GridPicture& picture, const page::PreparedPage& page, bool inlined);
    QString pictureRelation(const page::Item& item);

    QXmlStreamWriter& m_xml;
    const page::PreparedReport& m_report;
    MediaStore& m_media;
    int m_drawingId = 0;
};

} // namespace sestava::exporting::docx
