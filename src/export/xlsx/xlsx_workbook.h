#pragma once
// A whole report as one workbook file: the pages one after another on one
// sheet, and on further sheets when they are more rows than a sheet holds.

#include "export/grid/grid_builder.h"
#include "export/xlsx/xlsx_sheet.h"

#include <functional>

namespace sestava::exporting {

struct XlsxSettings {
    GridOptions grid;
    XlsxSheetSettings sheet;
    bool background = true;
    // The workbook keeps only the current row in memory.
    bool constantMemory = true;
};

// Writes `path` (a private file; the library's temporary files go into
// `temporaryFolder`). False with a Czech message, or with `progress`
// having said stop.
bool writeXlsxWorkbook(const page::PreparedReport& report, const QString& path, const QString& temporaryFolder,
                       const XlsxSettings& settings, QString* error,
                       const std::function<bool(int done, int total)>& progress);

} // namespace sestava::exporting
