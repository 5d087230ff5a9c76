#include "preview/preview_window.h"

#include "preview/preview_window_impl.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sestava::preview {

namespace {

// Icons of the desktop's theme (freedesktop names); without a theme the buttons show their text alone.
QString themeIcon(const QString& action)
{
    static const QHash<QString, QString> names{
        {u"print"_s, u"document-print"_s},        {u"open"_s, u"document-open"_s},
        {u"save"_s, u"document-save"_s},          {u"export"_s, u"document-send"_s},
        {u"zoom"_s, u"zoom-in"_s},                {u"find"_s, u"edit-find"_s},
        {u"outline"_s, u"view-list-tree"_s},      {u"pageSetup"_s, u"document-page-setup"_s},
        {u"tools"_s, u"preferences-system"_s},    {u"edit"_s, u"document-edit"_s},
        {u"quickExport"_s, u"document-save-as"_s},
    };
    return names.value(action);
}

} // namespace

PreviewWindow::Impl::Impl(PreviewWindow& w, PreviewHost& h, const PreviewSettings& s)
    : window(w), host(h), settings(s)
{
}

PreviewWindow::PreviewWindow(PreviewHost& host, const PreviewSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
    , d(std::make_unique<Impl>(*this, host, settings))
{
    setObjectName(u"PreviewWindow"_s);
    setWindowTitle(settings.title.isEmpty() ? u"Náhled sestavy"_s : u"Náhled – %1"_s.arg(settings.title));
    resize(1000, 760);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    d->view = new PageView(this);
    d->view->setObjectName(u"pageView"_s);
    d->buildToolBar();
    d->buildFindBar();
    d->buildSidePanes();
    d->buildProgress();

    layout->addWidget(d->toolBar);
    layout->addWidget(d->findBar);
    layout->addWidget(d->splitter, 1);
    layout->addWidget(d->progressRow);

    d->splitter->restoreState(host.settings()->value(u"Preview/Splitter"_s).toByteArray());
    d->view->setZoom(settings.zoom);
    connect(d->view, &PageView::currentPageChanged, this, [this] { d->updateNavigator(); });
    connect(d->view, &PageView::pagePicked, this, [this](int p, QPointF mm) { d->editAt(p, mm); });
    d->updateNavigator();
    d->view->setFocus();
}

PreviewWindow::~PreviewWindow()
{
    // The panes' widths are the user's: keep them for the next preview.
    d->host.settings()->setValue(u"Preview/Splitter"_s, d->splitter->saveState());
}

std::shared_ptr<page::PreparedReport> PreviewWindow::preparedReport() const { return d->report; }
int PreviewWindow::currentPage() const { return d->view->currentPage(); }
double PreviewWindow::zoom() const { return d->view->zoom(); }

void PreviewWindow::attach(ReportPreparation& preparation, ReportPreparation::Work work)
{
    d->preparation = &preparation;
    d->work = std::move(work);
    connect(&preparation, &ReportPreparation::pageAdded, this, [this] { d->pagesArrived(); });
    connect(&preparation, &ReportPreparation::finished, this,
            [this](bool ok, bool cancelled) { d->preparationEnded(ok, cancelled); });
    d->preparationStarted();
    preparation.start(d->work);
    d->showReport(preparation.preparedReport());
}

void PreviewWindow::showPrepared(std::shared_ptr<page::PreparedReport> report)
{
    d->showReport(std::move(report));
}

void PreviewWindow::Impl::buildToolBar()
{
    toolBar = new QToolBar(&window);
    toolBar->setObjectName(u"previewToolBar"_s);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto add = [&](int button, const QString& name, const QString& text, const QKeySequence& key,
                   auto handler) -> QAction* {
        auto* action = new QAction(QIcon::fromTheme(themeIcon(name)), text, &window);
        action->setObjectName(name);
        if (!key.isEmpty()) {
            action->setShortcut(key);
            action->setToolTip(u"%1 (%2)"_s.arg(QString(text).remove(u'&'), key.toString(QKeySequence::NativeText)));
        }
        QObject::connect(action, &QAction::triggered, &window, handler);
        window.addAction(action);
        action->setVisible(settings.buttons & button);
        toolBar->addAction(action);
        return action;
    };

    add(PrintButton, u"print"_s, u"&Tisk"_s, QKeySequence::Print, [this] { printReport(); });
    add(OpenButton, u"open"_s, u"&Otevřít"_s, QKeySequence::Open, [this] { openReport(); });
    add(SaveButton, u"save"_s, u"&Uložit"_s, QKeySequence::Save, [this] { saveReport(); });

    // Export and tools open their menus at once; zoom's button asks for a value.
    auto menuButton = [this](QAction* action, QToolButton::ToolButtonPopupMode mode) {
        if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action)))
            button->setPopupMode(mode);
    };

    QAction* exportAction = add(ExportButton, u"export"_s, u"&Export"_s, {}, [] {});
    exportMenu = new QMenu(&window);
    exportMenu->setObjectName(u"exportMenu"_s);
    for (const ExportFormat& format : host.exportFormats()) {
        QAction* item = exportMenu->addAction(format.caption);
        item->setObjectName(u"export_"_s + format.id);
        const QString id = format.id;
        QObject::connect(item, &QAction::triggered, &window, [this, id] { exportAs(id); });
    }
    exportAction->setMenu(exportMenu);
    menuButton(exportAction, QToolButton::InstantPopup);

    QAction* zoomAction = add(ZoomButton, u"zoom"_s, u"&Lupa"_s, {}, [this] { askZoom(); });
    auto* zoomMenu = new QMenu(&window);
    zoomMenu->setObjectName(u"zoomMenu"_s);
    QObject::connect(zoomMenu->addAction(u"100 %"_s), &QAction::triggered, &window, [this] { view->setZoom(1.0); });
    QObject::connect(zoomMenu->addAction(u"Šířka stránky"_s), &QAction::triggered, &window,
                     [this] { view->setFitMode(PageView::FitMode::PageWidth); });
    QObject::connect(zoomMenu->addAction(u"Celá stránka"_s), &QAction::triggered, &window,
                     [this] { view->setFitMode(PageView::FitMode::WholePage); });
    QObject::connect(zoomMenu->addAction(u"Dvě stránky"_s), &QAction::triggered, &window,
                     [this] { view->setFitMode(PageView::FitMode::TwoPages); });
    QObject::connect(zoomMenu->addAction(u"Jiné zvětšení…"_s), &QAction::triggered, &window, [this] { askZoom(); });
    zoomAction->setMenu(zoomMenu);
    menuButton(zoomAction, QToolButton::MenuButtonPopup);

    add(FindButton, u"find"_s, u"&Hledat"_s, QKeySequence::Find, [this] { toggleFind(); });
    outlineAction = add(OutlineButton, u"outline"_s, u"&Osnova"_s, {}, [this](bool on) { toggleOutline(on); });
    outlineAction->setCheckable(true);
    add(PageSetupButton, u"pageSetup"_s, u"&Vzhled stránky"_s, {}, [this] { pageSetup(); });

    QAction* toolsAction = add(ToolsButton, u"tools"_s, u"&Nástroje"_s, {}, [] {});
    auto* toolsMenu = new QMenu(&window);
    toolsMenu->setObjectName(u"toolsMenu"_s);
    thumbnailsAction = toolsMenu->addAction(u"&Náhledy stránek"_s);
    thumbnailsAction->setObjectName(u"thumbnails"_s);
    thumbnailsAction->setCheckable(true);
    QObject::connect(thumbnailsAction, &QAction::toggled, &window, [this](bool on) { toggleThumbnails(on); });
    QAction* fullScreen = toolsMenu->addAction(u"&Celá obrazovka"_s);
    fullScreen->setObjectName(u"fullScreen"_s);
    fullScreen->setCheckable(true);
    fullScreen->setShortcut(QKeySequence::FullScreen);
    QObject::connect(fullScreen, &QAction::toggled, &window, [this](bool on) { toggleFullScreen(on); });
    toolsAction->setMenu(toolsMenu);
    menuButton(toolsAction, QToolButton::InstantPopup);

    editAction = add(EditButton, u"edit"_s, u"Úpr&avy"_s, {}, [this](bool on) { toggleEdit(on); });
    editAction->setCheckable(true);

    // The navigator: first, previous, "n / N", next, last.
    const bool navigator = settings.buttons & NavigatorButton;
    auto* nav = new QWidget(toolBar);
    nav->setObjectName(u"navigator"_s);
    auto* navRow = new QHBoxLayout(nav);
    navRow->setContentsMargins(6, 0, 6, 0);
    auto navButton = [&](const QString& name, const QString& text, const QString& tip, auto handler) {
        auto* b = new QToolButton(nav);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        QObject::connect(b, &QToolButton::clicked, &window, handler);
        navRow->addWidget(b);
    };
    navButton(u"firstPage"_s, u"|◀"_s, u"První stránka"_s, [this] { view->goToPage(0); });
    navButton(u"previousPage"_s, u"◀"_s, u"Předchozí stránka"_s,
              [this] { view->goToPage(std::max(0, view->currentPage() - 1)); });
    pageNumber = new QLineEdit(nav);
    pageNumber->setObjectName(u"pageNumber"_s);
    pageNumber->setFixedWidth(56);
    pageNumber->setAlignment(Qt::AlignRight);
    pageNumber->setValidator(new QIntValidator(1, 1'000'000, pageNumber));
    QObject::connect(pageNumber, &QLineEdit::returnPressed, &window,
                     [this] { view->goToPage(pageNumber->text().toInt() - 1); view->setFocus(); });
    navRow->addWidget(pageNumber);
    pageTotal = new QLabel(nav);
    pageTotal->setObjectName(u"pageTotal"_s);
    navRow->addWidget(pageTotal);
    navButton(u"nextPage"_s, u"▶"_s, u"Další stránka"_s,
              [this] { view->goToPage(std::min(view->pageCount() - 1, view->currentPage() + 1)); });
    navButton(u"lastPage"_s, u"▶|"_s, u"Poslední stránka"_s, [this] { view->goToPage(view->pageCount() - 1); });
    QAction* navAction = toolBar->addWidget(nav);
    navAction->setObjectName(u"navigatorAction"_s);
    navAction->setVisible(navigator);

    add(QuickExportButton, u"quickExport"_s, u"&Rychlý export"_s, {}, [this] { quickExport(); });
}

