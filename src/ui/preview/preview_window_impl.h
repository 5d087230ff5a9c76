#pragma once
// Internals of PreviewWindow shared by its source files.

#include "preview/page_view.h"
#include "preview/preview_window.h"
#include "preview/text_search.h"
#include "preview/thumbnail_model.h"

#include <QPointer>

class QAction;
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
    void buildFindBar();
    void buildSidePanes();
    void buildProgress();

    // Streaming
    void preparationStarted();
    void pagesArrived();
    void preparationEnded(bool ok, bool cancelled);
    void showReport(std::shared_ptr<page::PreparedReport> report);

    // Commands
    void printReport();
    void openReport();
    void saveReport();
    void exportAs(const QString& formatId);
    void quickExport();
    void pageSetup();
    void toggleFind();
    void findNext(bool forward);
    void toggleEdit(bool on);
    void editAt(int pageIndex, QPointF pointMm);
    void toggleOutline(bool on);
    void toggleThumbnails(bool on);
    void toggleFullScreen(bool on);
    void askZoom();
    void fillOutline();
    void updateNavigator();

    PreviewWindow& window;
    PreviewHost& host;
    PreviewSettings settings;
    ReportPreparation* preparation = nullptr;
    ReportPreparation::Work work;
    std::shared_ptr<page::PreparedReport> report;
    bool preparing = false;

    PageView* view = nullptr;
    QToolBar* toolBar = nullptr;
    QSplitter* splitter = nullptr;
    QTreeWidget* outline = nullptr;
    QListView* thumbnails = nullptr;
    ThumbnailModel* thumbnailModel = nullptr;
    QWidget* findBar = nullptr;
    QLineEdit* findText = nullptr;
    QLabel* findStatus = nullptr;
    QLineEdit* pageNumber = nullptr;
    QLabel* pageTotal = nullptr;
    QWidget* progressRow = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* progressLabel = nullptr;
    QPushButton* cancelButton = nullptr;
    QAction* editAction = nullptr;
    QAction* outlineAction = nullptr;
    QAction* thumbnailsAction = nullptr;
    QMenu* exportMenu = nullptr;

    // Find position: the last match shown.
    int findPage = -1;
    int findIndex = -1;
};

} // namespace sestava::preview
