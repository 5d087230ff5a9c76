/*
 * Reduces a laid-out text to plain lines, one look and an alignment. Runs are sorted by baseline
 * and then x, joined into lines, and the free space left around them in the frame tells how the
 * text is aligned. A deferred text has no runs to measure, so its alignment comes from its own
 * fields and its line spans and baselines stay empty.
 */
#include "export/grid/grid_text.h"

#include "page/text_frame.h"

#include <algorithm>
#include <cmath>

namespace sestava::exporting {

namespace {

// Gaps on the two sides closer than this count as centred.
constexpr double alignTolerance = 0.3; // mm
constexpr double mmPerPoint = 25.4 / 72.0;

// 0 start, 1 centre, 2 end, from the free space before and after the text.
int alignFromGaps(double before, double after)
{
    const double difference = std::abs(before - after);
    // Gaps of 10 and 10.8 mm differ by 0.8, within a tenth of the larger, and count as centred.
    // Gaps of 20 and 2 mm mean the end. A text that fills its frame has no real gap on either side
    // and falls to the start.
    if (std::min(before, after) > alignTolerance
        && difference <= std::max(alignTolerance, 0.1 * std::max(before, after)))
        return 1;
    return after < before - alignTolerance ? 2 : 0;
}

} // namespace

GridText gridText(const page::TextItem& item, const page::PreparedReport& report)
{
    GridText out;
    std::vector<page::TextRun> runs = item.runs;
    if (runs.empty() && item.deferred) {
        const page::DeferredText& d = *item.deferred;
        page::TextRun run;
        run.text = QString(d.pattern).replace(page::totalPagesToken, QString::number(report.totalPages()));
        run.font = d.font;
        run.color = d.color;
        run.flags = d.flags;
        runs.push_back(run);
        out.hAlign = d.hAlign == 1 ? CellHAlign::Centre : d.hAlign == 2 ? CellHAlign::Right : CellHAlign::Left;
        out.vAlign = d.vAlign == 1 ? CellVAlign::Centre : d.vAlign == 2 ? CellVAlign::Bottom : CellVAlign::Top;
        out.font = report.font(run.font);
        out.color = run.color;
        out.flags = run.flags;
        out.lines << run.text;
        return out;
    }
    if (runs.empty())
        return out;

    std::stable_sort(runs.begin(), runs.end(), [](const page::TextRun& a, const page::TextRun& b) {
        if (std::abs(a.baseline - b.baseline) > 0.01)
            return a.baseline < b.baseline;
        return a.x < b.x;
    });
    out.font = report.font(runs.front().font);
    out.color = runs.front().color;
    out.flags = runs.front().flags;

    double lastBaseline = 0.0;
    for (const page::TextRun& run : runs) {
        // A new line starts when the baseline moves by more than the sort's own tolerance; runs on
        // one baseline are joined with nothing put between them.
        if (out.lines.isEmpty() || std::abs(run.baseline - lastBaseline) > 0.01) {
            out.lines << QString();
            out.lineSpans.emplace_back(run.x, run.x + run.width);
            out.baselines.push_back(run.baseline);
            lastBaseline = run.baseline;
        }
        out.lines.last() += run.text;
        auto& span = out.lineSpans.back();
        span.first = std::min(span.first, run.x);
        span.second = std::max(span.second, run.x + run.width);
    }

    const QSizeF frame = page::textFrameSize(item);
    // The smallest gap over all lines decides, so the widest line sets the alignment: spans 5 to
    // 45 and 10 to 40 in a 50 mm frame leave 5 on both sides, which is centred.
    double before = frame.width();
    double after = frame.width();
    for (const auto& [left, right] : out.lineSpans) {
        before = std::min(before, left);
        after = std::min(after, frame.width() - right);
    }
    out.hAlign = CellHAlign(alignFromGaps(before, after));

    const double em = out.font.sizePt * mmPerPoint;
    // The text is taken to reach 0.8 em above its first baseline and 0.2 em below its last. At 10
    // pt an em is 3.53 mm, so a first baseline at 10 mm leaves 7.18 mm above.
    const double top = out.baselines.front() - 0.8 * em;
    const double bottom = frame.height() - (out.baselines.back() + 0.2 * em);
    out.vAlign = CellVAlign(alignFromGaps(top, bottom));
    return out;
}

} // namespace sestava::exporting
