/*
 * Carries objects through the clipboard as the text of a throwaway report. Copying clones them
 * into a single band and serializes it; pasting loads the text into another temporary report and
 * moves the objects of its first band into the document. Both sides rely on that shape of one page
 * and one band.
 */
#include "designer/commands/clipboard.h"

#include "designer/document/designer_document.h"
#include "io/report_loader.h"
#include "io/report_writer.h"
#include "model/band.h"
#include "model/item_properties.h"
#include "model/kind_registry.h"
#include "model/report_object.h"
#include "model/report_page.h"
#include "objects/template_kinds.h"

#include <QMimeData>

using namespace Qt::StringLiterals;

namespace sestava::designer {
namespace {

// Clones an item with its whole subtree. The copy belongs to `parent`, so the recursion can ignore
// the result; an item of an unregistered kind is left out together with its children.
ReportItem* deepCopy(const ReportItem& item, QObject* parent)
{
    const ItemKind* kind = templateKinds().find(*item.metaObject());
    if (!kind)
        return nullptr;
    ReportItem* copy = kind->create(parent);
    copyProperties(item, *copy);
    for (const ReportItem* child : item.childItems<ReportItem>())
        deepCopy(*child, copy);
    return copy;
}

} // namespace

QString objectsMimeType()
{
    return u"application/x-sestava-objekty"_s;
}

QMimeData* copyObjects(const QList<ReportObject*>& objects)
{
    // Owns the page, the band and the clones and deletes them on return; what leaves is text.
    Report holder;
    auto* page = new ReportPage(&holder);
    auto* band = new Band(page);
    band->setName(u"Schranka"_s);
    for (const ReportObject* object : objects)
        deepCopy(*object, band);
    // Has no parent, so it belongs to the caller until handed on, for example to the clipboard.
    auto* data = new QMimeData;
    const QByteArray text = io::serializeReport(holder);
    data->setData(objectsMimeType(), text);
    data->setText(QString::fromUtf8(text));
    return data;
}

int pasteObjects(DesignerDocument& document, const QMimeData& data, Band* band)
{
    if (!band || !data.hasFormat(objectsMimeType()))
        return 0;
    Report holder;
    Diagnostics diagnostics;
    io::loadReportFromData(holder, data.data(objectsMimeType()), u"schránka"_s, diagnostics);
    if (holder.pages().empty() || holder.pages().front()->bands().empty())
        return 0;
    const std::vector<ReportObject*> objects = holder.pages().front()->bands().front()->objects();
    // Returns before the macro opens, so an empty paste leaves no undo step.
    if (objects.empty())
        return 0;
    QList<ReportItem*> pasted;
    document.beginMacro(u"Vložit ze schránky"_s);
    for (ReportObject* object : objects) {
        // Must come before the unique_ptr takes over, or the object would have two owners, the
        // temporary band and the pointer.
        object->setParent(nullptr);
        std::unique_ptr<ReportItem> item(object);
        // A pasted copy is a new object: a fresh name, never a clash.
        if (!object->name().isEmpty())
            object->setName(document.uniqueName(DesignerDocument::namePrefix(*object->metaObject())));
        // An object that was not inserted is missing from both the selection and the returned
        // count.
        if (ReportItem* inserted = document.insertItem(std::move(item), band))
            pasted.push_back(inserted);
    }
    document.endMacro();
    document.setSelection(pasted);
    return int(pasted.size());
}

} // namespace sestava::designer
