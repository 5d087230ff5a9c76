#pragma once
// The report preview: a modal window with the twelve toolbar buttons, the
// page view, the outline and thumbnail panes, and a progress bar with a
// cancel button while the report is being prepared.

#include "preview/preview_host.h"
#include "preview/report_preparation.h"

#include <QDialog>

#include <memory>

namespace sestava::preview {

// The toolbar buttons (combinable flags).
enum PreviewButton : int {
    PrintButton = 0x001,
    OpenButton = 0x002,
    SaveButton = 0x004,
    ExportButton = 0x008,
    ZoomButton = 0x010,
    FindButton = 0x020,
    OutlineButton = 0x040,
    PageSetupButton = 0x080,
    ToolsButton = 0x100,
    EditButton = 0x200,
    NavigatorButton = 0x400,
    QuickExportButton = 0x800,
    AllButtons = 0xFFF,
};

struct PreviewSettings {
    int buttons = AllButtons;
    double zoom = 1.0;
    bool outlineVisible = false;
    bool thumbnailsVisible = false;
    QString title;        // window caption (the report's name), also the print job's name
    QString fileBaseName; // proposed name of exported files ("faktura" for faktura.pdf)
    QString unfinished;   // a known fault the pages carry ("Šablona obsahuje chyby…"); "" for none
};

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(PreviewHost& host, const PreviewSettings& settings, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Starts `work` on `preparation` and shows the pages as they arrive; the
    // window owns neither. A page setup starts the same work again.
    void attach(ReportPreparation& preparation, ReportPreparation::Work work);
    // Shows an already prepared report (an opened file).
    void showPrepared(std::shared_ptr<page::PreparedReport> report);

    std::shared_ptr<page::PreparedReport> preparedReport() const;
    int currentPage() const; // 0-based
    double zoom() const;     // 1.0 = 100 %
    // Why the shown pages are not the whole report; "" when they are.
    QString unfinishedReason() const;

    // Closing asks first when pages were edited by hand.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sestava::preview
