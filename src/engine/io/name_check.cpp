/*
 * Walks a report's item tree depth first and adds a diagnostic for each repeated name. Names live
 * in two scopes: one map lasts for the whole walk, and one hash is made for each parent. The kind
 * of an item decides which of the two its name goes into. The first holder of a name stays in its
 * table, so a third use is again reported against the first.
 */
#include "io/name_check.h"

#include "io/item_description.h"
#include "model/band.h"
#include "model/data_items.h"
#include "model/dialog_page.h"
#include "model/report.h"
#include "model/report_object.h"

#include <QHash>

#include <map>

namespace sestava::io {

namespace {

bool isReportWide(const ReportItem& item)
{
    return qobject_cast<const ReportObject*>(&item) || qobject_cast<const Band*>(&item)
        || qobject_cast<const DataSetItem*>(&item) || qobject_cast<const DialogPage*>(&item)
        || qobject_cast<const DialogControl*>(&item);
}

void addClash(const ReportItem& first, const ReportItem& second, const QString& rule, Diagnostics& diagnostics)
{
    QString firstPlace = describeItem(first);
    if (first.sourcePosition().line > 0)
        firstPlace += QStringLiteral(" na řádku %1").arg(first.sourcePosition().line);
    Diagnostic d;
    // The multi-argument arg() fills the places in one pass, so an item name that itself holds
    // "%2" is not expanded again.
    d.message = QStringLiteral("Název „%1“ je použit dvakrát: %2 a %3. %4 Přejmenujte jeden z nich.")
                    .arg(second.name(), firstPlace, describeItem(second), rule);
    d.object = second.name();
    d.line = second.sourcePosition().line;
    d.column = second.sourcePosition().column;
    diagnostics.add(std::move(d));
}

class NameChecker {
public:
    explicit NameChecker(Diagnostics& diagnostics) : m_out(diagnostics) {}

    // Checks the children and not the parent itself, so the report's own name takes no part. A
    // nameless child is skipped, but its descendants are still visited.
    void check(const ReportItem& parent)
    {
        // Made anew in each call, so equal names under different parents do not clash here.
        QHash<QString, const ReportItem*> siblings; // element + '/' + name
        for (const ReportItem* child : parent.childItems<ReportItem>()) {
            if (!child->name().isEmpty()) {
                if (isReportWide(*child))
                    checkReportWide(*child);
                else
                    checkSibling(*child, siblings);
            }
            check(*child);
        }
    }

private:
    void checkReportWide(const ReportItem& item)
    {
        const auto [it, inserted] = m_reportWide.try_emplace(item.name(), &item);
        if (!inserted)
            addClash(*it->second, item,
                     QStringLiteral("Objekty, pásy, datové sady a dialogy s jejich prvky musí mít v celé šabloně různé názvy, "
                                    "protože se na ně odkazují výrazy a skripty."),
                     m_out);
    }

    void checkSibling(const ReportItem& item, QHash<QString, const ReportItem*>& siblings)
    {
        // The element name is part of the key, so siblings of different kinds may share a name.
        const QString key = item.elementName() + u'/' + item.name();
        const auto found = siblings.constFind(key);
        if (found == siblings.constEnd())
            siblings.insert(key, &item);
        else
            addClash(**found, item, QStringLiteral("Prvky stejného druhu na jednom místě musí mít různé názvy."),
                     m_out);
    }

    Diagnostics& m_out;
    std::map<QString, const ReportItem*> m_reportWide;
};

} // namespace

void checkNames(const Report& report, Diagnostics& diagnostics)
{
    NameChecker(diagnostics).check(report);
}

} // namespace sestava::io
