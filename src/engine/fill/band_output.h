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
// Cuts `band` at the lowest point at or above `room` where every object
// crossing it can be cut (text between lines, other objects above their
// top); the part below goes to `rest`. False when nothing would stay above.
bool splitBand(BandOutput& band, double room, BandOutput& rest);
// Moves the band's primitives onto a page with the band's top-left at `origin`.
void putBand(BandOutput& band, QPointF origin, std::vector<page::Item>& pageItems);
void translateItem(page::Item& item, QPointF delta);

} // namespace sestava
