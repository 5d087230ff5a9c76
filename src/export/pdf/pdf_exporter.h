#pragma once
// The PDF format in the export registry.

#include "export/core/exporter.h"
#include "export/pdf/pdf_options.h"

namespace sestava::exporting {

class PdfExporter : public Exporter {
public:
    QString id() const override;
    QString caption() const override;
    QString suffix() const override;
    std::vector<ExportOption> options() const override;
    bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const override;

    // The writer's settings from resolved options; an empty title takes the report's name.
    static PdfOptions pdfOptions(const ExportOptions& options, const page::PreparedReport& report);
};

} // namespace sestava::exporting
