/*
 * Runs the main window in which a report template is edited, from opening to saving and closing.
 * Panels, page views and commands share one DesignerDocument, whose signals bring title, tabs,
 * script and enabled commands up to date. Opening, starting anew and closing first pass
 * confirmDiscard; the first two then replace the report's content in place and rebuild the tabs.
 * m_recoveryKey names the recovery copy and follows the file name, so a copy is removed under the
 * old key before the key changes. m_checked and the check list are filled together, row for row.
 */
#include "designer/window/designer_window.h"

#include "designer/data/data_tree.h"
#include "designer/data/field_catalog.h"
#include "designer/data/query_editor.h"
#include "designer/inspector/property_inspector.h"
#include "designer/inspector/report_tree.h"
#include "io/template_cipher.h"
#include "model/data_items.h"

#include "designer/canvas/page_scene.h"
#include "designer/canvas/page_view.h"
#include "designer/document/designer_document.h"
#include "designer/file/template_file.h"
#include "designer/window/designer_icons.h"
#include "io/report_loader.h"
#include "io/report_writer.h"
#include "model/band.h"
#include "model/dialog_page.h"
#include "model/kind_registry.h"
#include "model/report.h"
#include "model/report_object.h"
#include "model/report_page.h"
#include "objects/template_kinds.h"

#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QInputDialog>
#include <QLineEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace sestava::designer {
namespace {
// Merge key sent with each change typed in the script tab, so that keystrokes can join into one
// undo step.
constexpr int scriptMerge = 201;
}

// The order in the body matters: buildActions fills the list that updateActions reads, and
// rebuildTabs creates the script box and the page views before the document's signals are
// connected to handlers that use them.
DesignerWindow::DesignerWindow(Report& report, DesignerSettings settings, DesignerHooks hooks, QWidget* parent)
    : QMainWindow(parent)
    , m_settings(std::move(settings))
    , m_hooks(std::move(hooks))
    , m_document(new DesignerDocument(report, this))
    , m_recovery(m_settings.recoveryFolder)
    , m_recoveryKey(report.fileName())
    , m_tabs(new QTabWidget(this))
    , m_checkList(new QListWidget(this))
    , m_autosave(new QTimer(this))
{
    setObjectName(u"designer"_s);
    resize(1100, 780);
    m_tabs->setObjectName(u"pageTabs"_s);
    m_tabs->setDocumentMode(true);
    setCentralWidget(m_tabs);
    // The designer's own background: the settings' gradient behind the pages.
    QPalette colours = palette();
    // ObjectBoundingMode stretches 0 to 1 over the filled area, so the gradient runs from top to
    // bottom at whatever size the window has. A colour not set in the settings falls back to the
    // palette's window colour.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, m_settings.gradientStart.isValid() ? m_settings.gradientStart : colours.color(QPalette::Window));
    gradient.setColorAt(1, m_settings.gradientEnd.isValid() ? m_settings.gradientEnd : colours.color(QPalette::Window));
    colours.setBrush(QPalette::Window, gradient);
    setPalette(colours);
    setAutoFillBackground(true);

    auto* checkDock = new QDockWidget(u"Kontrola šablony"_s, this);
    checkDock->setObjectName(u"checkDock"_s);
    m_checkList->setObjectName(u"checkList"_s);
    checkDock->setWidget(m_checkList);
    addDockWidget(Qt::BottomDockWidgetArea, checkDock);
    // The row leads to the entry of m_checked with the same index.
    connect(m_checkList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { jumpToDiagnostic(m_checkList->row(item)); });

    addPanels();

    if (!m_settings.fontNote.isEmpty())
        statusBar()->addPermanentWidget(new QLabel(m_settings.fontNote, this));

    buildActions();
    rebuildTabs();
    updateTitle();
    connect(m_document, &DesignerDocument::modifiedChanged, this, &DesignerWindow::updateTitle);
    connect(m_document, &DesignerDocument::fileNameChanged, this, &DesignerWindow::updateTitle);
    connect(m_document, &DesignerDocument::selectionChanged, this, &DesignerWindow::updateActions);
    connect(m_document, &DesignerDocument::structureChanged, this, [this] {
        // A page added or taken away changes the tabs.
        int pages = 0;
        // Counts the page views alone, as the script and the dialogs have tabs too. While the
        // number agrees with the report, the views are kept, and with them their place and zoom.
        for (int i = 0; i < m_tabs->count(); ++i)
            pages += qobject_cast<PageView*>(m_tabs->widget(i)) != nullptr;
        if (pages != int(m_document->report().pages().size()))
            rebuildTabs();
    });
    connect(m_document, &DesignerDocument::itemChanged, this, [this](ReportItem* item) {
        // Text typed here is already equal when the document reports it, and refilling the box
        // would lose the cursor. A change from elsewhere is loaded with the signals blocked, or
        // textChanged would send it to the document as a new edit.
        if (item == &m_document->report() && m_script
            && m_script->toPlainText() != m_document->report().script) {
            const QSignalBlocker quiet(m_script);
            m_script->setPlainText(m_document->report().script);
        }
    });
    updateActions();

    // The default of 3 minutes becomes 180000 ms. A setting of 0 or less counts as 1, since a
    // timer with interval 0 would fire without pause.
    m_autosave->setInterval(std::max(1, m_settings.autosaveMinutes) * 60 * 1000);
    connect(m_autosave, &QTimer::timeout, this, [this] {
        if (m_document->isModified())
            writeRecoveryCopy();
    });
    m_autosave->start();
}

