/*
 * Holds a template as a tree of QObject children and lists them by type on demand, so there is no
 * second list to keep in step. The constructor makes the one data dictionary, which clear keeps
 * and copying fills rather than replaces. copyReport works from the top down: an item's properties
 * first, then its children, with new items made by the registry.
 */
#include "model/report.h"

#include "model/data_items.h"
#include "model/dialog_page.h"
#include "model/item_properties.h"
#include "model/kind_registry.h"
#include "model/report_page.h"
#include "model/style.h"

namespace sestava {

namespace {

// Compares names case-sensitively in child order; among duplicates the first one wins.
template <class T>
T* findByName(const std::vector<T*>& items, const QString& name)
{
    for (T* item : items)
        if (item->name() == name)
            return item;
    return nullptr;
}

// Copies the children of `from` under `to`, depth first, in order.
bool copyChildren(const ReportItem& from, ReportItem& to, const KindRegistry& kinds)
{
    for (const ReportItem* child : from.childItems<ReportItem>()) {
        // The dictionary comes with the report.
        auto* report = qobject_cast<Report*>(&to);
        // The Report constructor has already made a dictionary, so it is filled in place; creating
        // another would leave two, and data() returns just one.
        ReportItem* copy = report && qobject_cast<const DataDictionary*>(child)
                             ? report->data()
                             : kinds.create(child->elementName(), &to);
        // Giving up halfway leaks nothing: items made so far are children of the copy, which
        // copyReport's unique_ptr deletes.
        if (!copy)
            return false;
        copyProperties(*child, *copy);
        copy->setSourcePosition(child->sourcePosition());
        if (!copyChildren(*child, *copy, kinds))
            return false;
    }
    return true;
}

} // namespace

std::unique_ptr<Report> copyReport(const Report& report, const KindRegistry& kinds)
{
    auto copy = std::make_unique<Report>();
    copyProperties(report, *copy);
    // Source position and file name are not Qt properties, so copyProperties passes them over.
    copy->setSourcePosition(report.sourcePosition());
    copy->setFileName(report.fileName());
    if (!copyChildren(report, *copy, kinds))
        return nullptr;
    return copy;
}

Report::Report(QObject* parent) : ReportItem(parent)
{
    new DataDictionary(this);
}

DataDictionary* Report::data() const
{
    // The null name matches any dictionary, whatever it is called.
    return findChild<DataDictionary*>(QString(), Qt::FindDirectChildrenOnly);
}

std::vector<ReportPage*> Report::pages() const { return childItems<ReportPage>(); }
std::vector<DialogPage*> Report::dialogPages() const { return childItems<DialogPage>(); }
std::vector<Variable*> Report::variables() const { return childItems<Variable>(); }
std::vector<Style*> Report::styles() const { return childItems<Style>(); }

Style* Report::style(const QString& name) const { return findByName(styles(), name); }
Variable* Report::variable(const QString& name) const { return findByName(variables(), name); }

void Report::clear()
{
    // The dictionary object stays (others may hold it); only its contents go.
    // Copies of the child lists: deleting a child changes its parent's list.
    DataDictionary* dictionary = data();
    for (QObject* child : QObjectList(children()))
        if (child != dictionary)
            delete child;
    for (QObject* child : QObjectList(dictionary->children()))
        delete child;

    // A new report supplies the defaults, so a property added later is reset here without further
    // code, provided that it is stored and has an initializer.
    const Report fresh;
    copyProperties(fresh, *this);
    copyProperties(*fresh.data(), *dictionary);
}

bool Report::acceptsChild(const ReportItem& child) const
{
    if (qobject_cast<const DataDictionary*>(&child)) {
        // The dictionary already owned is accepted again, but not a second one.
        const DataDictionary* own = data();
        return own == nullptr || own == &child;
    }
    return qobject_cast<const Variable*>(&child) || qobject_cast<const Style*>(&child)
        || qobject_cast<const ReportPage*>(&child) || qobject_cast<const DialogPage*>(&child);
}

} // namespace sestava
