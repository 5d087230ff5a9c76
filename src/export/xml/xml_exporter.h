#pragma once
// The XML spreadsheet format in the export registry.

#include "export/core/exporter.h"

namespace sestava::exporting {

class XmlExporter : public Exporter {
public:
    QString id() const override;
    QString caption() const override;
    QString suffix() const override;
    std::vector<ExportOption> options() const override;
    bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const override;
};

} // namespace sestava::exporting