// The inspector, the report's tree and its data beside the pages; each
// works on the document, so every edit made there is undone like any other.
void DesignerWindow::addPanels()
{
    // saveState and restoreState know a dock by its object name, so each name must be unique and
    // stay the same between runs for a saved layout to fit.
    const auto dock = [this](const QString& title, const QString& name, QWidget* panel, Qt::DockWidgetArea area) {
        auto* holder = new QDockWidget(title, this);
        holder->setObjectName(name);
        holder->setWidget(panel);
        addDockWidget(area, holder);
        return holder;
    };
    auto* inspector = new PropertyInspector(*m_document, this);
    inspector->setObjectName(u"propertyInspector"_s);
    auto* fields = new FieldCatalog(this);
    // The inspector gets a function instead of the catalog itself: it passes a data set's name and
    // receives the fields. The data panel and the query editor use the same catalog.
    inspector->setFieldsOf([fields](const QString& dataSet) { return fields->fields(dataSet); });
    auto* tree = new ReportTree(*m_document, this);
    tree->setObjectName(u"reportTree"_s);
    auto* data = new DataTree(*m_document, *fields, this);
    data->setObjectName(u"dataTree"_s);
    data->setPasswordProvider(m_hooks.passwords);
    QDockWidget* structure = dock(u"Struktura sestavy"_s, u"reportTreeDock"_s, tree, Qt::LeftDockWidgetArea);
    // Both panels share the left side as tabs; raising the structure afterwards puts it in front
    // of the data.
    tabifyDockWidget(structure, dock(u"Data"_s, u"dataTreeDock"_s, data, Qt::LeftDockWidgetArea));
    structure->raise();
    dock(u"Vlastnosti"_s, u"inspectorDock"_s, inspector, Qt::RightDockWidgetArea);
    connect(data, &DataTree::editDataSet, this, [this, fields](DataSetItem* dataSet) {
        // Only a query has text to edit; the other data sets are edited in the inspector.
        if (auto* query = qobject_cast<SqlQueryDataSet*>(dataSet)) {
            // exec returns when the editor is closed, so the editor can live on the stack and work
            // on references to the document and the query.
            QueryEditor editor(*m_document, *query, *fields, m_hooks.passwords, this);
            editor.exec();
        }
    });
}

// Left to Qt, the children would be deleted in the order of the child list, where m_document was
// entered before m_tabs.
DesignerWindow::~DesignerWindow()
{
    // The pages' views follow the document: they go first.
    delete m_tabs;
}

