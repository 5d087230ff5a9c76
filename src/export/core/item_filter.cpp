/*
 * Decides item by item what an export keeps. of() takes both switches from the job, keeps()
 * applies them to the band role stored in the item, and apply() does so for a whole page, leaving
 * the shared page itself unchanged.
 */
#include "export/core/item_filter.h"

#include "export/core/exporter.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sestava::exporting {

ItemFilter ItemFilter::of(const ExportJob& job)
{
    ItemFilter filter;
    filter.dataOnly = job.dataOnly;
    // A format without this option yields an invalid value here, which reads as false.
    filter.suppressPageHeadersFooters = job.options.value(u"SuppressPageHeadersFooters"_s).toBool();
    return filter;
}

bool ItemFilter::keeps(page::BandRole role) const
{
    using R = page::BandRole;
    switch (role) {
    case R::PageHeader:
    case R::PageFooter:
        return !dataOnly && !suppressPageHeadersFooters;
    case R::ReportTitle:
    case R::ReportSummary:
    case R::ColumnHeader:
    case R::ColumnFooter:
    case R::Overlay:
        return !dataOnly;
    case R::MasterData:
    case R::DetailData:
    case R::DataHeader:
    case R::DataFooter:
    case R::GroupHeader:
    case R::GroupFooter:
        return true;
    case R::Other:
        // Pages saved before items knew their band: nothing is dropped unseen.
        return true;
    }
    // Reached only by a role value not listed above; such an item is kept.
    return true;
}

bool ItemFilter::keeps(const page::Item& item) const
{
    return keeps(std::visit([](const page::ItemBase& it) { return it.role; }, item));
}

std::shared_ptr<const page::PreparedPage> ItemFilter::apply(std::shared_ptr<const page::PreparedPage> page) const
{
    // A null page comes back as null.
    if (!page || keepsEverything()
        || std::all_of(page->items.begin(), page->items.end(), [this](const page::Item& it) { return keeps(it); }))
        return page;
    // The given page is const, so the filtered one is a new page; only its size and items are
    // filled in.
    auto kept = std::make_shared<page::PreparedPage>();
    kept->size = page->size;
    kept->items.reserve(page->items.size());
    for (const page::Item& item : page->items) {
        if (keeps(item))
            kept->items.push_back(item);
    }
    return kept;
}

} // namespace sestava::exporting
