/*
 * Finds, reads and replaces the text of a prepared page's text items. All three take an item's
 * runs from visibleRuns, so deferred text is resolved with the current page total first. A match
 * holds its item's index in page.items and a rectangle measured from the font; both describe the
 * page as it was then, so replaceItemText leaves earlier matches in that item out of date.
 */
#include "preview/text_search.h"

#include "page/text_frame.h"
#include "text/font_registry.h"
#include "text/run_glyphs.h"
#include "text/text_layout.h"

#include <cmath>

namespace sestava::preview {
namespace {

const page::TextItem* asText(const page::Item& item)
{
    return std::get_if<page::TextItem>(&item);
}

std::vector<page::TextRun> visibleRuns(const page::TextItem& item, page::PreparedReport& report)
{
    if (item.deferred)
        return text::resolveDeferred(item, report.totalPages(), report);
    return item.runs;
}

// The part of a run from character `from` to `to` as a page rectangle.
QRectF runPart(const page::TextItem& item, const page::TextRun& run, int from, int to, page::PreparedReport& report)
{
    const page::FontKey key = report.font(run.font);
    const text::FontFace& face = text::FontRegistry::instance().face(key.family, key.bold, key.italic);
    // The advance of the characters before the part is its offset in the run: for characters 3 to
    // 5, the first 3 give the start and the next 2 the width.
    const double start = text::runAdvance(face, key.sizePt, QStringView(run.text).left(from), run.wordSpacing);
    const double width = text::runAdvance(face, key.sizePt, QStringView(run.text).mid(from, to - from), run.wordSpacing);
    const double ascent = face.ascentMm(key.sizePt);
    const double descent = face.descentMm(key.sizePt);
    const QRectF inFrame(run.x + start, run.baseline - ascent, width, ascent + descent);
    return page::textFrameToPage(item).mapRect(inFrame);
}

} // namespace

std::vector<TextMatch> findOnPage(const page::PreparedPage& page, int pageIndex, page::PreparedReport& report,
                                  const QString& needle, Qt::CaseSensitivity cs)
{
    std::vector<TextMatch> matches;
    // An empty needle would match at 0 and step on by nothing, so the loop below would never end.
    if (needle.isEmpty())
        return matches;
    for (int i = 0; i < int(page.items.size()); ++i) {
        const page::TextItem* item = asText(page.items[i]);
        if (!item)
            continue;
        for (const page::TextRun& run : visibleRuns(*item, report)) {
            // The next search starts behind the match, so matches don't overlap: "aa" in "aaaa" is
            // found at 0 and 2, not at 1.
            for (qsizetype at = run.text.indexOf(needle, 0, cs); at >= 0;
                 at = run.text.indexOf(needle, at + needle.size(), cs)) {
                matches.push_back({pageIndex, i, runPart(*item, run, int(at), int(at + needle.size()), report)});
            }
        }
    }
    return matches;
}

std::optional<int> textItemAt(const page::PreparedPage& page, QPointF pointMm)
{
    // The cast comes before the subtraction, so an empty page starts at -1 and skips the loop.
    for (int i = int(page.items.size()) - 1; i >= 0; --i)
        if (const page::TextItem* item = asText(page.items[i]); item && item->box.contains(pointMm))
            return i;
    return std::nullopt;
}

QString itemText(const page::TextItem& item, page::PreparedReport& report)
{
    QString out;
    // NAN stands for no run yet and keeps a line break from preceding the first one.
    double lastBaseline = NAN;
    for (const page::TextRun& run : visibleRuns(item, report)) {
        if (!std::isnan(lastBaseline) && std::abs(run.baseline - lastBaseline) > 0.01)
            out += u'\n';
        out += run.text;
        lastBaseline = run.baseline;
    }
    return out;
}

void replaceItemText(page::TextItem& item, const QString& newText, page::PreparedReport& report)
{
    const std::vector<page::TextRun> runs = visibleRuns(item, report);
    text::Span span;
    span.text = newText;
    if (!runs.empty()) {
        span.font = report.font(runs.front().font);
        span.color = runs.front().color;
        span.flags = runs.front().flags;
    }
    text::LayoutSpec spec;
    const QSizeF frame = page::textFrameSize(item);
    spec.width = frame.width();
    spec.height = frame.height();
    spec.wordWrap = true;
    if (!runs.empty()) {
        // Read the alignment from where the first line sits in the frame.
        const page::TextRun& first = runs.front();
        const double left = first.x;
        const double right = frame.width() - (first.x + first.width);
        // In a frame 50 wide, a first run 10 wide at x 20 leaves 20 on both sides, so centred; at
        // x 38 it leaves 38 and 2, so right. A left gap of 0.5 or less never counts as centred.
        if (std::abs(left - right) < 0.5 && left > 0.5)
            spec.hAlign = text::HAlign::Center;
        else if (right < left)
            spec.hAlign = text::HAlign::Right;
        const double pad = std::min({left, right, 2.0});
        spec.padding = QMarginsF(std::max(0.0, pad), 0.5, std::max(0.0, pad), 0.5);
    }
    text::LaidOutText laid = text::layoutText({span}, spec, report);
    item.runs = std::move(laid.runs);
    // visibleRuns prefers deferred to runs, so leaving it set would hide the new text.
    item.deferred.reset();
    item.value.reset(); // the text typed in is no longer the value it showed
}

} // namespace sestava::preview