// Null when the script or a dialog is on show, or when there are no tabs, so callers have to test
// the result.
PageView* DesignerWindow::currentPageView() const
{
    return qobject_cast<PageView*>(m_tabs->currentWidget());
}

// Throws all tabs away and builds them anew from the report: the script first, then the dialogs,
// then the report pages. The old views and the old script box are deleted here, so a pointer to
// one of them must not be kept across a call; m_script is set again at once.
void DesignerWindow::rebuildTabs()
{
    // Read before the tabs are removed, as each removal can change the current index.
    const int current = m_tabs->currentIndex();
    while (m_tabs->count() > 0) {
        QWidget* page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        // removeTab takes the widget out of the tabs but does not delete it.
        delete page;
    }
    Report& report = m_document->report();
    m_script = new QPlainTextEdit;
    m_script->setObjectName(u"scriptEdit"_s);
    m_script->setPlainText(report.script);
    QFont mono(u"Monospace"_s);
    mono.setStyleHint(QFont::TypeWriter);
    m_script->setFont(mono);
    // Connected after the text is filled in, so building the tab does not reach the document as an
    // edit.
    connect(m_script, &QPlainTextEdit::textChanged, this, [this] {
        m_document->setProperty(&m_document->report(), "script", m_script->toPlainText(), scriptMerge);
    });
    m_tabs->addTab(m_script, commandIcon(u"text-x-script"_s, u"JS"_s), u"Kód"_s);
    for (DialogPage* dialog : report.dialogPages()) {
        auto* controls = new QListWidget;
        for (const ReportItem* control : dialog->childItems<ReportItem>()) {
            // A kind missing from the registry leaves the control listed by its name alone.
            const ItemKind* kind = templateKinds().find(*control->metaObject());
            controls->addItem((kind ? kind->caption + u": "_s : QString()) + control->name());
        }
        m_tabs->addTab(controls, commandIcon(u"sestava-dialog"_s, u"D"_s), dialog->name());
    }
    for (ReportPage* page : report.pages()) {
        auto* view = new PageView(*m_document, new PageScene(*m_document, page), nullptr);
        // The scene is tied to its view, so deleting the tab deletes both.
        view->pageScene()->setParent(view);
        m_tabs->addTab(view, commandIcon(u"document-new"_s, u"S"_s), page->name());
    }
    // The first report page, where most work is.
    const int firstPage = m_tabs->count() - int(report.pages().size());
    // Keeps the tab that was open if its index still exists. From the script tab, or on the first
    // build where the index is -1, it goes to the first report page, and in a report without pages
    // to the script.
    m_tabs->setCurrentIndex(current >= 0 && current < m_tabs->count() && current != 0 ? current
                            : firstPage < m_tabs->count()                               ? firstPage
                                                                                        : 0);
}

void DesignerWindow::updateTitle()
{
    const QString file = m_document->fileName();
    // Qt shows the [*] as a star while the window is marked modified and hides it otherwise;
    // without it setWindowModified would have no place to show.
    setWindowTitle(u"Návrhář sestav – %1[*]"_s.arg(file.isEmpty() ? u"nová sestava"_s
                                                                  : QDir::toNativeSeparators(file)));
    setWindowModified(m_document->isModified());
}

void DesignerWindow::showError(const QString& text)
{
    QMessageBox::warning(this, u"Návrhář sestav"_s, text);
}

// Returns true when the template has been written, which confirmDiscard relies on. Cancelling the
// file dialog of a report without a name counts as not saved.
bool DesignerWindow::save()
{
    if (m_document->fileName().isEmpty()) {
        const QString path = QFileDialog::getSaveFileName(this, u"Uložit šablonu jako"_s, QString(),
                                                          u"sestavy (*.%1)"_s.arg(m_settings.templatesExt));
        return !path.isEmpty() && saveAs(path);
    }
    return saveAs(m_document->fileName());
}

