// The designer window's menus, toolbars and the commands behind them.

#include "designer/canvas/object_item.h"
#include "designer/canvas/page_scene.h"
#include "designer/canvas/page_view.h"
#include "designer/commands/clipboard.h"
#include "designer/commands/group_layout.h"
#include "designer/document/designer_document.h"
#include "designer/window/designer_icons.h"
#include "designer/window/designer_window.h"

#include "designer/document/band_captions.h"
#include "icons/icons.h"
#include "model/band.h"
#include "model/kind_registry.h"
#include "model/report.h"
#include "model/report_object.h"
#include "model/report_page.h"
#include "objects/template_kinds.h"

#include <QApplication>
#include <QFileDialog>
#include <QClipboard>
#include <QMenuBar>
#include <QMetaEnum>
#include <QMimeData>
#include <QToolBar>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace sestava::designer {
namespace {

// Makes one command and hands it to both the window and a menu. On the window its shortcut works
// without the menu being open, and since it is added there last, the caller finds it again as
// actions().constLast(). The object name matters beyond display: updateActions tells the delete
// command by it. An empty shortcut leaves the action without one.
QAction* addCommand(QWidget* owner, QMenu* menu, const QString& text, const QIcon& icon,
                    const QKeySequence& shortcut, const QString& name)
{
    auto* action = new QAction(icon, text, owner);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    owner->addAction(action);
    menu->addAction(action);
    return action;
}


} // namespace

