/*
 * Carries out the edits of a report as commands pushed on one undo stack. Edits are checked before
 * a command is built, so a refusal leaves both report and history as they were. Property edits
 * meet in setProperties() and new items in insertItem(). Pushing a command runs it, and the
 * commands call notifyItemChanged() or notifyStructureChanged(), which emit the signals the panels
 * follow. The stack's clean state serves as the change mark.
 */
#include "designer/document/designer_document.h"

#include "designer/commands/property_command.h"
#include "designer/commands/structure_commands.h"
#include "model/data_items.h"
#include "model/band.h"
#include "model/kind_registry.h"
#include "model/report_object.h"
#include "objects/template_kinds.h"

#include <QMetaProperty>
#include <QSet>

using namespace Qt::StringLiterals;

namespace sestava::designer {
namespace {

// A class that is not a registered kind shows its class name instead.
QString captionOf(const QMetaObject& meta)
{
    const ItemKind* kind = templateKinds().find(meta);
    return kind ? kind->caption : QString::fromLatin1(meta.className());
}

// Goes through the whole tree below `item`, but leaves out the name of `item` itself.
void collectNames(const QObject& item, QSet<QString>& names)
{
    for (const QObject* child : item.children()) {
        if (!child->objectName().isEmpty())
            names.insert(child->objectName());
        collectNames(*child, names);
    }
}

} // namespace

int childIndex(const QObject& item)
{
    return item.parent() ? int(item.parent()->children().indexOf(&item)) : -1;
}

// For an item new to the parent: with children a, b, c and x placed at 1, setParent() gives a, b,
// c, x; then b and c are taken out and appended again, giving a, x, b, c. `siblings` is a copy, so
// the indexes hold while the real list changes.
void placeChild(QObject& item, QObject& parent, int index)
{
    item.setParent(&parent);
    const QObjectList siblings = parent.children();
    if (index < 0 || index >= siblings.size() - 1)
        return;
    // QObject appends: take every sibling that should follow out and back in.
    for (qsizetype i = index; i < siblings.size() - 1; ++i) {
        QObject* follower = siblings.at(i);
        follower->setParent(nullptr);
        follower->setParent(&parent);
    }
}

DesignerDocument::DesignerDocument(Report& report, QObject* parent)
    : QObject(parent)
    , m_report(report)
    , m_undo(new QUndoStack(this))
{
    // The stack reports "clean", the document "modified", hence the negation. Undoing back to the
    // saved state therefore clears the change mark too.
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

DesignerDocument::~DesignerDocument()
{
    // The commands hold removed items; they go before the report does.
    delete m_undo;
}

// The file name is set directly and not through a command, so undo does not bring the old one back
// and the change mark stays as it is.
void DesignerDocument::setFileName(const QString& fileName)
{
    if (fileName == m_report.fileName())
        return;
    m_report.setFileName(fileName);
    emit fileNameChanged(fileName);
}

bool DesignerDocument::isModified() const { return !m_undo->isClean(); }

void DesignerDocument::markSaved() { m_undo->setClean(); }

// Returns false so that a caller can refuse and leave in one statement. A later successful edit
// does not clear the text, so lastError() means something only right after a refusal.
bool DesignerDocument::refuse(const QString& message)
{
    m_lastError = message;
    return false;
}

// The empty text lets setProperties() name the step after the property.
bool DesignerDocument::setProperty(ReportItem* item, const char* property, const QVariant& value, int mergeKey)
{
    return setProperties({{item, property, value}}, {}, mergeKey);
}

// Collects all entries first and pushes one command at the end, so one bad change in the list
// refuses the whole list with nothing written.
bool DesignerDocument::setProperties(const std::vector<PropertyChange>& changes, const QString& text, int mergeKey)
{
    std::vector<PropertyCommand::Entry> entries;
    QString caption = text;
    for (const PropertyChange& change : changes) {
        if (!change.item)
            return refuse(u"Není vybrána žádná položka, jejíž vlastnost by se dala změnit."_s);
        const QMetaObject* meta = change.item->metaObject();
        const int index = meta->indexOfProperty(change.property.constData());
        if (index < 0 || !meta->property(index).isWritable())
            return refuse(u"Položka %1 nemá vlastnost „%2“."_s.arg(change.item->name(),
                                                                    QString::fromLatin1(change.property)));
        const QMetaProperty p = meta->property(index);
        QVariant converted = change.value;
        // An enum value may come as the name of its key. An unknown name becomes an invalid
        // variant, which the next check refuses.
        if (p.isEnumType() && converted.typeId() == QMetaType::QString) {
            bool known = false;
            const int v = p.enumerator().keyToValue(converted.toString().toLatin1().constData(), &known);
            converted = known ? QVariant(v) : QVariant();
        }
        if (!converted.isValid() || !converted.convert(p.metaType()))
            return refuse(u"Hodnota „%1“ se pro vlastnost „%2“ nehodí."_s.arg(change.value.toString(),
                                                                             QString::fromLatin1(p.name())));
        // Compared after the conversion, so the text "5" for a number that is already 5 counts as
        // no change and makes no undo step.
        const QVariant before = p.read(change.item);
        if (before == converted)
            continue;
        entries.push_back({change.item, change.property, before, converted});
        if (caption.isEmpty())
            caption = u"Změnit %1"_s.arg(QString::fromLatin1(p.name()));
    }
    if (entries.empty())
        return true; // nothing to change is no refusal
    m_undo->push(new PropertyCommand(*this, std::move(entries), caption, mergeKey));
    return true;
}

// The objects must not be null, since their places are read before setProperties() could refuse
// them. Unlike the moves in the dialog page editor, places may become negative.
bool DesignerDocument::moveObjects(const QList<ReportObject*>& objects, QPointF delta, int mergeKey)
{
    std::vector<PropertyChange> changes;
    for (ReportObject* o : objects) {
        changes.push_back({o, "left", o->left + delta.x()});
        changes.push_back({o, "top", o->top + delta.y()});
    }
    return setProperties(changes, u"Posunout"_s, mergeKey);
}

bool DesignerDocument::setGeometry(ReportObject* object, const QRectF& geometry, int mergeKey)
{
    return setProperties({{object, "left", geometry.left()},
                          {object, "top", geometry.top()},
                          {object, "width", geometry.width()},
                          {object, "height", geometry.height()}},
                         u"Změnit velikost"_s, mergeKey);
}

ReportItem* DesignerDocument::insertNew(const QString& element, ReportItem* parent, int index)
{
    const ItemKind* kind = templateKinds().find(element);
    if (!kind) {
        refuse(u"Druh položky „%1“ není známý."_s.arg(element));
        return nullptr;
    }
    std::unique_ptr<ReportItem> item(kind->create(nullptr));
    // Named before the insert, while the item is still outside the report and its own name cannot
    // be in the way.
    item->setName(uniqueName(namePrefix(*kind->meta)));
    return insertItem(std::move(item), parent, index);
}

// The item is owned by the unique_ptr until the command takes it over, so each early return
// deletes it.
ReportItem* DesignerDocument::insertItem(std::unique_ptr<ReportItem> item, ReportItem* parent, int index)
{
    if (!parent) {
        refuse(u"Položku %1 není kam vložit: vyberte nejdřív pás nebo stránku."_s.arg(captionOf(*item->metaObject())));
        return nullptr;
    }
    if (!parent->acceptsChild(*item)) {
        QString what = captionOf(*item->metaObject());
        // Whether a band fits depends on its type, so the message gives the type and not just the
        // kind.
        if (const auto* band = qobject_cast<const Band*>(item.get()))
            what = u"pás typu %1"_s.arg(QString::fromLatin1(QMetaEnum::fromType<Band::Type>().valueToKey(int(band->type))));
        refuse(u"%1 nelze vložit do položky %2 (%3): pravidla sestavy to nedovolují. Vyberte jiné místo."_s.arg(
            what, parent->name().isEmpty() ? captionOf(*parent->metaObject()) : parent->name(),
            captionOf(*parent->metaObject())));
        return nullptr;
    }
    if (item->name().isEmpty())
        item->setName(uniqueName(namePrefix(*item->metaObject())));
    auto* command = new InsertCommand(*this, std::move(item), parent, index);
    // Taken before the push, because the stack owns the command from then on and may delete it;
    // `item` itself is empty after the move.
    ReportItem* inserted = command->item();
    m_undo->push(command);
    return inserted;
}

// Nulls, the report and its data root are passed over silently: of null, the report and one text,
// only the text is removed. It is a refusal only when nothing is left.
bool DesignerDocument::removeItems(const QList<ReportItem*>& items)
{
    QList<ReportItem*> removable;
    for (ReportItem* item : items)
        if (item && item != &m_report && item != m_report.data())
            removable.push_back(item);
    if (removable.isEmpty())
        return refuse(u"Není vybráno nic, co by se dalo odstranit."_s);
    m_undo->push(new RemoveCommand(*this, removable));
    return true;
}

bool DesignerDocument::moveItem(ReportItem* item, ReportItem* newParent, int index)
{
    if (!item || !newParent)
        return refuse(u"Položku není kam přesunout."_s);
    // Walks up from the new parent, itself included; meeting `item` on the way would mean hanging
    // it below itself and closing a loop.
    for (QObject* up = newParent; up; up = up->parent())
        if (up == item)
            return refuse(u"Položku %1 nelze přesunout do ní samé."_s.arg(item->name()));
    // A move within the same parent only changes the order, so the nesting rules are not asked
    // again.
    if (newParent != item->parent() && !newParent->acceptsChild(*item))
        return refuse(u"%1 nelze přesunout do položky %2: pravidla sestavy to nedovolují."_s.arg(item->name(),
                                                                                              newParent->name()));
    m_undo->push(new MoveItemCommand(*this, item, newParent, index));
    return true;
}

void DesignerDocument::resetHistory()
{
    m_undo->clear();
    m_selection.clear();
    emit selectionChanged();
    // The stack signals only a change of its clean state, so this is sent explicitly for a history
    // that was clean already.
    emit modifiedChanged(false);
}

void DesignerDocument::setSelection(const QList<ReportItem*>& items)
{
    // Stops panels that answer selectionChanged by setting the same selection from going round in
    // circles. The order counts: the same items in another order are a new selection.
    if (items == m_selection)
        return;
    m_selection = items;
    emit selectionChanged();
}

QList<ReportObject*> DesignerDocument::selectedObjects() const
{
    QList<ReportObject*> out;
    for (ReportItem* item : m_selection)
        if (auto* o = qobject_cast<ReportObject*>(item))
            out.push_back(o);
    return out;
}

void DesignerDocument::notifyStructureChanged()
{
    // Drop selected items that left the report.
    QList<ReportItem*> kept;
    // An item belongs to the report if its parent chain reaches it; one held by the undo stack
    // does not. The walk reads each selected item, so they must still be alive here.
    for (ReportItem* item : m_selection) {
        for (QObject* up = item; up; up = up->parent())
            if (up == &m_report) {
                kept.push_back(item);
                break;
            }
    }
    // The selection is put right before structureChanged, so a panel that rebuilds on that signal,
    // as DialogPageEditor does, reads no removed items from it.
    if (kept != m_selection) {
        m_selection = kept;
        emit selectionChanged();
    }
    emit structureChanged();
}

// Counts from 1 each time, so gaps are filled: with Text1 and Text3 in the report, "Text" gives
// Text2.
QString DesignerDocument::uniqueName(const QString& base) const
{
    QSet<QString> names;
    collectNames(m_report, names);
    for (int i = 1;; ++i) {
        const QString candidate = base + QString::number(i);
        if (!names.contains(candidate))
            return candidate;
    }
}

// "sestava::TextObject" is cut after the last colon to "TextObject", then to "Text". Without a
// colon lastIndexOf() gives -1 and the whole name stays; the size check keeps a class named just
// "Object" from ending up empty.
QString DesignerDocument::namePrefix(const QMetaObject& meta)
{
    QString name = QString::fromLatin1(meta.className());
    name = name.mid(name.lastIndexOf(u':') + 1);
    if (name.endsWith(u"Object"_s) && name.size() > 6)
        name.chop(6);
    return name;
}

} // namespace sestava::designer