void PreviewWindow::Impl::buildFindBar()
{
    findBar = new QWidget(&window);
    findBar->setObjectName(u"findBar"_s);
    auto* row = new QHBoxLayout(findBar);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(new QLabel(u"Hledat:"_s, findBar));
    findText = new QLineEdit(findBar);
    findText->setObjectName(u"findText"_s);
    findText->setClearButtonEnabled(true);
    row->addWidget(findText, 1);
    auto* previous = new QPushButton(u"&Předchozí"_s, findBar);
    previous->setObjectName(u"findPrevious"_s);
    auto* next = new QPushButton(u"&Další"_s, findBar);
    next->setObjectName(u"findNext"_s);
    findStatus = new QLabel(findBar);
    findStatus->setObjectName(u"findStatus"_s);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(findStatus);
    QObject::connect(findText, &QLineEdit::returnPressed, &window, [this] { findNext(true); });
    QObject::connect(findText, &QLineEdit::textChanged, &window, [this] { findPage = -1; findIndex = -1; });
    QObject::connect(next, &QPushButton::clicked, &window, [this] { findNext(true); });
    QObject::connect(previous, &QPushButton::clicked, &window, [this] { findNext(false); });
    auto* f3 = new QShortcut(QKeySequence::FindNext, &window);
    QObject::connect(f3, &QShortcut::activated, &window, [this] { findNext(true); });
    auto* shiftF3 = new QShortcut(QKeySequence::FindPrevious, &window);
    QObject::connect(shiftF3, &QShortcut::activated, &window, [this] { findNext(false); });
    findBar->hide();
}

