#pragma once
// The SVG format in the export registry: one SVG 1.1 file per page, or all
// pages stacked in one file.

#include "export/core/exporter.h"

namespace sestava::exporting {

class SvgExporter : public Exporter {
public:
    QString id() const override;
    QString caption() const override;
    QString suffix() const override;
    std::vector<ExportOption> options() const override;
    bool filePerPage(const ExportOptions& options) const override;
    bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const override;
};

} // namespace sestava::exporting
