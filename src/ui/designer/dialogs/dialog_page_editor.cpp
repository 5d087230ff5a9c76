/*
 * Keeps a scene of ControlItems in step with one dialog page and turns toolbox, key and mouse
 * actions into edits of the document. The document's signals come back here: a structure change or
 * a change of the page rebuilds the scene, a change of one control only syncs its item. Selection
 * flows both ways between scene and document, and m_syncing stops the echo. A mouse drag moves the
 * scene items first and reaches the model after the button is released.
 */
#include "designer/dialogs/dialog_page_editor.h"

#include "designer/dialogs/control_item.h"
#include "designer/document/designer_document.h"
#include "icons/icons.h"
#include "model/dialog_controls.h"
#include "model/dialog_page.h"
#include "model/kind_registry.h"
#include "objects/template_kinds.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace sestava::designer {

namespace {

// Arrow keys held down merge into one undo step.
constexpr int keyMoveMergeKey = 0xd1a1;

bool isControlKind(const ItemKind& kind)
{
    return kind.meta->inherits(&DialogControl::staticMetaObject);
}

} // namespace

DialogPageEditor::DialogPageEditor(DesignerDocument& document, DialogPage& page, QWidget* parent)
    : QWidget(parent), m_document(document), m_page(page), m_scene(new QGraphicsScene(this)),
      m_view(new QGraphicsView(m_scene, this))
{
    auto* toolbox = new QToolBar(this);
    for (const ItemKind& kind : templateKinds().kinds()) {
        if (!isControlKind(kind))
            continue;
        const QString element = kind.element;
        QAction* action = toolbox->addAction(icons::icon(kind.icon),
                                             kind.caption);
        action->setToolTip(QStringLiteral("Vložit: %1").arg(kind.caption));
        // The name is captured by value because the action fires after the loop variable is gone.
        // The new control lands 5 mm from the left and top of its parent.
        connect(action, &QAction::triggered, this, [this, element] { insertControl(element, {5.0, 5.0}); });
    }
    toolbox->addSeparator();
    QAction* remove = toolbox->addAction(icons::icon(QStringLiteral("edit")), QStringLiteral("Odstranit ovládací prvek"));
    remove->setShortcut(QKeySequence::Delete);
    connect(remove, &QAction::triggered, this, [this] {
        QList<ReportItem*> items;
        for (DialogControl* control : selectedControls())
            items << control;
        // removeItems() refuses an empty list and sets lastError(), so it is not called when
        // nothing is selected.
        if (!items.isEmpty())
            m_document.removeItems(items);
    });

    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
    // A graphics view gets mouse events at its viewport but key events at the view itself, so
    // eventFilter() has to watch both.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbox);
    layout->addWidget(m_view, 1);

    connect(m_scene, &QGraphicsScene::selectionChanged, this, &DialogPageEditor::takeSelection);
    connect(&m_document, &DesignerDocument::structureChanged, this, &DialogPageEditor::rebuild);
    connect(&m_document, &DesignerDocument::selectionChanged, this, &DialogPageEditor::showSelection);
    connect(&m_document, &DesignerDocument::itemChanged, this, [this](ReportItem* item) {
        if (item == &m_page)
            rebuild();
        else if (ControlItem* shown = itemOf(qobject_cast<DialogControl*>(item))) {
            // sync() follows a new place or size; update() repaints for a change such as the
            // caption, which leaves the geometry alone.
            shown->sync();
            shown->update();
        }
    });
    rebuild();
}

// Clearing the scene deletes its items and with them their selection; m_syncing keeps
// takeSelection() from passing that on as an empty document selection. The flag must be down again
// before showSelection(), which would otherwise return at once and leave the new items unselected.
void DialogPageEditor::rebuild()
{
    m_syncing = true;
    m_scene->clear();
    m_items.clear();
    m_form = m_scene->addRect(0, 0, m_page.width * dialogScale, m_page.height * dialogScale, QPen(Qt::darkGray),
                              QColor(0xef, 0xef, 0xef));
    addControls(m_page, m_form);
    m_scene->setSceneRect(m_form->rect().adjusted(-10, -10, 10, 10));
    m_syncing = false;
    showSelection();
}

// Each item becomes a child of its parent's item, so places stay relative to the group box as in
// the model. The recursion covers boxes inside boxes.
void DialogPageEditor::addControls(ReportItem& parent, QGraphicsItem* parentItem)
{
    for (DialogControl* control : parent.childItems<DialogControl>()) {
        auto* item = new ControlItem(*control, parentItem);
        m_items << item;
        addControls(*control, item);
    }
}

// A null control finds nothing, although an item whose control was deleted also holds null.
ControlItem* DialogPageEditor::itemOf(const DialogControl* control) const
{
    for (ControlItem* item : m_items)
        if (control && item->control() == control)
            return item;
    return nullptr;
}

