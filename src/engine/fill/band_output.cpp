#include "fill/band_output.h"

#include "fill/band_plan.h"
#include "fill/fill_run.h"
#include "model/band.h"
#include "model/report_object.h"

#include <algorithm>

namespace sestava {

namespace {

constexpr double epsilon = 0.001; // mm

void translateOutput(ObjectOutput& out, QPointF delta)
{
    out.box.translate(delta);
    for (page::Item& item : out.items)
        translateItem(item, delta);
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

void fillBand(const BandPlan& plan, FillRun& run, FillContext& context, BandOutput& out)
{
    const Band& band = *plan.band;
    out.plan = &plan;
    if (out.objects.size() != plan.objects.size())
        out.objects.resize(plan.objects.size());
    run.callHandler(band.onBeforePrint, band);

    double bottom = 0.0;
    for (std::size_t i = 0; i < plan.objects.size(); ++i) {
        const ObjectPlan& op = plan.objects[i];
        ObjectOutput& o = out.objects[i];
        o.clear();
        run.callHandler(op.object->onBeforePrint, *op.object);
        if (op.visible >= 0 && !run.script.evaluateCondition(op.visible)) {
            o.visible = false;
            continue;
        }
        op.filler->fill(context, o);
        run.callHandler(op.object->onAfterPrint, *op.object);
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

bool splitBand(BandOutput& band, double room, BandOutput& rest)
{
    double cut = room;
    for (bool moved = true; moved;) {
        moved = false;
        for (const ObjectOutput& o : band.objects) {
            const double top = o.box.top();
            if (!o.visible || top >= cut - epsilon || o.box.bottom() <= cut + epsilon)
                continue;
            double best = top;
            for (double p : o.splitPoints) {
                if (top + p <= cut + epsilon)
                    best = top + p;
            }
            if (best < cut - epsilon) {
                cut = best;
                moved = true;
            }
        }
    }
    if (cut <= epsilon)
        return false;

    rest.plan = band.plan;
    rest.objects.resize(band.objects.size());
    double restBottom = 0.0;
    for (std::size_t i = 0; i < band.objects.size(); ++i) {
        ObjectOutput& o = band.objects[i];
        ObjectOutput& r = rest.objects[i];
        r.clear();
        if (!o.visible || o.box.bottom() <= cut + epsilon) {
            r.visible = false;
            continue;
        }
        const double top = o.box.top();
        if (top >= cut - epsilon) {
            std::swap(o, r);
            o.clear();
            o.visible = false;
            translateOutput(r, QPointF(0.0, -cut));
        } else {
            band.plan->objects[i].filler->split(o, cut - top, r);
            translateOutput(r, QPointF(0.0, -top));
        }
        if (r.visible)
            restBottom = std::max(restBottom, r.box.bottom());
    }
    rest.height = std::max(band.height - cut, restBottom);
    band.height = cut;
    return true;
}

void putBand(BandOutput& band, QPointF origin, std::vector<page::Item>& pageItems)
{
    for (ObjectOutput& o : band.objects) {
        if (!o.visible)
            continue;
        for (page::Item& item : o.items) {
            translateItem(item, origin);
            pageItems.push_back(std::move(item));
        }
        o.items.clear();
    }
}

} // namespace sestava