bool DesignerWindow::saveAs(const QString& chosen)
{
    QString path = chosen;
    // With the default suffix, "faktura" becomes "faktura.sestava", while a name that already has
    // a suffix is kept. This comes first, so the tests and the writing below see the final path.
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + m_settings.templatesExt;
    // An encrypted template stays encrypted: saved under a password asked
    // now, never written out in the clear over its encrypted file.
    QString password;
    if (io::isEncryptedTemplateFile(path) && !askNewPassword(&password))
        return false;
    QString error;
    // On failure the method ends here, with the file name, the recovery copy and the modified
    // state as they were.
    if (!saveTemplate(m_document->report(), path, &error, password)) {
        showError(error);
        return false;
    }
    // Removed under the old key, before the key takes the new path; the other way round, the copy
    // of the old name would remain and be offered later.
    m_recovery.removeCopy(m_recoveryKey);
    m_document->setFileName(path);
    m_recoveryKey = path;
    m_document->markSaved();
    statusBar()->showMessage(u"Šablona uložena do %1"_s.arg(QDir::toNativeSeparators(path)), 5000);
    // Sent last, when the name and the saved state are already in place for the receivers.
    emit saved(path);
    return true;
}

// Asks twice and writes to the argument just when both entries are equal and not empty. Cancelling
// either dialog returns false without a message, the other refusals explain themselves, and saveAs
// then writes nothing.
bool DesignerWindow::askNewPassword(QString* password)
{
    bool ok = false;
    const QString first = QInputDialog::getText(this, u"Zašifrovaná šablona"_s,
                                                u"Šablona je zašifrovaná a uloží se opět zašifrovaně. Heslo:"_s,
                                                QLineEdit::Password, QString(), &ok);
    if (!ok)
        return false;
    const QString again = QInputDialog::getText(this, u"Zašifrovaná šablona"_s, u"Heslo znovu pro kontrolu:"_s,
                                                QLineEdit::Password, QString(), &ok);
    if (!ok)
        return false;
    if (first.isEmpty() || first != again) {
        showError(first.isEmpty() ? u"Heslo nesmí být prázdné; šablona nebyla uložena."_s
                                  : u"Hesla se neshodují; šablona nebyla uložena."_s);
        return false;
    }
    *password = first;
    return true;
}

void DesignerWindow::writeRecoveryCopy()
{
    // A recovery copy is plain text: an encrypted template gets none.
    if (io::isEncryptedTemplateFile(m_document->fileName()))
        return;
    m_recovery.writeCopy(m_recoveryKey, io::serializeReport(m_document->report()));
}

// Replaces the report's content with the recovery copy and returns false if there is none. The
// history is reset before the load, because its steps were recorded against the content about to
// be replaced.
bool DesignerWindow::restoreRecoveryCopy()
{
    if (!m_recovery.hasCopy(m_recoveryKey))
        return false;
    const QByteArray bytes = m_recovery.readCopy(m_recoveryKey);
    Report& report = m_document->report();
    const QString fileName = report.fileName();
    m_document->resetHistory();
    Diagnostics diagnostics;
    io::loadReportFromData(report, bytes, m_recovery.copyPath(m_recoveryKey), diagnostics);
    // The load was given the path of the copy; the template's own name is put back so that saving
    // goes to the template.
    report.setFileName(fileName);
    rebuildTabs();
    // What was restored is not in the author's file yet: it stays a change.
    m_document->undoStack()->resetClean();
    updateTitle();
    return true;
}