// Builds the menus in the order they stand in the bar and fills the toolbars along the way. The
// constructor calls it once m_document exists, because the undo actions come from the document's
// stack, and before the first updateActions, which walks the list of actions gathered here.
void DesignerWindow::buildActions()
{
    QUndoStack* undo = m_document->undoStack();
    QToolBar* main = addToolBar(u"Hlavní"_s);
    main->setObjectName(u"mainToolBar"_s);

    QMenu* file = menuBar()->addMenu(u"&Soubor"_s);
    main->addAction(addCommand(this, file, u"&Nová sestava"_s, commandIcon(u"document-new"_s, u"+"_s),
                               QKeySequence::New, u"fileNew"_s));
    // This is the command just made, as addCommand put it last among the window's own actions.
    // Adding it to the toolbar does not alter that list, but another addCommand in between would
    // connect the wrong command.
    connect(actions().constLast(), &QAction::triggered, this, &DesignerWindow::newReport);
    main->addAction(addCommand(this, file, u"&Otevřít…"_s, icons::icon(u"open"_s), QKeySequence::Open,
                               u"fileOpen"_s));
    connect(actions().constLast(), &QAction::triggered, this, &DesignerWindow::openTemplate);
    main->addAction(addCommand(this, file, u"&Uložit"_s, icons::icon(u"save"_s), QKeySequence::Save,
                               u"fileSave"_s));
    connect(actions().constLast(), &QAction::triggered, this, &DesignerWindow::save);
    addCommand(this, file, u"Uložit &jako…"_s, icons::icon(u"quickExport"_s), QKeySequence::SaveAs,
               u"fileSaveAs"_s);
    connect(actions().constLast(), &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, u"Uložit šablonu jako"_s, m_document->fileName(),
                                                          u"sestavy (*.%1)"_s.arg(m_settings.templatesExt));
        // An empty path means the dialog was cancelled. saveAs adds the suffix if the name has
        // none.
        if (!path.isEmpty())
            saveAs(path);
    });
    file->addSeparator();
    main->addAction(addCommand(this, file, u"&Náhled"_s, icons::icon(u"print"_s), Qt::CTRL | Qt::Key_P,
                               u"filePreview"_s));
    connect(actions().constLast(), &QAction::triggered, this, &DesignerWindow::showPreview);
    addCommand(this, file, u"&Zkontrolovat šablonu"_s, commandIcon(u"tools-check-spelling"_s, u"✓"_s),
               Qt::Key_F9, u"fileCheck"_s);
    connect(actions().constLast(), &QAction::triggered, this, &DesignerWindow::runCheck);
    file->addSeparator();
    addCommand(this, file, u"&Zavřít"_s, commandIcon(u"window-close"_s, u"×"_s), QKeySequence::Close,
               u"fileClose"_s);
    connect(actions().constLast(), &QAction::triggered, this, &QWidget::close);
    main->addSeparator();

    QMenu* edit = menuBar()->addMenu(u"Úp&ravy"_s);
    // These two come from the undo stack, which enables them and adds the name of the step to
    // their text. They therefore bypass addCommand and are added to window, menu and toolbar by
    // hand in the loop below.
    QAction* undoAction = undo->createUndoAction(this, u"&Zpět"_s);
    undoAction->setIcon(commandIcon(u"edit-undo"_s, u"↶"_s));
    undoAction->setShortcut(QKeySequence::Undo);
    undoAction->setObjectName(u"editUndo"_s);
    QAction* redoAction = undo->createRedoAction(this, u"Zn&ovu"_s);
    redoAction->setIcon(commandIcon(u"edit-redo"_s, u"↷"_s));
    redoAction->setShortcut(QKeySequence::Redo);
    redoAction->setObjectName(u"editRedo"_s);
    for (QAction* a : {undoAction, redoAction}) {
        addAction(a);
        edit->addAction(a);
        main->addAction(a);
    }
    edit->addSeparator();
    QAction* cut = addCommand(this, edit, u"Vyj&mout"_s, commandIcon(u"edit-cut"_s, u"✂"_s), QKeySequence::Cut,
                              u"editCut"_s);
    connect(cut, &QAction::triggered, this, [this] {
        // Copied first, while the objects are still selected in the document.
        copySelection();
        m_document->removeItems(QList<ReportItem*>(m_document->selectedObjects().begin(),
                                                   m_document->selectedObjects().end()));
    });
    QAction* copy = addCommand(this, edit, u"&Kopírovat"_s, commandIcon(u"edit-copy"_s, u"⧉"_s),
                               QKeySequence::Copy, u"editCopy"_s);
    connect(copy, &QAction::triggered, this, &DesignerWindow::copySelection);
    m_paste = addCommand(this, edit, u"V&ložit"_s, commandIcon(u"edit-paste"_s, u"⎘"_s), QKeySequence::Paste,
                         u"editPaste"_s);
    connect(m_paste, &QAction::triggered, this, &DesignerWindow::paste);
    QAction* remove = addCommand(this, edit, u"&Odstranit"_s, commandIcon(u"edit-delete"_s, u"⌫"_s),
                                 QKeySequence::Delete, u"editDelete"_s);
    connect(remove, &QAction::triggered, this, [this] {
        // Takes the whole selection, bands included, where cutting takes just the objects. The
        // document may refuse and then gives the reason in lastError.
        if (!m_document->removeItems(m_document->selection()))
            showError(m_document->lastError());
    });
    addCommand(this, edit, u"Vybrat &vše"_s, commandIcon(u"edit-select-all"_s, u"▣"_s), QKeySequence::SelectAll,
               u"editSelectAll"_s);
    connect(actions().constLast(), &QAction::triggered, this, [this] {
        // On the tab of the script or of a dialog there is no page view, and the selection stays
        // as it is.
        if (PageView* view = currentPageView()) {
            QList<ReportItem*> all;
            for (ObjectItem* item : view->pageScene()->objectItems())
                all.push_back(item->object());
            m_document->setSelection(all);
        }
    });
    for (QAction* a : {cut, copy, m_paste, remove})
        main->addAction(a);
    // updateActions switches these by the selection. Paste is not among them, as it depends on the
    // clipboard. The assignment has to come before buildArrangeActions, which appends its own
    // commands to the same list.
    m_selectionActions = {cut, copy, remove};

    QToolBar* toolbox = addToolBar(u"Objekty"_s);
    toolbox->setObjectName(u"toolbox"_s);
    addToolBarBreak(Qt::TopToolBarArea);
    buildInsertActions(menuBar()->addMenu(u"&Vložit"_s), toolbox);
    buildBandActions(menuBar()->addMenu(u"&Pásy"_s));
    buildArrangeActions(menuBar()->addMenu(u"&Uspořádat"_s));

    QMenu* view = menuBar()->addMenu(u"&Zobrazit"_s);
    addCommand(this, view, u"Z&většit"_s, icons::icon(u"zoom"_s), QKeySequence::ZoomIn, u"viewZoomIn"_s);
    connect(actions().constLast(), &QAction::triggered, this, [this] {
        // One step asks for 1.25 times the present zoom, and the opposite command divides by the
        // same factor: from 1.0, a step in and a step out ask for 1.25 and then 1.0 again.
        if (PageView* v = currentPageView())
            v->setZoom(v->zoom() * 1.25);
    });
    addCommand(this, view, u"Z&menšit"_s, commandIcon(u"zoom-out"_s, u"−"_s), QKeySequence::ZoomOut,
               u"viewZoomOut"_s);
    connect(actions().constLast(), &QAction::triggered, this, [this] {
        if (PageView* v = currentPageView())
            v->setZoom(v->zoom() / 1.25);
    });
    addCommand(this, view, u"Skutečná &velikost"_s, commandIcon(u"zoom-original"_s, u"1:1"_s),
               Qt::CTRL | Qt::Key_0, u"viewZoomReset"_s);
    connect(actions().constLast(), &QAction::triggered, this, [this] {
        if (PageView* v = currentPageView())
            v->setZoom(1.0);
    });
    QAction* snap = addCommand(this, view, u"&Přichytávat k mřížce (1 mm)"_s, commandIcon(u"snap-grid"_s, u"#"_s),
                               {}, u"viewSnap"_s);
    snap->setCheckable(true);
    // Set before the connection below, so showing the present state does not write it back: a step
    // of 0.5 would show as checked and stay 0.5.
    snap->setChecked(ObjectItem::snapStep > 0);
    // snapStep belongs to the class ObjectItem and not to this window, so the switch reaches other
    // designer windows of the process too.
    connect(snap, &QAction::toggled, this, [](bool on) { ObjectItem::snapStep = on ? 1.0 : 0.0; });
}

