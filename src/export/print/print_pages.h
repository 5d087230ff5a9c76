#pragma once
// Printing a prepared report through QPrinter (CUPS on Linux) with the same
// page painter as the preview and the image exports. No widgets: the
// command-line tool prints with this; ui/print adds the dialog.

#include "page/prepared_report.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPrinter;

namespace sestava::print {

// The template's own print options, the print dialog's defaults.
struct PrintDefaults {
    int copies = 1;
    bool collate = true;
    QString printerName; // empty: the system's default printer
    QString pageRange;   // empty: all pages, else "1,3,5-7"
    QString jobName;     // the job's name in the printer's queue; see printJobName()
};

// One run of sheets. Copies and collation are done by printPages, not by
// the driver, so every printer gives the same result.
struct PrintJob {
    // What the printer queue shows (and a PDF printer's title); see printJobName().
    QString name;
    std::vector<int> pages; // 0-based
    int copies = 1;
    bool collate = true;
};

// The report's name, else its template's file name without the suffix,
// else "Sestava": a job is never nameless in the queue.
QString printJobName(const QString& reportName, const QString& templateFile);

// "1,3,5-7" -> 0-based page indexes in the given order; nullopt with a Czech
// message in `error` for a malformed list or a page outside 1..pageCount.
std::optional<std::vector<int>> parsePageRange(const QString& range, int pageCount, QString* error);

// Prints the job's pages on `printer`, each page at its own paper size and
// orientation. `progress` (done, total) returns false to cancel. False with
// a Czech message in `error` on failure or cancel.
bool printPages(QPrinter& printer, page::PreparedReport& report, const PrintJob& job,
                const std::function<bool(int, int)>& progress, QString* error);

} // namespace sestava::print
