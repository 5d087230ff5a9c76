#pragma once
// The preview's host for the report object: printing, the registered export
// components, quick export and page setup on the loaded template.

#include "preview/preview_host.h"

namespace sestava::rep {

class TrepReport;

class RepPreviewHost : public preview::PreviewHost {
public:
    explicit RepPreviewHost(TrepReport& report);

    void print(QWidget* parent, page::PreparedReport& prepared, int currentPage, const QString& jobName) override;
    std::vector<preview::ExportFormat> exportFormats() const override;
    void exportReport(QWidget* parent, page::PreparedReport& prepared, const QString& formatId,
                      const QString& fileBaseName) override;
    void quickExport(QWidget* parent, page::PreparedReport& prepared, const QString& formatId,
                     const QString& fileBaseName) override;
    preview::PageSettings pageSettings() const override;
    void setPageSettings(const preview::PageSettings& settings) override;
    std::unique_ptr<QSettings> settings() const override;

private:
    // Asks for the file name (starting in the last export folder), whether
    // to replace what is there when the component says so, and writes.
    void exportWith(QWidget* parent, page::PreparedReport& prepared, class TrepExportFilter& filter,
                    const QString& fileBaseName);

    TrepReport& m_report;
};

} // namespace sestava::rep
