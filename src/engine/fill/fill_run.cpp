/*
 * Carries out steps that bands share during a fill pass: calling script handlers, passing finished
 * pages on and recording outline entries. A failing handler or sink sets `failed`, which
 * shouldStop() then reports.
 */
#include "fill/fill_run.h"

#include "fill/band_plan.h"
#include "model/report_item.h"

#include <algorithm>

namespace sestava {

void FillRun::callHandler(const QString& function, const ReportItem& sender)
{
    if (failed || function.isEmpty())
        return;
    if (!script.callHandler(function.trimmed(), sender.name()))
        failed = true;
}

void FillRun::deliver(page::PreparedPage&& page)
{
    const bool provisional = !lastPass && !staleMoves.empty();
    // `pagesDone` is still this page's 0-based index here: with `pagesDelivered` at 3, pages 0 to
    // 2 are skipped and page 3 is the first that may reach the sink.
    if (pagesDone >= pagesDelivered && !provisional && !sink.add(std::move(page)))
        failed = true;
    ++pagesDone;
}

bool FillRun::breaksBefore(int keep) const
{
    // The search relies on `breakBefore` being ascending.
    return std::binary_search(breakBefore.begin(), breakBefore.end(), keep);
}

BandOutput& FillRun::output(const BandPlan& plan)
{
    return outputs[std::size_t(plan.index)];
}

void FillRun::addOutline(const BandPlan& plan, int page, double y)
{
    if (plan.outline < 0 && plan.outlineText.parts.empty())
        return;
    QString title = plan.outline >= 0 ? script.evaluate(plan.outline).toString()
                                      : script.evaluateText(plan.outlineText, script::DisplayFormat());
    if (title.isEmpty())
        return;
    outline.push_back(OutlineRecord{plan.depth, std::move(title), page, y});
}

} // namespace sestava
