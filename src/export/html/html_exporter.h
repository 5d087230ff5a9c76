#pragma once
// The HTML format in the export registry: one UTF-8 file that looks like the
// pages in a browser, its pictures in a folder beside it.

#include "export/core/exporter.h"

namespace sestava::exporting {

class HtmlExporter : public Exporter {
public:
    QString id() const override;
    QString caption() const override;
    QString suffix() const override;
    std::vector<ExportOption> options() const override;
    // Pictures go into files beside the page.
    bool writesOneStream(const ExportOptions& options) const override;
    bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const override;
};

} // namespace sestava::exporting
