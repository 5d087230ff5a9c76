#pragma once
// The Excel workbook format in the export registry: the report's pages one
// after another on a sheet, through the grid builder.

#include "export/core/exporter.h"

namespace sestava::exporting {

class XlsxExporter : public Exporter {
public:
    QString id() const override;
    QString caption() const override;
    QString suffix() const override;
    std::vector<ExportOption> options() const override;
    bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const override;
};

} // namespace sestava::exporting
