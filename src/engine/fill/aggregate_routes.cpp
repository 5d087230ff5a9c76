/*
 * Decides, for the bands of one template page, which data band's rows each aggregate is computed
 * over. routeAggregates() finds the scope of each band that has aggregates, Router::source() picks
 * the data band inside that scope from the data sets the argument reads, and the aggregate's index
 * is then added to that band's feed list. An aggregate that cannot be placed is left out of the
 * lists, and the routing goes on with the next one, so one run can report several errors.
 */
#include "fill/aggregate_routes.h"

#include "fill/band_plan.h"
#include "fill/fill_run.h"
#include "model/band.h"
#include "model/report_page.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sestava {

namespace {

using script::AggregateUse;

// The data band a group header groups (through nested groups), or null.
BandPlan* groupedData(BandPlan* band)
{
    // Nested groups are followed inwards; a band that is not a group is returned as it is, and a
    // group with nothing inside gives null.
    while (band && band->isGroup())
        band = band->inner;
    return band;
}

// A band counts as within itself, which the chain checks in source() rely on when just one band is
// involved.
bool isWithin(const BandPlan* band, const BandPlan* ancestor)
{
    for (const BandPlan* b = band; b; b = b->parent) {
        if (b == ancestor)
            return true;
    }
    return false;
}

// The first band in print order from `root` down its details that prints `set`.
BandPlan* printerIn(BandPlan* root, int set)
{
    // The band itself is tried before its details, and each detail's whole subtree before the next
    // detail. When two bands print the same set, the first found is used, so its rows are not
    // counted twice.
    if (root->dataSet == set)
        return root;
    for (BandPlan* detail : root->details) {
        if (BandPlan* found = printerIn(detail, set))
            return found;
    }
    return nullptr;
}

QString functionName(AggregateUse::Function function)
{
    switch (function) {
    case AggregateUse::Function::Sum: return QStringLiteral("SUM");
    case AggregateUse::Function::Count: return QStringLiteral("COUNT");
    case AggregateUse::Function::Avg: return QStringLiteral("AVG");
    case AggregateUse::Function::Min: return QStringLiteral("MIN");
    case AggregateUse::Function::Max: return QStringLiteral("MAX");
    }
    return {};
}

QString bandName(const BandPlan& plan)
{
    return plan.band->name().isEmpty() ? QStringLiteral("(pásmo bez názvu)") : plan.band->name();
}

// The rows a band's aggregates may go over.
struct Scope {
    BandPlan* owner = nullptr;     // the data band they belong to; null on page level
    // In a band's scope this holds just the owner. On page level it has one entry for each body
    // band that leads to data, in body order.
    std::vector<BandPlan*> roots;  // it, or the page's data bands
    QString pageName;
};

class Router {
public:
    explicit Router(FillRun& run) : m_run(run) {}

    // The band whose rows feed `use`; null (and a diagnostic) when none can be told.
    BandPlan* source(const AggregateUse& use, const Scope& scope)
    {
        // Several fields of one data set need a single lookup, so each set is kept once, in order
        // of first use.
        std::vector<int> sets;
        for (int slot : use.fieldSlots) {
            const int set = m_run.fields.dataSetOfSlot(slot);
            if (std::find(sets.begin(), sets.end(), set) == sets.end())
                sets.push_back(set);
        }
        // On page level this is the first data band alone; rows of the page's other data bands are
        // not added to a COUNT() without fields.
        if (sets.empty()) // COUNT() and arguments without fields count the scope's own rows
            return scope.roots.empty() ? nullptr : scope.roots.front();
        std::vector<std::pair<int, BandPlan*>> printers;
        for (int set : sets) {
            BandPlan* printer = nullptr;
            for (BandPlan* root : scope.roots) {
                if ((printer = printerIn(root, set)))
                    break;
            }
            // A master above the scope may join in: its row is the same for every row inside.
            for (BandPlan* b = scope.owner ? scope.owner->parent : nullptr; b && !printer; b = b->parent) {
                // Reached only when no band inside the scope prints the set, so a band inside
                // takes precedence over a master above.
                if (b->isData() && b->dataSet == set)
                    printer = b;
            }
            if (!printer) {
                notPrinted(use, scope, set);
                return nullptr;
            }
            printers.emplace_back(set, printer);
        }
        // The fields must come from one chain of master and detail bands:
        // the rows are those of the deepest, where its masters' rows are current.
        auto deepest = printers.front();
        // Starting from the first printer, the choice moves down whenever another lies inside it.
        // With master M and its detail D, M is replaced by D, and D stays if it came first.
        for (const auto& printer : printers) {
            if (isWithin(printer.second, deepest.second))
                deepest = printer;
        }
        // The deepest band must lie inside all the others. For two sibling details D1 and D2
        // neither is within the other, so the first stays chosen and the check against D2 fails.
        for (const auto& printer : printers) {
            if (!isWithin(deepest.second, printer.second)) {
                twoBranches(use, deepest.first, printer.first);
                return nullptr;
            }
        }
        // A master above the scope may supply values but not the rows. In a detail's footer an
        // aggregate of master fields alone ends at the master, outside the scope, and is reported;
        // with a detail field added, the deepest band is the detail and it passes.
        const bool inside = std::any_of(scope.roots.begin(), scope.roots.end(),
                                        [&](const BandPlan* root) { return isWithin(deepest.second, root); });
        if (!inside) {
            notPrinted(use, scope, deepest.first);
            return nullptr;
        }
        return deepest.second;
    }

private:
    QString place(const AggregateUse& use) const
    {
        return QStringLiteral("%1 (řádek %2, sloupec %3)").arg(functionName(use.function)).arg(use.line).arg(use.column);
    }

