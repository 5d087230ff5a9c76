#pragma once
// Internals of PreviewWindow shared by its source files.

#include "preview/page_view.h"
#include "preview/preview_window.h"
#include "preview/text_search.h"
#include "preview/thumbnail_model.h"

#include <QPointer>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace sestava::preview {

struct PreviewWindow::Impl {
    Impl(PreviewWindow& window, PreviewHost& host, const PreviewSettings& settings);

    void buildToolBar();
    void fitToolBar();
    void buildFindBar();
    void buildSidePanes();
    void buildProgress();
    void buildUnfinishedBar();

    // Streaming
    void preparationStarted();
    void pagesArrived();
    void preparationEnded(bool ok, bool cancelled);
    void showReport(std::shared_ptr<page::PreparedReport> report);
    // Names the shown report: window title, export file names, print job.
    void setDocument(const QString& title, const QString& fileBaseName);
    // Why the shown report is not the whole report ("" when it is).
    void setUnfinished(const QString& reason);
    // Asks before `what` ("tisknout", "exportovat") goes on with an unfinished report.
    bool confirmUnfinished(const QString& question);

    // Commands
    void printReport();
    void openReport();
    void saveReport();
    void exportAs(const QString& formatId);
    // The button's format is the first one listed; its menu lists them all.
    void quickExport(const QString& formatId);
    void pageSetup();
    // Cancels the running preparation and waits for its end, which then counts for nothing.
    void stopPreparation();
    void toggleFind();
    void findNext(bool forward);
    void toggleEdit(bool on);
    void editAt(int pageIndex, QPointF pointMm);
    void toggleOutline(bool on);
    void toggleThumbnails(bool on);
    void toggleFullScreen(bool on);
    void askZoom();
    void zoomEdited();
    void updateZoomBox();
    void fillOutline();
    void updateNavigator();
    // Opens a side pane wide enough for its content (or as wide as the user left it).
    void openPane(QWidget* pane, const QString& widthKey, int contentWidth);
    void rememberPaneWidths();
    bool confirmClose();

    PreviewWindow& window;
    PreviewHost& host;
    PreviewSettings settings;
    ReportPreparation* preparation = nullptr;
    ReportPreparation::Work work;
    std::shared_ptr<page::PreparedReport> report;
    bool preparing = false;
    // Set while stopPreparation() waits: the stopped run's end is not the report's.
    bool restarting = false;
    // The pages were edited by hand: closing the preview asks first.
    bool edited = false;
    QString title;        // the shown report's name (window title, print job)
    QString fileBaseName; // proposed name of its exports
    QString unfinished;   // why the shown report is not complete; "" when it is
    Qt::WindowStates stateBeforeFullScreen;
    int toolBarTextWidth = 0; // the toolbar's width with the buttons' texts

    PageView* view = nullptr;
    QToolBar* toolBar = nullptr;
    QSplitter* splitter = nullptr;
    QTreeWidget* outline = nullptr;
    QListView* thumbnails = nullptr;
    ThumbnailModel* thumbnailModel = nullptr;
    QWidget* findBar = nullptr;
    QLineEdit* findText = nullptr;
    QLabel* findStatus = nullptr;
    QLabel* unfinishedBar = nullptr;
    QComboBox* zoomBox = nullptr;
    QLineEdit* pageNumber = nullptr;
    QLabel* pageTotal = nullptr;
    QWidget* progressRow = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* progressLabel = nullptr;
    QPushButton* cancelButton = nullptr;
    QAction* editAction = nullptr;
    QAction* outlineAction = nullptr;
    QAction* thumbnailsAction = nullptr;
    QAction* fullScreenAction = nullptr;
    QAction* pageSetupAction = nullptr;
    QMenu* exportMenu = nullptr;

    // Find position: the last match shown.
    int findPage = -1;
    int findIndex = -1;
};

} // namespace sestava::preview
