#pragma once
// The report object: one template in memory, its prepared pages, and the
// settings that stay when another template is loaded (the settings store
// and the preview's options).

#include "fill/report_filler.h"
#include "model/diagnostics.h"
#include "model/report.h"
#include "page/prepared_report.h"
#include "preview/preview_window.h"

#include <QObject>
#include <QSettings>
#include <QString>

#include <map>
#include <memory>

namespace sestava::designer {
class DesignerWindow;
}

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
    // what loaded stays, but a template with faults is not prepared.
    bool LoadFromFile(const QString& FileName, bool ExceptionIfNotFound = false);
    // Asks the template's dialog pages, prepares the report and shows the
    // preview; returns when it is closed (the preview is modal). A template
    // the engine's check rejects is not prepared: its faults are shown
    // instead of the preview. Cancel in a dialog opens no preview.
    void ShowReport(bool ClearLastReport = true);
    // Opens the designer on the template held now, with the settings of the
    // window's TrepDesigner (its defaults when there is none). Modal: returns
    // when the designer closes, and the template it leaves stays here, saved
    // or not. MDIChild asks for a child window of a multi-document frame,
    // which this platform does not have: the designer is a window of its own.
    void DesignReport(bool Modal = true, bool MDIChild = false);
    // Prepares without showing anything; false when the fill failed.
    bool PrepareReport(bool ClearLastReport = true);
    // The template was changed while a preview shows it (page setup): the
    // next preparation runs on the template as it is now.
    void templateChanged();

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
    // The designer was created and shown (tests drive it from here).
    void designerOpened(sestava::designer::DesignerWindow* window);

private:
    struct RunSlot;
    // Starts the engine's run of the template as it is now (a copy, made
    // here on the caller's thread); false, with the faults shown, when the
    // check rejects the template.
    bool startRun();
    // What the components alive now give a run (variables, data, kinds).
    FillOptions runOptions() const;
    // Shows the template's dialogs (if any) on this thread; false when the
    // user cancelled (nothing is shown) or they failed (the faults are).
    bool askDialogs();
    preview::ReportPreparation::Work preparationWork();
    // `outcome` (may be empty) says what follows from the faults.
    void showDiagnostics(const QString& title, const Diagnostics& diagnostics, const QString& outcome = {});

    std::unique_ptr<Report> m_report;
    std::shared_ptr<page::PreparedReport> m_prepared;
    Diagnostics m_loadDiagnostics;
    Diagnostics m_fillDiagnostics;
    // The run the preparations fill from, shared with their worker threads.
    std::shared_ptr<RunSlot> m_run;
    bool m_silent = false;
};

// Thrown by LoadFromFile(name, true) for a missing file; reaches the
// application's standard error report.
class ReportFileNotFound : public std::runtime_error {
public:
    explicit ReportFileNotFound(const QString& path);
};

} // namespace sestava::rep