void PreviewWindow::Impl::buildSidePanes()
{
    splitter = new QSplitter(Qt::Horizontal, &window);
    outline = new QTreeWidget(splitter);
    outline->setObjectName(u"outlinePane"_s);
    outline->setHeaderHidden(true);
    QObject::connect(outline, &QTreeWidget::itemClicked, &window, [this](QTreeWidgetItem* item) {
        view->goToPage(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toDouble());
    });
    thumbnailModel = new ThumbnailModel(&window);
    thumbnails = new QListView(splitter);
    thumbnails->setObjectName(u"thumbnailPane"_s);
    thumbnails->setModel(thumbnailModel);
    thumbnails->setViewMode(QListView::IconMode);
    thumbnails->setFlow(QListView::TopToBottom);
    thumbnails->setWrapping(false);
    thumbnails->setUniformItemSizes(true);
    thumbnails->setIconSize(QSize(ThumbnailModel::thumbnailWidth, ThumbnailModel::thumbnailWidth * 3 / 2));
    thumbnails->setMovement(QListView::Static);
    QObject::connect(thumbnails, &QListView::clicked, &window,
                     [this](const QModelIndex& index) { view->goToPage(index.row()); });
    splitter->addWidget(view);
    splitter->setStretchFactor(2, 1);
    outline->setVisible(false);
    thumbnails->setVisible(false);
    outlineAction->setChecked(settings.outlineVisible);
    toggleOutline(settings.outlineVisible);
    thumbnailsAction->setChecked(settings.thumbnailsVisible);
    toggleThumbnails(settings.thumbnailsVisible);
}

