/*
 * An undo step that sets properties on items, holding the value before and after for each entry.
 * Undo and redo run the same loop with one or the other; QUndoStack calls redo() on push, so
 * pushing the command is what performs the change.
 */
#include "designer/commands/property_command.h"

#include <QMetaProperty>

namespace sestava::designer {

PropertyCommand::PropertyCommand(DesignerDocument& document, std::vector<Entry> entries, const QString& text,
                                 int mergeKey)
    : QUndoCommand(text)
    , m_document(document)
    , m_entries(std::move(entries))
    , m_mergeKey(mergeKey)
{
}

void PropertyCommand::apply(bool after)
{
    std::vector<ReportItem*> touched;
    for (const Entry& e : m_entries) {
        // The item has been deleted since the command was made.
        if (!e.item)
            continue;
        e.item->setProperty(e.property.constData(), after ? e.after : e.before);
        // An item with several entries, such as width and height, is announced once.
        if (std::find(touched.begin(), touched.end(), e.item.data()) == touched.end())
            touched.push_back(e.item.data());
    }
    // Notifies after all values are set, so listeners do not see a half-applied change.
    for (ReportItem* item : touched)
        m_document.notifyItemChanged(item);
}

void PropertyCommand::undo() { apply(false); }
void PropertyCommand::redo() { apply(true); }

bool PropertyCommand::mergeWith(const QUndoCommand* other)
{
    // QUndoStack offers just commands with an equal id(), which the cast relies on.
    const auto* next = static_cast<const PropertyCommand*>(other);
    if (next->m_mergeKey != m_mergeKey || next->m_entries.size() != m_entries.size())
        return false;
    // Compares by index: the same items in another order do not merge.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].item != next->m_entries[i].item || m_entries[i].property != next->m_entries[i].property)
            return false;
    // Keeps the own `before`: 10 to 11 merged with 11 to 12 becomes 10 to 12, and one undo returns
    // to 10.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].after = next->m_entries[i].after;
    return true;
}

} // namespace sestava::designer
