/*
 * Builds the preview window and keeps its parts in step with the report on show. The constructor
 * creates the widgets and connects them to the commands of Impl. attach() starts a preparation
 * whose signals lead through pagesArrived() to preparationEnded(), while showReport() hands the
 * report to the page view and the thumbnails. `preparing` tells whether pages are still coming,
 * which holds back the outline and marks the page total; `unfinished` holds the reason shown in
 * the warning bar. Page and zoom changes come back from the view as signals and refresh the
 * navigator.
 */
#include "preview/preview_window.h"

#include "preview/preview_window_impl.h"

#include "icons/icons.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QHBoxLayout>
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


// PreviewHost is abstract, so it can be held by reference only: the host must outlive the window.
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
    // Runs before buildToolBar(), which is why setDocument() tests editAction for null.
    d->setDocument(settings.title, settings.fileBaseName);
    resize(1000, 760);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The view has to exist before buildSidePanes() puts it into the splitter. The tool bar also
    // comes before the panes, because they set the checked state of the outline and thumbnail
    // actions.
    d->view = new PageView(this);
    d->view->setObjectName(u"pageView"_s);
    d->buildToolBar();
    d->buildFindBar();
    d->buildSidePanes();
    d->buildProgress();
    d->buildUnfinishedBar();

    layout->addWidget(d->toolBar);
    layout->addWidget(d->findBar);
    layout->addWidget(d->unfinishedBar);
    layout->addWidget(d->splitter, 1);
    layout->addWidget(d->progressRow);

    // The initial zoom is set before zoomChanged is connected, so the zoom box is filled by the
    // explicit call further down.
    d->view->setZoom(settings.zoom);
    connect(d->view, &PageView::currentPageChanged, this, [this] { d->updateNavigator(); });
    connect(d->view, &PageView::zoomChanged, this, [this] { d->updateZoomBox(); });
    connect(d->view, &PageView::pagePicked, this, [this](int p, QPointF mm) { d->editAt(p, mm); });
    connect(d->splitter, &QSplitter::splitterMoved, this, [this] { d->rememberPaneWidths(); });
    d->setUnfinished(settings.unfinished);
    d->updateNavigator();
    d->updateZoomBox();
    d->view->setFocus();
}

PreviewWindow::~PreviewWindow() = default;

std::shared_ptr<page::PreparedReport> PreviewWindow::preparedReport() const { return d->report; }
int PreviewWindow::currentPage() const { return d->view->currentPage(); }
double PreviewWindow::zoom() const { return d->view->zoom(); }
QString PreviewWindow::unfinishedReason() const { return d->unfinished; }