void PreviewWindow::Impl::buildProgress()
{
    progressRow = new QWidget(&window);
    progressRow->setObjectName(u"progressRow"_s);
    auto* row = new QHBoxLayout(progressRow);
    row->setContentsMargins(6, 3, 6, 3);
    progressLabel = new QLabel(progressRow);
    progressLabel->setObjectName(u"progressLabel"_s);
    progressBar = new QProgressBar(progressRow);
    progressBar->setObjectName(u"progressBar"_s);
    progressBar->setRange(0, 0);
    progressBar->setMaximumWidth(240);
    cancelButton = new QPushButton(u"Zrušit"_s, progressRow);
    cancelButton->setObjectName(u"cancelPreparation"_s);
    QObject::connect(cancelButton, &QPushButton::clicked, &window, [this] {
        if (preparation)
            preparation->cancel();
    });
    row->addWidget(progressLabel, 1);
    row->addWidget(progressBar);
    row->addWidget(cancelButton);
    progressRow->hide();
}

void PreviewWindow::Impl::preparationStarted()
{
    preparing = true;
    progressLabel->setText(u"Připravuji sestavu…"_s);
    progressRow->show();
}

void PreviewWindow::Impl::showReport(std::shared_ptr<page::PreparedReport> prepared)
{
    report = std::move(prepared);
    view->setReport(report);
    thumbnailModel->setReport(report);
    findPage = findIndex = -1;
    // The fill writes the outline as it goes: read it once the fill has ended.
    if (!preparing)
        fillOutline();
    updateNavigator();
}

void PreviewWindow::Impl::pagesArrived()
{
    if (!report)
        return;
    view->pagesChanged();
    thumbnailModel->pagesChanged();
    progressLabel->setText(u"Připravuji sestavu… hotových stránek: %1"_s.arg(report->pages().count()));
    updateNavigator();
}

void PreviewWindow::Impl::preparationEnded(bool, bool cancelled)
{
    preparing = false;
    progressRow->hide();
    view->pagesChanged();
    thumbnailModel->pagesChanged();
    fillOutline();
    updateNavigator();
    // Cancelled before anything was ready: there is nothing to look at.
    if (cancelled && (!report || report->pages().count() == 0))
        window.reject();
}

void PreviewWindow::Impl::updateNavigator()
{
    const int count = view->pageCount();
    pageNumber->setText(count ? QString::number(view->currentPage() + 1) : QString());
    pageTotal->setText(preparing ? u"/ %1…"_s.arg(count) : u"/ %1"_s.arg(count));
}

} // namespace sestava::preview
