#pragma once
// Multi-page TIFF through libtiff: colour or grey with LZW or Deflate, or
// black and white with CCITT Group 4 for fax.

#include "export/core/exporter.h"

namespace sestava::exporting {

class TiffExporter : public Exporter {
public:
    QString id() const override;
    QString caption() const override;
    QString suffix() const override;
    std::vector<ExportOption> options() const override;
    bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const override;
};

} // namespace sestava::exporting
