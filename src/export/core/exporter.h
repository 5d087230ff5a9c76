#pragma once
// One export format: what the registry knows of it and how it writes a
// prepared report. Exporters read only the prepared report (the page model),
// never the template or the fill, and hold no state between writes.

#include "export/core/export_options.h"
#include "page/prepared_report.h"

#include <QString>

#include <functional>
#include <vector>

namespace sestava::exporting {

class ExportSink;

// Called after each page with the 1-based page and the total; false cancels.
using ExportProgress = std::function<bool(int page, int total)>;

struct ExportJob {
    const page::PreparedReport& report;
    // Every option of the format, defaults filled in (see resolveOptions).
    ExportOptions options;
    // Only data bands and their headers and footers are exported.
    bool dataOnly = false;
    ExportProgress progress;

    // Convenience: the progress callback, or true when there is none.
    bool step(int page, int total) const { return !progress || progress(page, total); }
};

class Exporter {
public:
    virtual ~Exporter() = default;

    virtual QString id() const = 0;      // "xlsx", as `sestava export -f` takes it
    virtual QString caption() const = 0; // Czech, as the export menu shows it
    virtual QString suffix() const = 0;  // file suffix without the dot
    // Every setting of the format, in the order a dialog shows them.
    virtual std::vector<ExportOption> options() const = 0;
    // True when, with these options, each page becomes a file of its own
    // (named by pageFileName); false for one file.
    virtual bool filePerPage(const ExportOptions& options) const
    {
        (void)options;
        return false;
    }
    // True when the format can be written to a stream (standard output):
    // one file, nothing beside it.
    virtual bool writesOneStream(const ExportOptions& options) const { return !filePerPage(options); }
    // False when, with these options, the format makes no file at all but
    // sends the report elsewhere (a printer); the path is then not used.
    virtual bool writesFiles(const ExportOptions& options) const
    {
        (void)options;
        return true;
    }

    // Writes the report to `mainPath` through `sink` (every file it makes,
    // the main one and any beside it, is opened through the sink). False with
    // a Czech message in `error`; the sink then drops every file. A cancel
    // through the job's progress returns false with the error left empty.
    virtual bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const = 0;

    // "Soubory XLSX (*.xlsx)": for a file dialog.
    QString fileFilter() const;
};

// "out.xlsx", page 3 -> "out.3.xlsx"; pages are 1-based.
QString pageFileName(const QString& mainPath, int page);

} // namespace sestava::exporting