// Returns true when the caller may drop the present content: nothing was changed, the changes were
// saved, or the user chose to discard them. Cancelling returns false, and so does a save that
// failed or was cancelled, so the changes are not lost that way.
bool DesignerWindow::confirmDiscard()
{
    if (!m_document->isModified())
        return true;
    QMessageBox ask(QMessageBox::Question, u"Návrhář sestav"_s,
                    u"Šablona %1 obsahuje neuložené změny. Chcete je uložit?"_s.arg(
                        m_document->fileName().isEmpty() ? u"nová sestava"_s
                                                         : QFileInfo(m_document->fileName()).fileName()),
                    QMessageBox::NoButton, this);
    ask.setObjectName(u"unsavedChanges"_s);
    QPushButton* saveButton = ask.addButton(u"Uložit"_s, QMessageBox::AcceptRole);
    QPushButton* discardButton = ask.addButton(u"Zahodit"_s, QMessageBox::DestructiveRole);
    ask.addButton(u"Zrušit"_s, QMessageBox::RejectRole);
    ask.setDefaultButton(saveButton);
    ask.exec();
    if (ask.clickedButton() == saveButton)
        return save();
    return ask.clickedButton() == discardButton;
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    // A normal end: no recovery copy is left to offer.
    m_recovery.removeCopy(m_recoveryKey);
    // Stopped after the copy is removed, so that no later tick writes a new one for a closed
    // window.
    m_autosave->stop();
    event->accept();
    emit closed();
}

// Brings the window in line after the report's content was exchanged. The list and m_checked are
// cleared together, as old entries would point to objects of the previous report.
void DesignerWindow::replaceReport()
{
    rebuildTabs();
    m_checkList->clear();
    m_checked.clear();
    updateTitle();
}

void DesignerWindow::openTemplate()
{
    if (!confirmDiscard())
        return;
    const QString start = m_document->fileName().isEmpty() ? QString() : QFileInfo(m_document->fileName()).path();
    const QString path = QFileDialog::getOpenFileName(this, u"Otevřít šablonu"_s, start,
                                                      u"sestavy (*.%1)"_s.arg(m_settings.templatesExt));
    if (path.isEmpty())
        return;
    // Done after the file is chosen, so cancelling the dialog leaves the report, its history and
    // its recovery copy untouched.
    m_recovery.removeCopy(m_recoveryKey);
    m_document->resetHistory();
    Diagnostics diagnostics;
    io::loadFromFile(m_document->report(), path, diagnostics);
    m_recoveryKey = path;
    // Goes before listDiagnostics, because it empties the check list that the messages of the load
    // are then written to.
    replaceReport();
    listDiagnostics(diagnostics);
}

void DesignerWindow::newReport()
{
    if (!confirmDiscard())
        return;
    m_recovery.removeCopy(m_recoveryKey);
    m_document->resetHistory();
    Report& report = m_document->report();
    // applyNewReportDefaults adds a page without looking for others, so the report has to be
    // emptied first.
    report.clear();
    report.setFileName(QString());
    applyNewReportDefaults(report, m_settings.defaults);
    // A report without a file has the empty key until saveAs gives it a path.
    m_recoveryKey.clear();
    replaceReport();
}

void DesignerWindow::showPreview()
{
    if (m_hooks.preview)
        m_hooks.preview();
}

void DesignerWindow::runCheck()
{
    if (!m_hooks.check)
        return;
    listDiagnostics(m_hooks.check());
    // The line goes into the list alone while m_checked stays empty, so activating it fails the
    // range test in jumpToDiagnostic and does nothing.
    if (m_checked.empty())
        m_checkList->addItem(u"Šablona je v pořádku."_s);
}

void DesignerWindow::listDiagnostics(const Diagnostics& diagnostics)
{
    m_checkList->clear();
    // Kept in the order of the list, so that a row can serve as an index.
    m_checked = diagnostics.items();
    for (const Diagnostic& d : m_checked)
        m_checkList->addItem(d.toString());
}

