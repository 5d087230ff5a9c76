#pragma once
// The report object: one template in memory, its prepared pages, and the
// settings that stay when another template is loaded (the settings store
// and the preview's options).

#include "model/diagnostics.h"
#include "model/report.h"
#include "page/prepared_report.h"
#include "preview/preview_window.h"

#include <QObject>
#include <QSettings>
#include <QString>

#include <map>
#include <memory>

namespace sestava::rep {

struct TrepPreviewOptions {
    int Buttons = preview::AllButtons;
    double Zoom = 1.0;
    bool Modal = true;
    bool Maximized = true;
    // These three are taken from each loaded template.
    bool OutlineVisible = false;
    bool ThumbnailsVisible = false;
    int PagesInCache = 50;
};

struct TrepEngineOptions {
    // Prepared pages go to a temporary file; only a window stays in memory.
    bool UseFileCache = false;
};

class TrepReport : public QObject {
    Q_OBJECT
public:
    explicit TrepReport(QObject* owner);
    ~TrepReport() override;

    QString IniFile = QStringLiteral("\\Software\\Sestava");
    TrepPreviewOptions PreviewOptions;
    TrepEngineOptions EngineOptions;

    // Empties the report object and forgets its file name; when the file
    // exists, loads it and keeps the name. Returns whether it existed. A
    // missing file with ExceptionIfNotFound throws ReportFileNotFound. Faults
    // of the template are shown to the user (and kept in loadDiagnostics());
    // what loaded stays.
    bool LoadFromFile(const QString& FileName, bool ExceptionIfNotFound = false);
    // Prepares the report and shows the preview; returns when it is closed
    // (the preview is modal).
    void ShowReport(bool ClearLastReport = true);
    // Prepares without showing anything; false when the fill failed.
    bool PrepareReport(bool ClearLastReport = true);

    QString FileName() const { return m_report->fileName(); }
    Report& report() { return *m_report; }
    std::shared_ptr<page::PreparedReport> preparedReport() const { return m_prepared; }
    const Diagnostics& loadDiagnostics() const { return m_loadDiagnostics; }
    const Diagnostics& fillDiagnostics() const { return m_fillDiagnostics; }

    // Report variables given from outside (dialogs, the host program).
    std::map<QString, QVariant> Variables;

    std::unique_ptr<QSettings> settings() const;

    // When set, messages are not shown but collected (tests, batch use).
    void setSilent(bool silent) { m_silent = silent; }

signals:
    // The preview was created and is about to be shown (tests drive it from here).
    void previewOpened(sestava::preview::PreviewWindow* window);

private:
    preview::ReportPreparation::Work preparationWork();
    void showDiagnostics(const QString& title, const Diagnostics& diagnostics);

    std::unique_ptr<Report> m_report;
    std::shared_ptr<page::PreparedReport> m_prepared;
    Diagnostics m_loadDiagnostics;
    Diagnostics m_fillDiagnostics;
    bool m_silent = false;
};

// Thrown by LoadFromFile(name, true) for a missing file; reaches the
// application's standard error report.
class ReportFileNotFound : public std::runtime_error {
public:
    explicit ReportFileNotFound(const QString& path);
};

} // namespace sestava::rep
