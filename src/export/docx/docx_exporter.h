#pragma once
// The Word 2007 XML format (DOCX) in the export registry: each page a table
// built by the grid builder, pages of one paper size a section.

#include "export/core/exporter.h"

namespace sestava::exporting {

class DocxExporter : public Exporter {
public:
    QString id() const override;
    QString caption() const override;
    QString suffix() const override;
    // OpenAfterExport is the caller's: the exporter only writes the file.
    std::vector<ExportOption> options() const override;
    bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const override;
};

} // namespace sestava::exporting