    void report(const AggregateUse& use, const QString& message)
    {
        Diagnostic d;
        d.severity = Severity::Error;
        d.kind = FaultKind::Template;
        d.message = message;
        d.object = use.where;
        d.line = use.line;
        d.column = use.column;
        m_run.diagnostics.add(std::move(d));
    }

    void notPrinted(const AggregateUse& use, const Scope& scope, int set)
    {
        // The wording follows the scope: the owner band if there is one, else the page by name,
        // else a general phrase for an unnamed page.
        QString printers = QStringLiteral("žádné datové pásmo stránky šablony");
        if (scope.owner)
            printers = QStringLiteral("pásmo „%1“ ani žádné jeho detailní pásmo").arg(bandName(*scope.owner));
        else if (!scope.pageName.isEmpty())
            printers = QStringLiteral("žádné datové pásmo stránky „%1“").arg(scope.pageName);
        report(use, QStringLiteral("%1 čte pole datové sady „%2“, kterou netiskne %3, takže nelze určit, přes "
                                   "které řádky počítat. Dejte výraz do pásma, pod nímž se tato datová sada "
                                   "tiskne, nebo opravte pole.")
                        .arg(place(use), m_run.fields.dataSetName(set), printers));
    }

    void twoBranches(const AggregateUse& use, int first, int second)
    {
        report(use, QStringLiteral("%1 míchá pole datových sad „%2“ a „%3“, které netisknou pásma jedné řady "
                                   "hlavních a detailních pásem, takže nelze určit, přes které řádky počítat. "
                                   "Rozdělte výraz na dvě agregační funkce, každou nad poli jedné datové sady.")
                        .arg(place(use), m_run.fields.dataSetName(first), m_run.fields.dataSetName(second)));
    }

    FillRun& m_run;
};

} // namespace

void routeAggregates(const PagePlan& page, std::deque<BandPlan>& bands, std::size_t firstBand, FillRun& run)
{
    // Built once for the page and used for all bands that find no owner of their own.
    Scope pageScope;
    pageScope.pageName = page.page->name();
    for (BandPlan* body : page.body) {
        if (BandPlan* data = groupedData(body))
            pageScope.roots.push_back(data);
    }
    Router router(run);
    // Bands before firstBand are not touched; the deque may already hold those of other pages.
    for (std::size_t i = firstBand; i < bands.size(); ++i) {
        BandPlan& p = bands[i];
        if (p.aggregates.empty())
            continue;
        // The nearest data band up the nesting, or the data band a group groups.
        Scope scope;
        // Set when the band itself, or one passed on the way up to the owner, is a page or column
        // footer. The climb stops at the owner, so a footer above it has no effect.
        bool placed = false;
        for (BandPlan* b = &p; b && !scope.owner; b = b->parent) {
            const Band::Type t = b->band->type;
            if (t == Band::Type::PageFooter || t == Band::Type::ColumnFooter)
                placed = true;
            // The band itself is tested first, so an aggregate in a data band goes over that
            // band's own scope, while one in a header or footer climbs to the parent.
            if (b->isData()) {
                scope.owner = b;
            } else if (b->isGroup()) {
                // For a group the data band lies inwards, not up the parents. If the group leads
                // to none, the climb ends and the page scope is used.
                scope.owner = groupedData(b);
                if (!scope.owner)
                    break;
            }
        }
        if (scope.owner)
            scope.roots.push_back(scope.owner);
        const Scope& used = scope.owner ? scope : pageScope;
        for (int aggregate : p.aggregates) {
            BandPlan* source = router.source(run.aggregates.use(aggregate), used);
            if (!source)
                continue;
            // Aggregates shown in page or column footers go into a list of their own, and the
            // source band is flagged through countsOnPage.
            auto& feed = placed ? source->feedPlaced : source->feed;
            feed.push_back(aggregate);
            if (placed)
                source->countsOnPage = true;
        }
    }
}

} // namespace sestava
