#pragma once
// A report as an XML spreadsheet (the 2003 XML workbook), streamed: the
// sheets go to a private file while the styles collect in memory, and the
// file is put together once every style is known.

#include "export/grid/grid_builder.h"

#include <QIODevice>

#include <functional>

namespace sestava::exporting {

struct XmlWorkbookSettings {
    GridOptions grid;
    bool background = true;
    QString creator = QStringLiteral("Sestava");
    int rowsPerSheet = 0;      // > 0: a new sheet after this many rows
    bool sheetPerPage = false; // each report page a sheet of its own
};

// Writes the workbook to `out`. False with a Czech message, or with
// `progress` having said stop (error left empty).
bool writeXmlWorkbook(const page::PreparedReport& report, QIODevice& out, const XmlWorkbookSettings& settings,
                      QString* error, const std::function<bool(int done, int total)>& progress);

} // namespace sestava::exporting