QList<DialogControl*> DialogPageEditor::selectedControls() const
{
    QList<DialogControl*> out;
    for (ControlItem* item : m_items)
        if (item->isSelected() && item->control())
            out << item->control();
    return out;
}

DialogControl* DialogPageEditor::insertControl(const QString& element, QPointF position)
{
    ReportItem* parent = &m_page;
    const QList<DialogControl*> selected = selectedControls();
    // Only a group box selected alone becomes the parent; with two controls selected, the new one
    // goes onto the page.
    if (selected.size() == 1 && qobject_cast<DialogGroupBox*>(selected.front()))
        parent = selected.front();
    // The macro joins inserting and placing, so one undo takes the control away again.
    m_document.beginMacro(QStringLiteral("Vložení ovládacího prvku"));
    auto* control = qobject_cast<DialogControl*>(m_document.insertNew(element, parent));
    if (control)
        m_document.setProperties({{control, "left", position.x()}, {control, "top", position.y()}},
                                 QStringLiteral("Poloha"));
    m_document.endMacro();
    if (control)
        m_document.setSelection({control});
    return control;
}

// Places stop at 0: a control at left 0.5 moved by -1 lands at 0. With nothing selected the result
// is false and the document is not asked.
bool DialogPageEditor::moveSelected(QPointF delta, int mergeKey)
{
    std::vector<PropertyChange> changes;
    for (DialogControl* control : selectedControls()) {
        changes.push_back({control, "left", std::max(0.0, control->left + delta.x())});
        changes.push_back({control, "top", std::max(0.0, control->top + delta.y())});
    }
    return !changes.empty() && m_document.setProperties(changes, QStringLiteral("Posun"), mergeKey);
}

void DialogPageEditor::finishMouseMove()
{
    std::vector<PropertyChange> changes;
    for (ControlItem* item : m_items) {
        DialogControl* control = item->control();
        if (!control)
            continue;
        const QPointF at = item->positionMm();
        // Rounds to the nearest half millimetre: 5.3 is doubled to 10.6, rounded to 11 and halved
        // to 5.5.
        const QPointF rounded(std::round(at.x() * 2.0) / 2.0, std::round(at.y() * 2.0) / 2.0);
        if (rounded != QPointF(control->left, control->top)) {
            changes.push_back({control, "left", std::max(0.0, rounded.x())});
            changes.push_back({control, "top", std::max(0.0, rounded.y())});
        }
    }
    if (!changes.empty())
        m_document.setProperties(changes, QStringLiteral("Posun"));
    // A control dragged from 0 to -3 is clamped back to 0, which the document sees as no change
    // and does not signal. Syncing here puts such items, and those moved by less than the rounding
    // step, back on their model place.
    for (ControlItem* item : m_items)
        item->sync();
}

bool DialogPageEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // Let the scene finish the drag first, then write the new places.
        QMetaObject::invokeMethod(this, &DialogPageEditor::finishMouseMove, Qt::QueuedConnection);
    } else if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const double step = key->modifiers() & Qt::ShiftModifier ? 0.5 : 1.0;
        QPointF delta;
        switch (key->key()) {
        case Qt::Key_Left: delta = {-step, 0}; break;
        case Qt::Key_Right: delta = {step, 0}; break;
        case Qt::Key_Up: delta = {0, -step}; break;
        case Qt::Key_Down: delta = {0, step}; break;
        default: return QWidget::eventFilter(watched, event);
        }
        // The first press carries key 0 and makes a step of its own; only the auto-repeats that
        // follow share the merge key.
        moveSelected(delta, key->isAutoRepeat() ? keyMoveMergeKey : 0);
        // The event ends here, so the view does not also scroll with the arrow key.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

DialogPageEditor::~DialogPageEditor()
{
    // The scene's items go after this editor: their selection is no longer ours to take.
    m_scene->disconnect(this);
}

void DialogPageEditor::takeSelection()
{
    if (m_syncing)
        return;
    QList<ReportItem*> items;
    for (DialogControl* control : selectedControls())
        items << control;
    // setSelection() emits selectionChanged, which would call showSelection() while the scene is
    // still reporting its own change.
    m_syncing = true;
    m_document.setSelection(items);
    m_syncing = false;
}

void DialogPageEditor::showSelection()
{
    if (m_syncing)
        return;
    // setSelected() can make the scene emit selectionChanged for each item. Without the flag,
    // takeSelection() would write the half-finished selection into the document after the first
    // one.
    m_syncing = true;
    const QList<ReportItem*> selected = m_document.selection();
    for (ControlItem* item : m_items)
        item->setSelected(selected.contains(item->control()));
    m_syncing = false;
}

} // namespace sestava::designer
