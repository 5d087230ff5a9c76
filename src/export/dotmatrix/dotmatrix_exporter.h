#pragma once
// Text for dot-matrix printers in the export registry: each page laid onto a
// character grid and written with the printer's control codes, to a file or
// straight to a printer queue.

#include "export/core/exporter.h"
#include "export/dotmatrix/escp_text.h"

namespace sestava::exporting {

class DotMatrixExporter : public Exporter {
public:
    QString id() const override;
    QString caption() const override;
    QString suffix() const override;
    // UseIniSettings is the caller's (it remembers the choices); with
    // SaveToFile false and a Printer named, write() prints instead of
    // making a file.
    std::vector<ExportOption> options() const override;
    bool writesFiles(const ExportOptions& options) const override { return !printsRaw(options); }
    bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const override;

    static DotMatrixSettings settings(const ExportOptions& options);
    // True when the options send the text to a printer instead of a file.
    static bool printsRaw(const ExportOptions& options);
};

} // namespace sestava::exporting