void DesignerWindow::buildInsertActions(QMenu* menu, QToolBar* toolbox)
{
    // Every object kind of the one registry, also those added later.
    for (const ItemKind& kind : templateKinds().kinds()) {
        if (!kind.isObject())
            continue;
        // A copy for the handler to keep, as it runs long after this loop has ended.
        const QString element = kind.element;
        // The first two characters of the caption serve as the badge where no icon is found.
        QAction* action = addCommand(this, menu, kind.caption, commandIcon(kind.icon, kind.caption.left(2)), {},
                                     u"insert-"_s + element);
        action->setData(element);
        toolbox->addAction(action);
        connect(action, &QAction::triggered, this, [this, element] { insertObject(element); });
        m_groupActions.push_back(action);
    }
}

void DesignerWindow::buildBandActions(QMenu* menu)
{
    // Walks the enum through Qt's meta-object, so a type added to Band::Type gets its command
    // without a change here. The enum's key also goes into the object name, so renaming a type
    // renames its action.
    const QMetaEnum types = QMetaEnum::fromType<Band::Type>();
    for (int i = 0; i < types.keyCount(); ++i) {
        const auto type = Band::Type(types.value(i));
        QAction* action = addCommand(this, menu, u"Přidat pás: "_s + bandTypeCaption(type),
                                     commandIcon(u"sestava-band"_s, u"▭"_s), {},
                                     u"addBand-"_s + QString::fromLatin1(types.key(i)));
        connect(action, &QAction::triggered, this, [this, type] { addBand(int(type)); });
    }
    menu->addSeparator();
    QAction* up = addCommand(this, menu, u"Posunout pás &nahoru"_s, commandIcon(u"go-up"_s, u"↑"_s), {},
                             u"bandUp"_s);
    QAction* down = addCommand(this, menu, u"Posunout pás &dolů"_s, commandIcon(u"go-down"_s, u"↓"_s), {},
                               u"bandDown"_s);
    // One handler serves both directions: step -1 looks towards the front of the parent's
    // children, +1 towards the end.
    for (auto [action, step] : {std::pair{up, -1}, std::pair{down, 1}}) {
        connect(action, &QAction::triggered, this, [this, step] {
            Band* band = nullptr;
            // The first band in the selection is the one moved; selected items before it that are
            // not bands are passed over.
            for (ReportItem* item : m_document->selection())
                if ((band = qobject_cast<Band*>(item)))
                    break;
            if (!band)
                return showError(u"Vyberte pás, který se má posunout."_s);
            auto* parent = qobject_cast<ReportItem*>(band->parent());
            // The neighbouring band among the parent's children.
            const QObjectList siblings = parent->children();
            qsizetype at = siblings.indexOf(band);
            // Children that are not bands are stepped over. With the children band, object, band,
            // moving the first one down starts at index 1, skips the object and asks for index 2.
            // A band with no neighbour on that side stays where it is, without a message.
            for (qsizetype i = at + step; i >= 0 && i < siblings.size(); i += step)
                if (qobject_cast<Band*>(siblings[i])) {
                    m_document->moveItem(band, parent, int(i));
                    return;
                }
        });
    }
}

void DesignerWindow::addBand(int type)
{
    PageView* view = currentPageView();
    if (!view)
        return showError(u"Pás lze přidat jen na stránku sestavy: přepněte se na ni."_s);
    auto band = std::make_unique<Band>();
    // Type and name are set before acceptsChild below is asked about this band.
    band->type = Band::Type(type);
    band->setName(m_document->uniqueName(u"Pas"_s));
    // Into the selected band where the model takes it there, else the page.
    ReportItem* parent = view->pageScene()->page();
    // targetBand gives the selected band, or the one holding the selected object. If it does not
    // accept a band of this type, the page stays the parent.
    if (Band* selected = targetBand(); selected && selected->acceptsChild(*band))
        parent = selected;
    // Ownership passes to the document with the call. A null result means the band was not
    // inserted, so the selection is left alone and the reason is shown.
    if (ReportItem* inserted = m_document->insertItem(std::move(band), parent))
        m_document->setSelection({inserted});
    else
        showError(m_document->lastError());
}

