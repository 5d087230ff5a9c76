#pragma once
// Which printed items an export keeps, by the band that printed them: every
// format asks here, so DataOnly and SuppressPageHeadersFooters mean the same
// in all of them.

#include "page/page_items.h"

#include <memory>

namespace sestava::exporting {

struct ExportJob;

struct ItemFilter {
    // Only data bands (master and detail) with their data headers and
    // footers and the group headers and footers around them.
    bool dataOnly = false;
    // Page headers and page footers left out.
    bool suppressPageHeadersFooters = false;

    // The job's DataOnly and, for a format that has it, its
    // SuppressPageHeadersFooters option.
    static ItemFilter of(const ExportJob& job);

    bool keepsEverything() const { return !dataOnly && !suppressPageHeadersFooters; }
    bool keeps(page::BandRole role) const;
    bool keeps(const page::Item& item) const;
    // The page itself when every item stays, else a copy without the others.
    std::shared_ptr<const page::PreparedPage> apply(std::shared_ptr<const page::PreparedPage> page) const;
};

} // namespace sestava::exporting
