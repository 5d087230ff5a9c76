#include "fill/band_output.h"

#include "fill/band_plan.h"
#include "fill/fill_run.h"
#include "fill/item_clip.h"
#include "model/band.h"
#include "model/report_object.h"

#include <algorithm>
#include <cmath>

namespace sestava {

namespace {

constexpr double epsilon = 0.001; // mm

void translateOutput(ObjectOutput& out, QPointF delta)
{
    out.box.translate(delta);
    for (page::Item& item : out.items)
        translateItem(item, delta);
}

// Objects below one that grew (or shrank) move with it, so a growing text
// pushes down what follows it instead of printing over it; objects beside it
// stay. An object follows every object above it (top at or below that one's
// designed bottom) that is not itself above another object above it, and
// takes the largest move among them: growth thus passes down a stack, and a
// shrinking text pulls up only what nothing else holds in place.
void moveObjectsBelowStretched(std::vector<ObjectOutput>& objects)
{
    const bool stretched = std::any_of(objects.begin(), objects.end(),
                                       [](const ObjectOutput& o) { return std::abs(o.growth) > epsilon; });
    if (!stretched)
        return;
    struct Place {
        double top = 0.0;
        double bottom = 0.0; // as designed
        double move = 0.0;
        bool takesPart = false;
    };
    // Objects hidden by their condition take no part; a text shrunk to nothing does.
    std::vector<Place> places(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ObjectOutput& o = objects[i];
        places[i] = {o.box.top(), o.box.bottom() - o.growth, 0.0, o.visible || o.growth != 0.0};
    }
    const auto above = [&](std::size_t a, std::size_t b) {
        return a != b && places[a].takesPart && places[a].bottom <= places[b].top + epsilon;
    };
    std::vector<std::size_t> order(objects.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return places[a].top < places[b].top; });
    for (std::size_t i : order) {
        if (!places[i].takesPart)
            continue;
        bool any = false;
        double move = 0.0;
        for (std::size_t j : order) {
            if (!above(j, i))
                continue;
            const bool covered = std::any_of(order.begin(), order.end(), [&](std::size_t k) {
                return k != j && above(k, i) && above(j, k);
            });
            if (covered)
                continue;
            const double m = places[j].move + objects[j].growth;
            move = any ? std::max(move, m) : m;
            any = true;
        }
        places[i].move = move;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (std::abs(places[i].move) > epsilon)
            translateOutput(objects[i], QPointF(0.0, places[i].move));
    }
}

} // namespace

void translateItem(page::Item& item, QPointF delta)
{
    std::visit(
        [delta](auto& it) {
            it.box.translate(delta);
            if constexpr (std::is_same_v<std::decay_t<decltype(it)>, page::ImageItem>) {
                if (it.clip)
                    it.clip->translate(delta);
            }
        },
        item);
}

bool bandVisible(const BandPlan& plan, FillRun& run)
{
    return plan.visible < 0 || run.script.evaluateCondition(plan.visible);
}

namespace {

void fillObjects(const BandPlan& plan, FillRun& run, FillContext& context, BandOutput& out, bool handlers)
{
    const Band& band = *plan.band;
    for (std::size_t i = 0; i < plan.objects.size(); ++i) {
        const ObjectPlan& op = plan.objects[i];
        ObjectOutput& o = out.objects[i];
        o.clear();
        if (handlers)
            run.callHandler(op.object->onBeforePrint, *op.object);
        if (op.visible >= 0 && !run.script.evaluateCondition(op.visible)) {
            o.visible = false;
            continue;
        }
        op.filler->fill(context, o);
        if (handlers)
            run.callHandler(op.object->onAfterPrint, *op.object);
    }
    moveObjectsBelowStretched(out.objects);
    double bottom = 0.0;
    for (const ObjectOutput& o : out.objects) {
        if (o.visible)
            bottom = std::max(bottom, o.box.bottom());
    }
    double height = band.height;
    if (band.canGrow)
        height = std::max(height, bottom);
    if (band.canShrink)
        height = std::min(height, bottom);
    out.height = std::max(0.0, height);
}

} // namespace

void fillBand(const BandPlan& plan, FillRun& run, FillContext& context, BandOutput& out)
{
    out.plan = &plan;
    if (out.objects.size() != plan.objects.size())
        out.objects.resize(plan.objects.size());
    run.callHandler(plan.band->onBeforePrint, *plan.band);
    fillObjects(plan, run, context, out, true);
}

void refillBand(BandOutput& band, FillRun& run, FillContext& context)
{
    fillObjects(*band.plan, run, context, band, false);
}