void DesignerWindow::buildArrangeActions(QMenu* menu)
{
    // Makes one arranging command. The handler keeps its own copy of apply and asks for the
    // selected objects when it is triggered, so it works on what is selected then and not on what
    // was selected while the menu was built.
    const auto align = [this, menu](const QString& text, const QString& icon, const QString& sign, auto apply,
                                    const QString& name) {
        QAction* action = addCommand(this, menu, text, commandIcon(icon, sign), {}, name);
        connect(action, &QAction::triggered, this, [this, apply] { apply(m_document->selectedObjects()); });
        return action;
    };
    QList<QAction*> group;
    const std::pair<Alignment, std::pair<const char16_t*, const char16_t*>> alignments[] = {
        {Alignment::Left, {u"Zarovnat &vlevo", u"format-justify-left"}},
        {Alignment::Right, {u"Zarovnat v&pravo", u"format-justify-right"}},
        {Alignment::Top, {u"Zarovnat &nahoru", u"align-vertical-top"}},
        {Alignment::Bottom, {u"Zarovnat &dolů", u"align-vertical-bottom"}},
        {Alignment::HorizontalCenter, {u"Zarovnat na &střed vodorovně", u"format-justify-center"}},
        {Alignment::VerticalCenter, {u"Zarovnat na stř&ed svisle", u"align-vertical-center"}},
    };
    // Numbers the object names in the order of the table, from align0 for left to align5 for the
    // vertical centre. A row put in the middle would shift the names after it.
    int n = 0;
    for (const auto& [how, texts] : alignments)
        group.push_back(align(QString::fromUtf16(texts.first), QString::fromUtf16(texts.second), u"⇤"_s,
                              [this, how](const QList<ReportObject*>& o) { alignObjects(*m_document, o, how); },
                              u"align"_s + QString::number(n++)));
    menu->addSeparator();
    group.push_back(align(u"Stejná šíř&ka"_s, u"zoom-fit-width"_s, u"↔"_s,
                          [this](const QList<ReportObject*>& o) { sizeObjects(*m_document, o, SameSize::Width); },
                          u"sameWidth"_s));
    group.push_back(align(u"Stejná výš&ka"_s, u"zoom-fit-height"_s, u"↕"_s,
                          [this](const QList<ReportObject*>& o) { sizeObjects(*m_document, o, SameSize::Height); },
                          u"sameHeight"_s));
    group.push_back(align(u"Rozmístit &vodorovně"_s, u"distribute-horizontal"_s, u"⇹"_s,
                          [this](const QList<ReportObject*>& o) { spaceObjects(*m_document, o, Qt::Horizontal); },
                          u"spaceAcross"_s));
    group.push_back(align(u"Rozmístit &svisle"_s, u"distribute-vertical"_s, u"⇳"_s,
                          [this](const QList<ReportObject*>& o) { spaceObjects(*m_document, o, Qt::Vertical); },
                          u"spaceDown"_s));
    // Added to cut, copy and delete, so that arranging is switched by the selection as well.
    m_selectionActions += group;
}

// Runs when the selection changes and once from the constructor. Cut, copy and the arranging
// commands need at least one selected object. Delete is also enabled by a selection without
// objects, such as a single band, since it removes whatever is selected.
void DesignerWindow::updateActions()
{
    const bool objects = !m_document->selectedObjects().isEmpty();
    for (QAction* action : m_selectionActions)
        action->setEnabled(objects || (action->objectName() == u"editDelete"_s && !m_document->selection().isEmpty()));
}

// An empty selection leaves the clipboard as it was. The clipboard takes over the mime data, so
// nothing is freed here.
void DesignerWindow::copySelection()
{
    const QList<ReportObject*> objects = m_document->selectedObjects();
    if (!objects.isEmpty())
        QApplication::clipboard()->setMimeData(copyObjects(objects));
}

void DesignerWindow::paste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    Band* band = targetBand();
    // With no band in the selection, the first band of the page on show takes the objects. On a
    // tab that is not a page, or on a page without bands, there is no target.
    if (!band && currentPageView() && !currentPageView()->pageScene()->page()->bands().empty())
        band = currentPageView()->pageScene()->page()->bands().front();
    // The order of the tests matters: data and band are dereferenced for pasteObjects after both
    // are known to be set. Having pasted 0 objects ends in the same message.
    if (!data || !band || pasteObjects(*m_document, *data, band) == 0)
        showError(u"Ve schránce nejsou žádné objekty sestavy, nebo není vybrán pás, kam je vložit."_s);
}

} // namespace sestava::designer
