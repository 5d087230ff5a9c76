#pragma once
// The PDF export: a PDF 1.7 file written straight from the prepared report,
// page by page (each page's content is written and released before the next
// is read), with the fonts subset and embedded at the end.

#include "export/pdf/pdf_options.h"
#include "page/prepared_report.h"

#include <QIODevice>
#include <QString>

#include <functional>

namespace sestava {

// Writes `report` to `out` (open for writing). Returns false with a Czech
// message in `error` when writing fails or `progress` (called after each
// page with the 1-based page and the total) returns false; the device then
// holds an incomplete file that the caller discards (QSaveFile does).
bool writePdf(const page::PreparedReport& report, QIODevice& out, const PdfOptions& options, QString* error,
              const std::function<bool(int page, int total)>& progress = {});

} // namespace sestava
