#pragma once
// One band filled for the current row: the outputs of its objects and its
// height after grow/shrink, positioned relative to the band's top-left until
// the page layout puts it on a page.

#include "fill/object_filler.h"

#include <QPointF>

#include <vector>

namespace sestava {

struct BandPlan;
struct FillRun;
class ReportObject;

struct BandOutput {
    const BandPlan* plan = nullptr;
    double height = 0.0;
    std::vector<ObjectOutput> objects; // parallel to plan->objects
};

// Whether the band prints for the current row (its visibleIf).
bool bandVisible(const BandPlan& plan, FillRun& run);
// Calls the band's before-print handler and fills its objects.
void fillBand(const BandPlan& plan, FillRun& run, FillContext& context, BandOutput& out);
// Fills the band's objects again for the same row, without calling the
// handlers a second time: a band that reads Page and moved to a new page.
void refillBand(BandOutput& band, FillRun& run, FillContext& context);
// Cuts `band` at `room` for the bottom of a page: each object crossing the
// cut keeps what of it ends above the cut (a text its lines) and the rest
// goes to `rest`, with the objects below it keeping their distance to it.
// An object that cannot be cut there goes to `rest` whole, unless
// `mustPlace` (the band starts an empty column) and it is taller than the
// column: then what lies below the cut is cut off and the object is added
// to `clipped`. False, leaving the band as it was, when nothing of the band
// would stay above the cut (never with `mustPlace`).
bool splitBand(BandOutput& band, double room, bool mustPlace, BandOutput& rest,
               std::vector<const ReportObject*>& clipped);
// Moves the band's primitives onto a page with the band's top-left at `origin`.
void putBand(BandOutput& band, QPointF origin, std::vector<page::Item>& pageItems);
void translateItem(page::Item& item, QPointF delta);

} // namespace sestava
