#pragma once
// Writes the grid's pages into one worksheet, row after row, so that the
// workbook may keep only the current row in memory: cells with their values
// and formats, merges, row heights, column widths, pictures, page breaks.

#include "export/grid/grid_builder.h"
#include "export/xlsx/xlsx_formats.h"

#include <vector>

struct lxw_worksheet;

namespace sestava::exporting {

struct XlsxSheetSettings {
    bool asText = false;     // every cell as the text printed, no values
    bool pageBreaks = true;  // a sheet page break before each report page
    double pictureDpi = 300; // resolution of drawn pictures
};

class XlsxSheetWriter {
public:
    XlsxSheetWriter(lxw_worksheet* sheet, XlsxFormats& formats, const page::PreparedReport& report,
                    const XlsxSheetSettings& settings);

    bool begin(const GridColumns& columns, QString* error);
    bool addPage(const GridPage& grid, const page::PreparedPage& page, QString* error);
    // Page breaks go in once every row is known.
    bool finish(QString* error);

private:
    bool writeCell(const GridCell& cell, QString* error);
    bool check(int result, QString* error) const;

    lxw_worksheet* m_sheet;
    XlsxFormats& m_formats;
    const page::PreparedReport& m_report;
    XlsxSheetSettings m_settings;
    std::vector<std::uint32_t> m_breaks;
};

// The sheet's limits: rows and columns.
inline constexpr int xlsxMaxRows = 1048576;
inline constexpr int xlsxMaxColumns = 16384;

} // namespace sestava::exporting
