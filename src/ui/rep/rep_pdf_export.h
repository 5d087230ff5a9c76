#pragma once
// The PDF export component.

#include "export/pdf/pdf_options.h"
#include "rep/rep_export_filter.h"

namespace sestava::rep {

class TrepPDFExport : public TrepExportFilter {
    Q_OBJECT
public:
    explicit TrepPDFExport(QObject* owner);

    bool PrintOptimized = false;
    bool Outline = false;
    bool Background = false;
    bool HTMLTags = true;
    int Quality = 95;
    QString Author = QStringLiteral("Sestava");
    QString Subject = QStringLiteral("Sestava PDF export");
    PdfPermissions ProtectionFlags; // print, modify, copy, annotate
    bool HideToolbar = false;
    bool HideMenubar = false;
    bool HideWindowUI = false;
    bool FitWindow = false;
    bool CenterWindow = false;
    bool PrintScaling = false;

    QString formatId() const override;
    QString caption() const override;
    QString fileSuffix() const override;
    QString fileFilter() const override;
    void loadOptions(QSettings& settings) override;
    bool editOptions(QWidget* parent, QSettings& settings) override;
    bool exportToFile(const page::PreparedReport& report, const QString& path, QString* error,
                      QWidget* progressParent) override;

    // The writer's options from the component's settings; the title is the report's name.
    PdfOptions options(const page::PreparedReport& report) const;
};

} // namespace sestava::rep