namespace {

// What happens to one object when its band is cut.
enum class CutKind { Above, Below, Split, Move, ClipFirstLine, Clip };

struct ObjectCut {
    CutKind kind = CutKind::Above;
    double at = 0.0; // where a text is split, below its top
};

ObjectCut cutOf(const ObjectOutput& o, double cut, bool mustPlace)
{
    const double top = o.box.top();
    if (!o.visible || o.box.bottom() <= cut + epsilon)
        return {CutKind::Above};
    if (top >= cut - epsilon)
        return {CutKind::Below};
    // Below the last of its lines that ends above the cut.
    const auto first = o.splitPoints.begin() + std::ptrdiff_t(o.firstSplit);
    const auto after = std::upper_bound(first, o.splitPoints.end(), cut + epsilon - top + o.cutAway);
    if (after != first)
        return {CutKind::Split, *(after - 1) - o.cutAway};
    // Nothing of it fits above the cut: it goes on whole, unless this is an
    // empty column and it would not fit into one anyway.
    if (!mustPlace)
        return {CutKind::Move};
    if (o.canSplit()) {
        const double firstLine = *first - o.cutAway;
        return firstLine <= cut + epsilon ? ObjectCut{CutKind::Move} : ObjectCut{CutKind::ClipFirstLine, firstLine};
    }
    return o.box.height() <= cut + epsilon ? ObjectCut{CutKind::Move} : ObjectCut{CutKind::Clip};
}

// In the part of a band after a cut, the objects that were wholly below the
// cut keep their designed distance to the objects above them that go on
// (the largest such place wins, as when the band grew); the others keep
// their place. "Above" and the distances are those of the template; an
// object follows only the nearest ones, not those above them.
void keepDistancesBelow(const BandPlan& plan, std::vector<ObjectOutput>& rest, const std::vector<bool>& wasBelow)
{
    const auto design = [&](std::size_t i) { return plan.objects[i].object->geometry(); };
    const auto above = [&](std::size_t a, std::size_t b) {
        return a != b && rest[a].visible && design(a).bottom() <= design(b).top() + epsilon;
    };
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i].visible)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return design(a).top() < design(b).top(); });
    for (std::size_t i : order) {
        if (!wasBelow[i])
            continue;
        bool any = false;
        double top = 0.0;
        for (std::size_t j : order) {
            if (!above(j, i))
                continue;
            const bool covered = std::any_of(order.begin(), order.end(), [&](std::size_t k) {
                return k != j && above(k, i) && above(j, k);
            });
            if (covered)
                continue;
            const double t = rest[j].box.bottom() + design(i).top() - design(j).bottom();
            top = any ? std::max(top, t) : t;
            any = true;
        }
        if (any && std::abs(top - rest[i].box.top()) > epsilon)
            translateOutput(rest[i], QPointF(0.0, top - rest[i].box.top()));
    }
}

// Drops what of `o` lies below `cut`.
void clipOutput(ObjectOutput& o, double cut)
{
    std::erase_if(o.items, [cut](page::Item& item) { return !clipItem(item, cut); });
    o.box.setBottom(std::max(o.box.top(), cut));
    o.firstSplit = o.splitPoints.size();
}

} // namespace

bool splitBand(BandOutput& band, double room, bool mustPlace, BandOutput& rest,
               std::vector<const ReportObject*>& clipped)
{
    const double cut = room;
    const BandPlan& plan = *band.plan;
    bool anyAbove = false;
    for (const ObjectOutput& o : band.objects) {
        const CutKind c = cutOf(o, cut, mustPlace).kind;
        anyAbove = anyAbove || (o.visible && (c == CutKind::Above || c == CutKind::Split));
    }
    if (!anyAbove && !mustPlace)
        return false;

    rest.plan = band.plan;
    rest.objects.resize(band.objects.size());
    std::vector<bool> wasBelow(band.objects.size(), false);
    for (std::size_t i = 0; i < band.objects.size(); ++i) {
        ObjectOutput& o = band.objects[i];
        ObjectOutput& r = rest.objects[i];
        r.clear();
        const ObjectCut c = cutOf(o, cut, mustPlace);
        const double top = o.box.top();
        switch (c.kind) {
        case CutKind::Above:
            r.visible = false;
            continue;
        case CutKind::Below:
            std::swap(o, r);
            o.clear();
            o.visible = false;
            translateOutput(r, QPointF(0.0, -cut));
            wasBelow[i] = true;
            continue;
        case CutKind::Split:
        case CutKind::ClipFirstLine:
            plan.objects[i].filler->split(o, c.at, r);
            break;
        case CutKind::Move:
            std::swap(o, r);
            o.clear();
            o.visible = false;
            break;
        case CutKind::Clip:
            r.visible = false;
            break;
        }
        if (c.kind == CutKind::ClipFirstLine || c.kind == CutKind::Clip) {
            clipOutput(o, cut);
            clipped.push_back(plan.objects[i].object);
        }
        // What goes on starts at the top of the rest.
        if (r.visible)
            translateOutput(r, QPointF(0.0, -top));
    }
    keepDistancesBelow(plan, rest.objects, wasBelow);
    double restBottom = 0.0;
    for (const ObjectOutput& r : rest.objects) {
        if (r.visible)
            restBottom = std::max(restBottom, r.box.bottom());
    }
    rest.height = std::max(band.height - cut, restBottom);
    band.height = cut;
    return true;
}

void putBand(BandOutput& band, QPointF origin, std::vector<page::Item>& pageItems)
{
    for (std::size_t i = 0; i < band.objects.size(); ++i) {
        ObjectOutput& o = band.objects[i];
        if (!o.visible)
            continue;
        if (o.cutAway > 0.0)
            band.plan->objects[i].filler->finishCut(o);
        for (page::Item& item : o.items) {
            translateItem(item, origin);
            std::visit([role = band.plan->role](page::ItemBase& it) { it.role = role; }, item);
            pageItems.push_back(std::move(item));
        }
        o.items.clear();
    }
}

} // namespace sestava
