#pragma once
// Writes the grid's pages into worksheets, row after row, so that the
// workbook may keep only the current row in memory: cells with their values
// and formats, merges, row heights, column widths, pictures, page breaks.
// A report longer than a sheet goes on in the next sheet, from a page start.

#include "export/grid/grid_builder.h"
#include "export/xlsx/xlsx_formats.h"

#include <vector>

struct lxw_workbook;
struct lxw_worksheet;

namespace sestava::exporting {

struct XlsxSheetSettings {
    bool asText = false;     // every cell as the text printed, no values
    bool pageBreaks = true;  // a sheet page break before each report page
    double pictureDpi = 300; // resolution of drawn pictures
    int maxRows = 1048576;   // rows of one sheet, as the format allows
};

class XlsxSheetWriter {
public:
    XlsxSheetWriter(lxw_workbook* workbook, XlsxFormats& formats, const page::PreparedReport& report,
                    const XlsxSheetSettings& settings);

    // Starts the first sheet with these columns.
    bool begin(const GridColumns& columns, QString* error);
    bool addPage(const GridPage& grid, const page::PreparedPage& page, QString* error);
    // Page breaks go in once every row of a sheet is known.
    bool finish(QString* error);

private:
    bool openSheet(QString* error);
    bool writeCell(const GridCell& cell, QString* error);
    bool check(int result, QString* error) const;
    // The row in the current sheet of a row of the whole report.
    std::uint32_t rowOf(int reportRow) const { return std::uint32_t(reportRow - m_rowOffset); }

    lxw_workbook* m_workbook;
    lxw_worksheet* m_sheet = nullptr;
    int m_sheets = 0;
    int m_rowOffset = 0; // the report row the current sheet starts with
    std::vector<double> m_widths;
    XlsxFormats& m_formats;
    const page::PreparedReport& m_report;
    XlsxSheetSettings m_settings;
    std::vector<std::uint32_t> m_breaks;
};

// The most columns a sheet has.
inline constexpr int xlsxMaxColumns = 16384;

} // namespace sestava::exporting