// Esc and the window's close button both arrive here through QDialog, so either one asks about
// unsaved edits. preparationEnded() calls QDialog::reject() directly to go past the question.
void PreviewWindow::reject()
{
    if (d->confirmClose())
        QDialog::reject();
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    d->fitToolBar();
    QDialog::resizeEvent(event);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the find bar or leaves full screen first; only then does it close the preview.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The bar has to hold the focus: then toggleFind() closes it, whereas from elsewhere it
        // would move the focus into the bar. With the focus on the pages, Esc goes on to the full
        // screen test.
        if (d->findBar->isVisible() && d->findBar->isAncestorOf(focusWidget())) {
            d->toggleFind();
            return;
        }
        if (isFullScreen()) {
            // Unchecking the action keeps the menu's tick and the window state together; its
            // toggled signal runs toggleFullScreen().
            d->fullScreenAction->setChecked(false);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// buildFindBar() installs this filter on the find field. Returning true ends the key's journey
// there, so Enter presses no button of the dialog and Esc does not reach keyPressEvent().
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Keys of the find field: Enter finds on, Shift+Enter back, Esc closes the find bar.
    if (watched == d->findText && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The argument means forward, so Shift turns it to false.
            d->findNext(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            d->toggleFind();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The preparation is not owned, and it must stay alive as long as the window may use it. The work
// is kept because pageSetup() runs it again. Each call adds its own connections, so attaching the
// same preparation twice would handle each of its signals twice.
void PreviewWindow::attach(ReportPreparation& preparation, ReportPreparation::Work work)
{
    d->preparation = &preparation;
    d->work = std::move(work);
    // Connected before start(), so that neither the first pages nor an early end goes unheard.
    connect(&preparation, &ReportPreparation::pagesAdded, this, [this] { d->pagesArrived(); });
    connect(&preparation, &ReportPreparation::finished, this,
            [this](bool ok, bool cancelled) { d->preparationEnded(ok, cancelled); });
    // Sets `preparing` before showReport() looks at it; otherwise the outline would be read while
    // the fill writes it.
    d->preparationStarted();
    preparation.start(d->work);
    d->showReport(preparation.preparedReport());
}

// Shows a ready report without starting anything. When no preparation is running, showReport()
// fills the outline at once.
void PreviewWindow::showPrepared(std::shared_ptr<page::PreparedReport> report)
{
    d->showReport(std::move(report));
}

// Adds the buttons from left to right and keeps the actions that other methods change later.
// Buttons left out of the settings are hidden, not skipped, so pointers such as outlineAction and
// editAction are valid whatever the settings say.
void PreviewWindow::Impl::buildToolBar()
{
    toolBar = new QToolBar(&window);
    toolBar->setObjectName(u"previewToolBar"_s);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // `button` is one bit of settings.buttons and decides whether the action is visible. `name`
    // serves as both the icon's name and the object name.
    auto add = [&](int button, const QString& name, const QString& text, const QKeySequence& key,
                   auto handler) -> QAction* {
        auto* action = new QAction(icons::icon(name), text, &window);
        action->setObjectName(name);
        if (!key.isEmpty()) {
            action->setShortcut(key);
            // The ampersand marks the access key and has no place in a tooltip: "&Tisk" with
            // Ctrl+P reads "Tisk (Ctrl+P)".
            action->setToolTip(u"%1 (%2)"_s.arg(QString(text).remove(u'&'), key.toString(QKeySequence::NativeText)));
        }
        QObject::connect(action, &QAction::triggered, &window, handler);
        // Adding the action to the window too lets its shortcut work wherever the focus is in the
        // window.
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
        // The tool bar makes the button when the action is added, so this can be called only after
        // add().
        if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action)))
            button->setPopupMode(mode);
    };

    // The formats in the host's order: the export menu and quick export's.
    const std::vector<ExportFormat> formats = host.exportFormats();
    const auto formatMenu = [this, &formats](const QString& name, auto run) {
        auto* menu = new QMenu(&window);
        menu->setObjectName(name + u"Menu"_s);
        for (const ExportFormat& format : formats) {
            QAction* item = menu->addAction(format.icon, format.caption);
            item->setObjectName(name + u'_' + format.id);
            // The id and the handler are copied into the lambda, because `format` and the list
            // itself are gone by the time an item is clicked.
            QObject::connect(item, &QAction::triggered, &window, [run, id = format.id] { run(id); });
        }
        return menu;
    };
    // The handler is empty because with InstantPopup a click opens the menu instead of triggering
    // the action.
    QAction* exportAction = add(ExportButton, u"export"_s, u"&Export"_s, {}, [] {});
    exportMenu = formatMenu(u"export"_s, [this](const QString& id) { exportAs(id); });
    exportAction->setMenu(exportMenu);
    menuButton(exportAction, QToolButton::InstantPopup);

    QAction* zoomAction = add(ZoomButton, u"zoom"_s, u"&Lupa"_s, {}, [this] { askZoom(); });
    auto* zoomMenu = new QMenu(&window);
    zoomMenu->setObjectName(u"zoomMenu"_s);
    const auto zoomItem = [this, zoomMenu](const QString& icon, const QString& text, auto handler) {
        QObject::connect(zoomMenu->addAction(icons::icon(icon), text), &QAction::triggered, &window, handler);
    };
    zoomItem(u"zoom-original"_s, u"100 %"_s, [this] { view->setZoom(1.0); });
    zoomItem(u"zoom-fit-width"_s, u"Šířka stránky"_s, [this] { view->setFitMode(PageView::FitMode::PageWidth); });
    zoomItem(u"zoom-fit-best"_s, u"Celá stránka"_s, [this] { view->setFitMode(PageView::FitMode::WholePage); });
    zoomItem(u"view-pages-facing"_s, u"Dvě stránky"_s, [this] { view->setFitMode(PageView::FitMode::TwoPages); });
    zoomItem(u"zoom"_s, u"Jiné zvětšení…"_s, [this] { askZoom(); });
    zoomAction->setMenu(zoomMenu);
    menuButton(zoomAction, QToolButton::MenuButtonPopup);
    QObject::connect(zoomMenu, &QMenu::triggered, &window, [this] { updateZoomBox(); });


    add(FindButton, u"find"_s, u"&Hledat"_s, QKeySequence::Find, [this] { toggleFind(); });
    outlineAction = add(OutlineButton, u"outline"_s, u"&Osnova"_s, {}, [this](bool on) { toggleOutline(on); });
    outlineAction->setCheckable(true);
    pageSetupAction = add(PageSetupButton, u"pageSetup"_s, u"&Vzhled stránky"_s, {}, [this] { pageSetup(); });

    QAction* toolsAction = add(ToolsButton, u"tools"_s, u"&Nástroje"_s, {}, [] {});
    auto* toolsMenu = new QMenu(&window);
    toolsMenu->setObjectName(u"toolsMenu"_s);
    thumbnailsAction = toolsMenu->addAction(icons::icon(u"thumbnails"_s), u"&Náhledy stránek"_s);
    thumbnailsAction->setObjectName(u"thumbnails"_s);
    thumbnailsAction->setCheckable(true);
    QObject::connect(thumbnailsAction, &QAction::toggled, &window, [this](bool on) { toggleThumbnails(on); });
    fullScreenAction = toolsMenu->addAction(icons::icon(u"fullScreen"_s), u"&Celá obrazovka"_s);
    fullScreenAction->setObjectName(u"fullScreen"_s);
    fullScreenAction->setCheckable(true);
    // F11 everywhere, and the platform's own key where it has another one.
    QList<QKeySequence> fullScreenKeys{QKeySequence(Qt::Key_F11)};
    // Where the platform's standard key is F11 as well, the test keeps it from being listed twice.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::FullScreen))
        if (!fullScreenKeys.contains(key))
            fullScreenKeys.append(key);
    fullScreenAction->setShortcuts(fullScreenKeys);
    window.addAction(fullScreenAction);
    // toggled rather than triggered, since keyPressEvent() leaves full screen by unchecking the
    // action, and setChecked() does not emit triggered.
    QObject::connect(fullScreenAction, &QAction::toggled, &window, [this](bool on) { toggleFullScreen(on); });
    toolsAction->setMenu(toolsMenu);
    menuButton(toolsAction, QToolButton::InstantPopup);

    editAction = add(EditButton, u"edit"_s, u"Úpr&avy"_s, {}, [this](bool on) { toggleEdit(on); });
    editAction->setCheckable(true);

    // The navigator: first, previous, "n / N", next, last and the zoom, kept together at
    // its own width (the toolbar would spread a growing widget's spare room
    // between its parts).
    const bool navigator = settings.buttons & NavigatorButton;
    auto* nav = new QWidget(toolBar);
    nav->setObjectName(u"navigator"_s);
    nav->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* navRow = new QHBoxLayout(nav);
    navRow->setContentsMargins(6, 0, 6, 0);
    navRow->setSpacing(2);
    auto navButton = [&](const QString& name, const QString& tip, auto handler) {
        auto* b = new QToolButton(nav);
        b->setObjectName(name);
        b->setIcon(icons::icon(name));
        b->setText(tip);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        QObject::connect(b, &QToolButton::clicked, &window, handler);
        navRow->addWidget(b);
    };
    navButton(u"firstPage"_s, u"První stránka"_s, [this] { view->goToPage(0); });
    // The lower bound keeps the button on page 0 when the first page is already shown.
    navButton(u"previousPage"_s, u"Předchozí stránka"_s,
              [this] { view->goToPage(std::max(0, view->currentPage() - 1)); });
    pageNumber = new QLineEdit(nav);
    pageNumber->setObjectName(u"pageNumber"_s);
    pageNumber->setFixedWidth(56);
    pageNumber->setAlignment(Qt::AlignRight);
    // The upper limit is not tied to the page count, which grows while the report is prepared.
    // returnPressed comes only for input the validator accepts, so an empty field or "0" does not
    // get to goToPage(). The field counts from 1 and the view from 0: "5" goes to index 4.
    pageNumber->setValidator(new QIntValidator(1, 1'000'000, pageNumber));
    QObject::connect(pageNumber, &QLineEdit::returnPressed, &window,
                     [this] { view->goToPage(pageNumber->text().toInt() - 1); view->setFocus(); });
    navRow->addWidget(pageNumber);
    pageTotal = new QLabel(nav);
    pageTotal->setObjectName(u"pageTotal"_s);
    navRow->addWidget(pageTotal);
    navButton(u"nextPage"_s, u"Další stránka"_s,
              [this] { view->goToPage(std::min(view->pageCount() - 1, view->currentPage() + 1)); });
    navButton(u"lastPage"_s, u"Poslední stránka"_s, [this] { view->goToPage(view->pageCount() - 1); });
    // The current zoom, as a percentage or the fit mode's name; typing a number sets it.
    zoomBox = new QComboBox(nav);
    zoomBox->setObjectName(u"zoomBox"_s);
    zoomBox->setEditable(true);
    // A typed value such as "130 %" sets the zoom but does not join the list.
    zoomBox->setInsertPolicy(QComboBox::NoInsert);
    zoomBox->setToolTip(u"Zvětšení"_s);
    // The percentages carry no item data, while the fit modes below carry their FitMode number.
    // zoomEdited() and updateZoomBox() tell the two kinds apart by that.
    for (int percent : {50, 75, 100, 125, 150, 200, 400})
        zoomBox->addItem(u"%1 %"_s.arg(percent));
    zoomBox->addItem(u"Šířka stránky"_s, int(PageView::FitMode::PageWidth));
    zoomBox->addItem(u"Celá stránka"_s, int(PageView::FitMode::WholePage));
    zoomBox->addItem(u"Dvě stránky"_s, int(PageView::FitMode::TwoPages));
    zoomBox->setMinimumContentsLength(9);
    zoomBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QObject::connect(zoomBox, &QComboBox::activated, &window, [this] { zoomEdited(); });
    QObject::connect(zoomBox->lineEdit(), &QLineEdit::returnPressed, &window, [this] { zoomEdited(); });
    navRow->addSpacing(8);
    navRow->addWidget(zoomBox);
    // The box lies inside the navigator, so it is seen only when both the zoom and the navigator
    // bits are set.
    zoomBox->setVisible(settings.buttons & ZoomButton);
    QAction* navAction = toolBar->addWidget(nav);
    navAction->setObjectName(u"navigatorAction"_s);
    // A widget in a tool bar is shown or hidden through its action; hiding `nav` itself would not
    // do it.
    navAction->setVisible(navigator);

    // Quick export: the button writes the first format with its last used
    // settings, its menu any other one.
    const QString firstFormat = formats.empty() ? QString() : formats.front().id;
    QAction* quickAction = add(QuickExportButton, u"quickExport"_s, u"&Rychlý export"_s, {},
                               [this, firstFormat] { quickExport(firstFormat); });
    quickAction->setEnabled(!formats.empty());
    // With a single format the menu would just repeat what the button does.
    if (formats.size() > 1) {
        quickAction->setMenu(formatMenu(u"quickExport"_s, [this](const QString& id) { quickExport(id); }));
        menuButton(quickAction, QToolButton::MenuButtonPopup);
    }
    // Measured after the last button is in and while the texts are still shown, so it is the width
    // the full bar needs. Buttons added after this line would not be counted.
    toolBarTextWidth = toolBar->sizeHint().width();
}

// Called on each resize of the window. It compares with the stored width and not with the current
// size hint: that one shrinks once the texts are gone, and the bar would flip back to texts it has
// no room for.
void PreviewWindow::Impl::fitToolBar()
{
    // A narrow window shows the icons alone (their tooltips name them) rather than hide buttons.
    toolBar->setToolButtonStyle(window.width() >= toolBarTextWidth ? Qt::ToolButtonTextBesideIcon
                                                                   : Qt::ToolButtonIconOnly);
}

void PreviewWindow::Impl::buildFindBar()
{
    findBar = new QWidget(&window);
    findBar->setObjectName(u"findBar"_s);
    auto* row = new QHBoxLayout(findBar);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(new QLabel(u"Hledat:"_s, findBar));
    // The field and the buttons keep their places; the status takes the rest of the row.
    findText = new QLineEdit(findBar);
    findText->setObjectName(u"findText"_s);
    findText->setClearButtonEnabled(true);
    findText->setFixedWidth(280);
    // The window sees the field's keys first, which is how eventFilter() handles Enter,
    // Shift+Enter and Esc.
    findText->installEventFilter(&window);
    row->addWidget(findText);
    // Not the dialog's default buttons: Enter belongs to the field.
    auto findButton = [this](const QString& name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(icons::icon(name), text, findBar);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    auto* previous = findButton(u"findPrevious"_s, u"&Předchozí"_s, u"Předchozí výskyt (Shift+Enter, Shift+F3)"_s);
    auto* next = findButton(u"findNext"_s, u"&Další"_s, u"Další výskyt (Enter, F3)"_s);
    findStatus = new QLabel(findBar);
    findStatus->setObjectName(u"findStatus"_s);
    // With the Ignored policy a long message, such as one quoting a long search text, does not
    // force the window wider.
    findStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(findStatus, 1);
    QObject::connect(findText, &QLineEdit::textChanged, &window, [this] {
        // The old match index means nothing for a new text, so the next search starts from the
        // current page.
        findPage = -1;
        findIndex = -1;
        findStatus->clear();
    });
    QObject::connect(next, &QPushButton::clicked, &window, [this] { findNext(true); });
    QObject::connect(previous, &QPushButton::clicked, &window, [this] { findNext(false); });
    // The shortcuts belong to the window, so F3 searches on while the focus is in the pages. With
    // an empty field findNext() returns at once.
    auto* f3 = new QShortcut(QKeySequence::FindNext, &window);
    QObject::connect(f3, &QShortcut::activated, &window, [this] { findNext(true); });
    auto* shiftF3 = new QShortcut(QKeySequence::FindPrevious, &window);
    QObject::connect(shiftF3, &QShortcut::activated, &window, [this] { findNext(false); });
    findBar->hide();
}

void PreviewWindow::Impl::buildSidePanes()
{
    // The order in which the widgets join the splitter gives their indexes: outline 0, thumbnails
    // 1, view 2. The stretch factor below uses that 2, so the page view takes the room gained when
    // the window grows.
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
    // Multiplying before dividing matters with integers: a width of 100 gives 100 by 150, while 3
    // / 2 on its own would be 1.
    thumbnails->setIconSize(QSize(ThumbnailModel::thumbnailWidth, ThumbnailModel::thumbnailWidth * 3 / 2));
    thumbnails->setSpacing(4);
    thumbnails->setMovement(QListView::Static);
    // The model has one row per page in page order, so the row number serves as the page index.
    QObject::connect(thumbnails, &QListView::clicked, &window,
                     [this](const QModelIndex& index) { view->goToPage(index.row()); });
    // The view was created as a child of the window; this makes it a child of the splitter.
    splitter->addWidget(view);
    splitter->setStretchFactor(2, 1);
    outline->setVisible(false);
    thumbnails->setVisible(false);
    outlineAction->setChecked(settings.outlineVisible);
    // setChecked() does not emit triggered, the signal the outline action is connected to, so the
    // pane has to be switched by hand.
    toggleOutline(settings.outlineVisible);
    thumbnailsAction->setChecked(settings.thumbnailsVisible);
    // The thumbnail action is connected through toggled, so checking it has already opened the
    // pane. This call repeats that with the same result.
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
    // An empty range makes the bar a busy indicator; the number of pages is not known until the
    // fill ends.
    progressBar->setRange(0, 0);
    progressBar->setMaximumWidth(240);
    cancelButton = new QPushButton(u"Zrušit"_s, progressRow);
    cancelButton->setObjectName(u"cancelPreparation"_s);
    // This just asks the preparation to stop. The row stays until preparationEnded() hides it and
    // decides what happens to the pages that are ready.
    QObject::connect(cancelButton, &QPushButton::clicked, &window, [this] {
        if (preparation)
            preparation->cancel();
    });
    row->addWidget(progressLabel, 1);
    row->addWidget(progressBar);
    row->addWidget(cancelButton);
    progressRow->hide();
}

void PreviewWindow::Impl::buildUnfinishedBar()
{
    unfinishedBar = new QLabel(&window);
    unfinishedBar->setObjectName(u"unfinishedBar"_s);
    // The reason can be a whole error text from preparationEnded(), so it wraps instead of
    // widening the window.
    unfinishedBar->setWordWrap(true);
    unfinishedBar->setMargin(6);
    unfinishedBar->setStyleSheet(u"QLabel { background: #fff3c4; color: #5c4400; border-bottom: 1px solid #e0c060; "
                                 "font-weight: bold; }"_s);
    unfinishedBar->hide();
}

// `name` goes into the window title and names the print job, while `baseName` is what the exports
// propose as a file name. Setting the title anew drops the editing suffix, so it is added again
// while edit mode is on.
void PreviewWindow::Impl::setDocument(const QString& name, const QString& baseName)
{
    title = name;
    fileBaseName = baseName;
    window.setWindowTitle(title.isEmpty() ? u"Náhled sestavy"_s : u"Náhled – %1"_s.arg(title));
    if (editAction && editAction->isChecked())
        window.setWindowTitle(window.windowTitle() + u" – úpravy"_s);
}

// An empty reason stands for a complete report and hides the bar. The stored text is also what
// confirmUnfinished() quotes before printing or exporting.
void PreviewWindow::Impl::setUnfinished(const QString& reason)
{
    unfinished = reason;
    unfinishedBar->setText(reason);
    unfinishedBar->setVisible(!reason.isEmpty());
}

void PreviewWindow::Impl::preparationStarted()
{
    preparing = true;
    // Goes back to the reason given in the settings, so that a message about the previous run
    // being cancelled or failing does not stay over the new pages.
    setUnfinished(settings.unfinished);
    progressLabel->setText(u"Připravuji sestavu…"_s);
    progressRow->show();
}

// The common last step of attach(), showPrepared(), openReport() and pageSetup(). Callers must
// have set `preparing` by then, since it decides here whether the outline is filled and how the
// page total is written.
void PreviewWindow::Impl::showReport(std::shared_ptr<page::PreparedReport> prepared)
{
    report = std::move(prepared);
    view->setReport(report);
    thumbnailModel->setReport(report);
    // The last match belongs to the previous report, so the search position is dropped with it.
    findPage = findIndex = -1;
    // The fill writes the outline as it goes: read it once the fill has ended.
    if (!preparing)
        fillOutline();
    updateNavigator();
}

// The same report object grows during the fill, so the view and the thumbnails are told to look at
// it again rather than given a new one.
void PreviewWindow::Impl::pagesArrived()
{
    if (!report)
        return;
    view->pagesChanged();
    thumbnailModel->pagesChanged();
    progressLabel->setText(u"Připravuji sestavu… hotových stránek: %1"_s.arg(report->pages().count()));
    updateNavigator();
}

// A run cancelled before its first page closes the window, and one cancelled later keeps its pages
// and says how far it got. A run that failed or logged errors names the first of them. After a
// good end the bar keeps what preparationStarted() put there.
void PreviewWindow::Impl::preparationEnded(bool ok, bool cancelled)
{
    // A page setup stopped this run to start another: the next one counts.
    if (restarting)
        return;
    preparing = false;
    progressRow->hide();
    view->pagesChanged();
    thumbnailModel->pagesChanged();
    // showReport() left the outline empty while the fill was running, so it is read here.
    fillOutline();
    updateNavigator();
    const int pages = report ? report->pages().count() : 0;
    // Cancelled before anything was ready: there is nothing to look at.
    if (cancelled && pages == 0) {
        // The qualified call goes past PreviewWindow::reject() and its question about edits.
        window.QDialog::reject();
        return;
    }
    if (cancelled) {
        // Pages are filled in order from the first, so the count is also the number of the last
        // one ready: 12 pages give "na straně 12".
        setUnfinished(u"Příprava byla přerušena na straně %1. Sestava není úplná."_s.arg(pages));
        return;
    }
    // The diagnostics are asked even after a run that ended well, because it can have logged
    // errors on the way.
    if (!ok || preparation->diagnostics().hasErrors()) {
        QString first;
        for (const Diagnostic& d : preparation->diagnostics().items())
            if (d.severity == Severity::Error) {
                first = d.toString();
                break;
            }
        // A run can fail without logging an error; then the general sentence stands alone.
        setUnfinished(first.isEmpty() ? u"Sestava obsahuje chyby a není úplná."_s
                                      : u"Sestava obsahuje chyby a není úplná: %1"_s.arg(first));
    }
}

void PreviewWindow::Impl::updateNavigator()
{
    const int count = view->pageCount();
    pageNumber->setText(count ? QString::number(view->currentPage() + 1) : QString());
    // The ellipsis shows that the total is still growing: on the second of 3 pages the navigator
    // reads "2" and "/ 3…" during the fill, then "/ 3".
    pageTotal->setText(preparing ? u"/ %1…"_s.arg(count) : u"/ %1"_s.arg(count));
}

void PreviewWindow::Impl::updateZoomBox()
{
    const auto fit = view->fitMode();
    // Finds the list entry whose data is the current fit mode and shows its name. Without a fit
    // mode the box shows the rounded percentage: a zoom of 1.254 reads "125 %".
    const int modeItem = fit == PageView::FitMode::None ? -1 : zoomBox->findData(int(fit));
    zoomBox->setEditText(modeItem >= 0 ? zoomBox->itemText(modeItem) : u"%1 %"_s.arg(qRound(view->zoom() * 100)));
}

// Works from the text alone, whether it was picked or typed. Text equal to an entry with data sets
// that fit mode; the rest, including picked percentages, is read as a number.
void PreviewWindow::Impl::zoomEdited()
{
    const QString text = zoomBox->currentText().trimmed();
    const int item = zoomBox->findText(text);
    if (item >= 0 && zoomBox->itemData(item).isValid()) {
        view->setFitMode(PageView::FitMode(zoomBox->itemData(item).toInt()));
    } else {
        bool ok = false;
        // The Czech locale takes a decimal comma: "125,5 %" loses its sign, reads as 125.5 and
        // sets the zoom to 1.255.
        const double percent = QLocale(QLocale::Czech).toDouble(QString(text).remove(u'%').trimmed(), &ok);
        if (ok && percent > 0)
            view->setZoom(percent / 100.0);
    }
    // Text that is no number, or is not above zero, leaves the zoom alone, and this puts the
    // current value back into the box.
    updateZoomBox();
    // Gives the keyboard back to the pages, so that the next keys do not go into the box.
    view->setFocus();
}

} // namespace sestava::preview
