#pragma once
// Which data band's rows feed each aggregate of a template page. An
// aggregate goes over the rows of the data set its argument reads, each row
// once, at the band that prints that data set inside the scope of the band
// showing it: a data band with its headers, footers and details, a group's
// data band, or for page-level bands the whole page. Where that band cannot
// be told, a diagnostic names the object and the place in its text.

#include <cstddef>
#include <deque>

namespace sestava {

struct BandPlan;
struct FillRun;
struct PagePlan;

// Routes the aggregates of bands[firstBand...], the bands of one page.
void routeAggregates(const PagePlan& page, std::deque<BandPlan>& bands, std::size_t firstBand, FillRun& run);

} // namespace sestava
