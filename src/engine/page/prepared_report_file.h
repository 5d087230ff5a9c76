#pragma once
// The saved prepared report (".pripravena"): a finished report kept as it
// was prepared, to be viewed, printed or exported later without its data.
// Blocks of bytes, each with its length: a header (info, fonts, outline),
// one block per picture, one per page (the page codec). Loading checks
// every block, and every font and picture a page refers to, so a damaged
// file gives a Czech message and never a crash.

#include "page/prepared_report.h"

#include <QString>

#include <memory>

namespace sestava::page {

inline constexpr char preparedReportSuffix[] = "pripravena";

// Written atomically: an error leaves no half file behind.
bool savePreparedReport(const PreparedReport& report, const QString& path, QString* error);

// nullptr with a Czech message in `error` when the file cannot be used.
std::unique_ptr<PreparedReport> loadPreparedReport(const QString& path, QString* error,
                                                   PageStore::Mode mode = PageStore::Mode::Memory);

} // namespace sestava::page
