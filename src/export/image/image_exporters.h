/*
 * Declares the exporters for JPEG, BMP and GIF. Each names its format and brings its own write(),
 * while the choice between separate files and a single one is answered once in their common base.
 */
#pragma once
// The picture formats: one image per page, or one tall image of all pages.

#include "export/core/exporter.h"

namespace sestava::exporting {

// Common base of the picture formats. It leaves the rest of the Exporter interface to the derived
// classes.
class PageImageExporter : public Exporter {
public:
    // Must agree with what write() does for the same options, as both read SeparateFiles.
    bool filePerPage(const ExportOptions& options) const override;
};

class JpegExporter : public PageImageExporter {
public:
    QString id() const override;
    QString caption() const override;
    QString suffix() const override;
    std::vector<ExportOption> options() const override;
    bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const override;
};

class BmpExporter : public PageImageExporter {
public:
    QString id() const override;
    QString caption() const override;
    QString suffix() const override;
    std::vector<ExportOption> options() const override;
    bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const override;
};

class GifExporter : public PageImageExporter {
public:
    QString id() const override;
    QString caption() const override;
    QString suffix() const override;
    std::vector<ExportOption> options() const override;
    bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const override;
};

} // namespace sestava::exporting
