/*
 * Turns inserting, removing and moving template items into steps that can be undone and redone. An
 * item belongs either to the report tree, through its parent, or to the command that took it out.
 * redo() and undo() pass that ownership back and forth and then tell the document that the
 * structure changed.
 */
#include "designer/commands/structure_commands.h"

#include "model/kind_registry.h"
#include "objects/template_kinds.h"

using namespace Qt::StringLiterals;

namespace sestava::designer {
namespace {

// An item whose class is not in the kind registry is named by its element name instead.
QString captionOf(const ReportItem& item)
{
    const ItemKind* kind = templateKinds().find(*item.metaObject());
    return kind ? kind->caption : item.elementName();
}

} // namespace

// The caption and the raw pointer are taken while `item` still holds the object; only then is it
// moved into m_owned.
InsertCommand::InsertCommand(DesignerDocument& document, std::unique_ptr<ReportItem> item, ReportItem* parent,
                             int index)
    : QUndoCommand(u"Vložit: %1"_s.arg(captionOf(*item)))
    , m_document(document)
    , m_item(item.get())
    , m_owned(std::move(item))
    , m_parent(parent)
    , m_index(index)
{
}

InsertCommand::~InsertCommand() = default;

void InsertCommand::redo()
{
    if (!m_parent)
        return;
    // The tree becomes the owner through the parent, so the unique_ptr has to let go here or the
    // item would be deleted twice.
    placeChild(*m_owned.release(), *m_parent, m_index);
    m_document.notifyStructureChanged();
}

void InsertCommand::undo()
{
    // The index must be read before setParent(nullptr), which takes the item out of its parent's
    // children; the next redo() uses it.
    m_index = childIndex(*m_item);
    m_item->setParent(nullptr);
    m_owned.reset(m_item);
    m_document.notifyStructureChanged();
}

RemoveCommand::RemoveCommand(DesignerDocument& document, const QList<ReportItem*>& items)
    : QUndoCommand(items.size() == 1 ? u"Odstranit: %1"_s.arg(captionOf(*items.first()))
                                     : u"Odstranit %1 položek"_s.arg(items.size()))
    , m_document(document)
{
    for (ReportItem* item : items) {
        // An item inside another removed item goes with it.
        bool inside = false;
        // The whole chain of parents is walked, so removing a band and a text nested two levels
        // inside it records just the band.
        for (ReportItem* other : items)
            for (QObject* up = item->parent(); up && !inside; up = up->parent())
                inside = up == other;
        if (!inside)
            m_places.push_back({item, qobject_cast<ReportItem*>(item->parent()), childIndex(*item)});
    }
}

RemoveCommand::~RemoveCommand() = default;

void RemoveCommand::redo()
{
    // Back to front, so the indexes of those before stay right.
    for (auto it = m_places.rbegin(); it != m_places.rend(); ++it) {
        // Items at 1 and 3 of one parent record 3, then 1. Taken front first, the second would
        // record 2 and undo() would misplace it.
        it->index = childIndex(*it->item);
        it->item->setParent(nullptr);
        m_owned.emplace_back(it->item);
    }
    // The selection could still point at items that have just left the tree.
    m_document.setSelection({});
    m_document.notifyStructureChanged();
}

void RemoveCommand::undo()
{
    for (Place& place : m_places) {
        if (place.parent)
            placeChild(*place.item, *place.parent, place.index);
    }
    // Items put back belong to their parents again; clear() would delete them if the pointers were
    // not released first.
    for (auto& owned : m_owned)
        (void)owned.release();
    m_owned.clear();
    m_document.notifyStructureChanged();
}

// The old parent and index are read here, so the command has to be built before the item moves.
MoveItemCommand::MoveItemCommand(DesignerDocument& document, ReportItem* item, ReportItem* newParent, int index)
    : QUndoCommand(u"Přesunout: %1"_s.arg(captionOf(*item)))
    , m_document(document)
    , m_item(item)
    , m_oldParent(qobject_cast<ReportItem*>(item->parent()))
    , m_oldIndex(childIndex(*item))
    , m_newParent(newParent)
    , m_newIndex(index)
{
}

void MoveItemCommand::redo()
{
    if (!m_item || !m_newParent)
        return;
    placeChild(*m_item, *m_newParent, m_newIndex);
    m_document.notifyStructureChanged();
}

void MoveItemCommand::undo()
{
    if (!m_item || !m_oldParent)
        return;
    placeChild(*m_item, *m_oldParent, m_oldIndex);
    m_document.notifyStructureChanged();
}

} // namespace sestava::designer