void DesignerWindow::offerRecovery()
{
    if (!m_recovery.hasCopy(m_recoveryKey))
        return;
    QMessageBox ask(QMessageBox::Question, u"Návrhář sestav"_s,
                    u"Návrhář minule neskončil řádně a zůstala po něm záložní kopie šablony %1 s neuloženými "
                    u"změnami. Chcete ji obnovit? Soubor šablony se změní až uložením."_s.arg(
                        m_recoveryKey.isEmpty() ? u"nové sestavy"_s : QDir::toNativeSeparators(m_recoveryKey)),
                    QMessageBox::NoButton, this);
    ask.setObjectName(u"recoveryOffer"_s);
    QPushButton* restore = ask.addButton(u"Obnovit"_s, QMessageBox::AcceptRole);
    ask.addButton(u"Zahodit kopii"_s, QMessageBox::RejectRole);
    ask.setDefaultButton(restore);
    ask.exec();
    // Closing the dialog by other means counts as a refusal, and the copy is deleted. After a
    // restore the copy stays until the template is saved, replaced or closed, as the restored
    // changes are not in its file yet.
    if (ask.clickedButton() == restore)
        restoreRecoveryCopy();
    else
        m_recovery.removeCopy(m_recoveryKey);
}

void DesignerWindow::jumpToDiagnostic(int row)
{
    if (row < 0 || row >= int(m_checked.size()) || m_checked[row].object.isEmpty())
        return;
    // A diagnostic holds the object's name and not a pointer, so it can outlive the object. If the
    // object was deleted or renamed since the check, nothing is found and nothing happens.
    auto* item = m_document->report().findChild<ReportItem*>(m_checked[row].object);
    if (!item)
        return;
    // Shows the page whose scene has the item. An item found on no page, such as a dialog's
    // control, is still selected below, with the tab unchanged.
    for (int i = 0; i < m_tabs->count(); ++i)
        if (auto* view = qobject_cast<PageView*>(m_tabs->widget(i)); view && view->pageScene()->itemFor(item)) {
            m_tabs->setCurrentIndex(i);
            view->ensureVisible(view->pageScene()->itemFor(item));
        }
    m_document->setSelection({item});
}

// Goes through the selection in order and takes the first item that is a band or lies directly in
// one. Null means that callers have to choose another place or ask the user.
Band* DesignerWindow::targetBand() const
{
    for (ReportItem* item : m_document->selection()) {
        if (auto* band = qobject_cast<Band*>(item))
            return band;
        if (auto* band = qobject_cast<Band*>(item->parent()))
            return band;
    }
    return nullptr;
}

// Creates an object of the given kind in the band, or in the selection's band if none is passed.
// Returns the inserted item, which is then selected, or null. An unknown element name gives null
// without a message, the other failures show one.
ReportItem* DesignerWindow::insertObject(const QString& element, Band* band)
{
    if (!band)
        band = targetBand();
    if (!band) {
        showError(u"Vyberte nejdřív pás, do kterého se má objekt vložit."_s);
        return nullptr;
    }
    const ItemKind* kind = templateKinds().find(element);
    if (!kind)
        return nullptr;
    std::unique_ptr<ReportItem> item(kind->create(nullptr));
    item->setName(m_document->uniqueName(DesignerDocument::namePrefix(*kind->meta)));
    // Kinds without a font property are left alone; the others start with the font from the
    // settings.
    if (item->property("font").isValid())
        item->setProperty("font", m_settings.defaults.font);
    if (auto* object = qobject_cast<ReportObject*>(item.get())) {
        // Below what the band holds already, while it fits.
        double bottom = 0;
        for (const ReportObject* other : band->objects())
            bottom = std::max(bottom, other->top + other->height);
        // With objects ending at 5 and 12 in a band 20 high, a new one 5 high goes to 12, as 17
        // fits. One 10 high would end at 22 and goes to the top at 0 instead, as does the first
        // object of an empty band.
        object->top = bottom + object->height <= band->height ? bottom : 0;
    }
    // The document takes the item over here; until then the unique_ptr frees it on an early
    // return.
    ReportItem* inserted = m_document->insertItem(std::move(item), band);
    if (!inserted)
        showError(m_document->lastError());
    else
        m_document->setSelection({inserted});
    return inserted;
}

// Holds the places of the toolbars and docks, matched by their object names, and not the content
// of the report.
QByteArray DesignerWindow::saveLayout() const
{
    return saveState();
}

void DesignerWindow::restoreLayout(const QByteArray& layout)
{
    restoreState(layout);
}

} // namespace sestava::designer
