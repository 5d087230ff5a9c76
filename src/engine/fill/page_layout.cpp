/*
 * Lays filled bands out on pages, or on one long strip for a subreport. The caller runs begin(),
 * then place() and placeLabel() for the flow, then finish(), which closes the last page. They
 * share the cursor m_y: openPage() and openColumn() set it below the headers, putFlow() moves it
 * down, and m_bottom, already raised by the footers, limits it. When a band does not fit,
 * breakColumn() looks for a kept group to take along and breakColumnMoving() closes the column or
 * page, opens the next and shifts the group's items, marks and outline entries there.
 */
#include "fill/page_layout.h"

#include "fill/band_plan.h"
#include "fill/fill_run.h"
#include "model/band.h"
#include "model/report_object.h"
#include "model/report_page.h"

#include <algorithm>
#include <iterator>

namespace sestava {

namespace {

// Slack for comparing sums of heights: a band of 50.0005 mm still fits into a room of 50 mm.
constexpr double epsilon = 0.001; // mm
// A subreport's strip has no bottom that a real report reaches.
constexpr double stripLength = 1e7; // mm

} // namespace

PageLayout::PageLayout(FillRun& run, FillContext& context, const PagePlan& plan, SubreportStrip* strip)
    : m_run(run)
    , m_context(context)
    , m_plan(plan)
    , m_strip(strip)
{
    const ReportPage& page = *plan.page;
    // The early return leaves one column and no gap, so columnX() stays 0 in a strip.
    if (m_strip) {
        m_pageSize = QSizeF(m_strip->width, stripLength);
        m_area = QRectF(QPointF(0.0, 0.0), m_pageSize);
        m_columnWidth = m_strip->width;
        return;
    }
    m_pageSize = page.pageSize();
    m_area = page.printableRect();
    m_columns = std::max(1, page.columns);
    m_columnGap = std::max(0.0, page.columnGap);
    // With an area of 190 mm, 3 columns and a gap of 5 mm, each column gets (190 - 10) / 3 = 60
    // mm. The lower limit of 1 on m_columns keeps this from dividing by zero.
    m_columnWidth = page.columnWidth > 0.0 ? page.columnWidth
                                           : (m_area.width() - (m_columns - 1) * m_columnGap) / m_columns;
}

int PageLayout::currentPage() const
{
    // Scripts count pages from 1, the layout and the outline from 0.
    return m_run.script.state().page - 1;
}

double PageLayout::columnX() const
{
    return m_area.left() + m_column * (m_columnWidth + m_columnGap);
}

double PageLayout::emptyColumnHeight() const
{
    // Measured from above the column header and the reprinted headers, which openColumn() places
    // below m_columnTop. The room really left in a new column can therefore be smaller, and
    // place() checks it again after each break.
    return m_bottom - m_columnTop;
}

bool PageLayout::footerPrints(bool last) const
{
    const BandPlan* footer = m_strip ? nullptr : m_plan.pageFooter;
    // On a page that is both first and last, both switches must allow the footer.
    return footer && (!m_firstPage || footer->band->printOnFirstPage) && (!last || footer->band->printOnLastPage);
}

BandOutput* PageLayout::fillFixed(const BandPlan& plan)
{
    if (!bandVisible(plan, m_run))
        return nullptr;
    BandOutput& out = m_run.output(plan);
    fillBand(plan, m_run, m_context, out);
    return &out;
}

std::optional<double> PageLayout::putFixed(const BandPlan& plan, QPointF origin, bool reprint)
{
    BandOutput* out = fillFixed(plan);
    if (!out)
        return std::nullopt;
    putBand(*out, origin, m_page.items);
    if (!reprint)
        m_run.addOutline(plan, currentPage(), origin.y());
    m_run.callHandler(plan.band->onAfterPrint, *plan.band);
    return out->height;
}

double PageLayout::putFixedWithChild(const BandPlan& plan)
{
    // m_y stays where it is; the caller adds the returned sum. A title of 20 mm with a child of 5
    // mm gives 25.
    const std::optional<double> height = putFixed(plan, QPointF(m_area.left(), m_y));
    // A hidden band hides its child too.
    if (!height || !plan.child)
        return height.value_or(0.0);
    return *height + putFixed(*plan.child, QPointF(m_area.left(), m_y + *height)).value_or(0.0);
}

void PageLayout::begin()
{
    openPage(0);
}

void PageLayout::openPage(std::size_t reprints)
{
    m_page = page::PreparedPage();
    m_page.size = m_pageSize;
    // Growing the vector would copy every item (the variant's move may throw).
    m_page.items.reserve(m_itemsPerPage + m_itemsPerPage / 4 + 16);
    m_y = m_area.top();
    m_pageUsed = false;
    const Band* top = nullptr; // the lowest band at the top of the page
    if (m_firstPage && m_plan.title) {
        m_y += putFixedWithChild(*m_plan.title);
        top = m_plan.title->band;
        noteStripCut();
    }
    // Set even when no header prints, so that the range is empty and closePage() erases nothing.
    m_headerBegin = m_headerEnd = m_page.items.size();
    const BandPlan* header = m_strip ? nullptr : m_plan.pageHeader;
    if (header && (!m_firstPage || header->band->printOnFirstPage)) {
        m_y += putFixedWithChild(*header);
        m_headerEnd = m_page.items.size();
        top = header->band;
    }
    m_bottom = m_area.bottom();
    // Whether this page will be the last is not known yet, so the room is reserved as for any
    // other page. With the area ending at 287 mm, a page footer of 15 and a column footer of 7,
    // the flow ends at 265.
    if (footerPrints(false))
        m_bottom -= m_plan.pageFooter->band->height;
    if (m_plan.columnFooter && !m_strip)
        m_bottom -= m_plan.columnFooter->band->height;
    if (top && m_y > m_bottom + epsilon) {
        // Bands at the top of a page are never cut.
        warnOnce(*top, QStringLiteral("Pásmo „%1“ na začátku strany se s patičkami nevejde na stranu a přesahuje "
                                      "přes patičku nebo spodní okraj strany. Zmenšete nadpis nebo záhlaví strany.")
                           .arg(top->name()));
    }
    m_columnTop = m_y;
    m_column = 0;
    openColumn(reprints);
}

void PageLayout::openColumn(std::size_t reprints)
{
    m_y = m_columnTop;
    // The column header and reprinted headers do not count as use. A column holding only them is
    // still empty for place(), which then does not move a band on in search of room it would not
    // gain.
    m_columnUsed = false;
    m_headers.reset();
    if (m_plan.columnHeader && !m_strip)
        m_y += putFixed(*m_plan.columnHeader, QPointF(columnX(), m_y)).value_or(0.0);
    // When a kept group moves, only the headers in force where it began are printed here. If it
    // began under one header and two more were pushed since, those two travel among its own items
    // and would otherwise appear twice.
    for (std::size_t i = 0; i < reprints && i < m_reprints.size(); ++i)
        m_y += putFixed(*m_reprints[i], QPointF(columnX(), m_y), true).value_or(0.0);
}

void PageLayout::closeColumn()
{
    flushLabels();
    if (const BandPlan* footer = m_strip ? nullptr : m_plan.columnFooter) {
        putFixed(*footer, QPointF(columnX(), m_bottom));
        // Reset only after the footer has been filled, so that it shows this column's values; a
        // hidden footer resets them as well.
        m_run.aggregates.reset(footer->aggregates, m_run.script);
    }
}

void PageLayout::closePage(bool last)
{
    closeColumn();
    if (m_strip) {
        std::move(m_page.items.begin(), m_page.items.end(), std::back_inserter(m_strip->items));
        m_strip->height = std::max(m_strip->height, m_y);
        m_firstPage = false;
        return;
    }
    // The range is non-empty only if openPage() printed a page header, so m_plan.pageHeader is not
    // null here. What was added after the header lies behind the range, and nothing uses the old
    // item indices once the last page closes.
    if (last && m_headerEnd > m_headerBegin && !m_plan.pageHeader->band->printOnLastPage) {
        m_page.items.erase(m_page.items.begin() + std::ptrdiff_t(m_headerBegin),
                           m_page.items.begin() + std::ptrdiff_t(m_headerEnd));
    }
    if (footerPrints(last)) {
        const BandPlan& footer = *m_plan.pageFooter;
        // The top depends on the filled height, so the footer is filled before it is positioned:
        // 15 mm above an area bottom of 287 starts at 272.
        if (BandOutput* out = fillFixed(footer)) {
            const double top = m_area.bottom() - out->height;
            putBand(*out, QPointF(m_area.left(), top), m_page.items);
            m_run.addOutline(footer, currentPage(), top);
            m_run.callHandler(footer.band->onAfterPrint, *footer.band);
        }
        m_run.aggregates.reset(footer.aggregates, m_run.script);
    }
    if (m_plan.overlay)
        putFixed(*m_plan.overlay, m_area.topLeft());
    // openPage() reserves this, a quarter more and 16: after a page of 400 items, room for 516.
    m_itemsPerPage = std::max(m_itemsPerPage, m_page.items.size());
    m_run.deliver(std::move(m_page));
    m_firstPage = false;
}

PageLayout::Mark PageLayout::here() const
{
    // Items and outline entries are marked by index, which stays valid when their vectors grow.
    Mark m;
    m.page = currentPage();
    m.column = m_column;
    m.item = m_page.items.size();
    m.outline = m_run.outline.size();
    m.y = m_y;
    m.reprints = m_reprints.size();
    m.pageBoundBands = m_pageBoundBands;
    m.columnWasUsed = m_columnUsed;
    return m;
}

void PageLayout::breakColumn(double pendingHeight, bool carry)
{
    flushLabels();
    // The earliest kept group that began below other content of this column
    // moves along, when it would fit into an empty column.
    std::size_t moving = m_keeps.size();
    // A group at the top of its column would gain nothing by moving, and one that has moved
    // already could move for ever. In an empty column of 200 mm, a group with 50 mm placed and 120
    // mm pending moves (170); with 160 pending it does not (210), and the next group inside it is
    // tried.
    for (std::size_t i = 0; carry && i < m_keeps.size(); ++i) {
        const Keep& k = m_keeps[i];
        if (!k.moved && k.columnWasUsed && k.page == currentPage() && k.column == m_column
            && (m_y - k.y) + pendingHeight <= emptyColumnHeight() + epsilon) {
            moving = i;
            break;
        }
    }
    breakColumnMoving(moving);
}

void PageLayout::breakColumnMoving(std::size_t moving)
{
    flushLabels();
    bool carry = moving < m_keeps.size();
    std::vector<page::Item> carried;
    // A copy, because the loop over m_keeps below overwrites this entry while its old position is
    // still needed.
    const Keep from = carry ? m_keeps[moving] : Keep();
    // Carried items are shifted, not filled again, so bands that read the page number or count on
    // the page keep what they got on the old one. The run notes the group's id.
    if (carry && m_pageBoundBands > from.pageBoundBands)
        m_run.staleMoves.push_back(from.id);
    const double fromX = columnX();
    const double carriedHeight = carry ? m_y - from.y : 0.0;
    // Taken before the break, since the footers and headers printed by it add outline entries of
    // their own that must not be shifted.
    const std::size_t outlineCarried = m_run.outline.size();
    // The group's items are the last ones on the page as long as the column is open. They must be
    // taken out before closeColumn() adds the footer behind them.
    if (carry) {
        auto first = m_page.items.begin() + std::ptrdiff_t(from.item);
        carried.assign(std::make_move_iterator(first), std::make_move_iterator(m_page.items.end()));
        m_page.items.erase(first, m_page.items.end());
    }
    const std::size_t reprints = carry ? from.reprints : m_reprints.size();
    if (m_column + 1 < m_columns) {
        closeColumn();
        ++m_column;
        openColumn(reprints);
    } else {
        // The number rises between the two calls: the footers of the closing page still read the
        // old one, the headers of the new page the next.
        closePage(false);
        ++m_run.script.state().page;
        openPage(reprints);
    }
    if (!carry)
        return;
    // m_y now stands below the new column's headers. A group that began at x 10, y 230 and goes to
    // x 75, y 40 shifts by (65, -190), so its item at y 250 lands at 60.
    const QPointF delta(columnX() - fromX, m_y - from.y);
    const std::size_t newItem = m_page.items.size();
    for (page::Item& item : carried) {
        translateItem(item, delta);
        m_page.items.push_back(std::move(item));
    }
    // Groups begun later lie inside the moved stretch, so their index is never below from.item.
    // With from.item 30, an inner group at 34 and newItem 5, it becomes 9.
    for (std::size_t i = moving; i < m_keeps.size(); ++i) {
        Keep& k = m_keeps[i];
        k.page = currentPage();
        k.column = m_column;
        k.item = k.item - from.item + newItem;
        k.y += delta.y();
        k.moved = true;
    }
    for (std::size_t i = from.outline; i < outlineCarried; ++i) {
        m_run.outline[i].page = currentPage();
        m_run.outline[i].y += delta.y();
    }
    m_y += carriedHeight;
    m_columnUsed = true;
    m_pageUsed = true;
}

void PageLayout::putFlow(BandOutput& band, QPointF origin)
{
    // place() and placeLabel() clear the flag, so for a band cut into parts or a label with child
    // bands, lastPage() and lastY() tell where the first part went.
    if (!m_placedFirstPart) {
        m_placedFirstPart = true;
        m_lastPage = currentPage();
        m_lastY = origin.y();
    }
    const BandPlan& plan = *band.plan;
    const Band::Type type = plan.band->type;
    // The mark is taken before the band is put, and a second header in a row keeps the first mark.
    // A data header followed by a group header thus moves as one run.
    if (type == Band::Type::GroupHeader || type == Band::Type::DataHeader) {
        if (!m_headers)
            m_headers = here();
    } else if (type != Band::Type::Child) {
        m_headers.reset(); // a header's child band belongs to it
    }
    if (plan.readsPage || plan.countsOnPage)
        ++m_pageBoundBands;
    const std::size_t before = m_page.items.size();
    putBand(band, origin, m_page.items);
    if (m_strip && plan.band->reprintOnNewPage) {
        SubreportStrip::Headers& header = m_stripHeaders[&plan];
        header.items.assign(m_page.items.begin() + std::ptrdiff_t(before), m_page.items.end());
        // Stored relative to the header's own top, so that noteStripCut() can stack several
        // headers.
        for (page::Item& item : header.items)
            translateItem(item, QPointF(0.0, -origin.y()));
        header.height = band.height;
    }
    m_y += band.height;
    // A band without height and items leaves the page unused, and newPage() then makes no blank
    // page for it.
    if (band.height > 0.0 || m_page.items.size() > before) {
        m_columnUsed = true;
        m_pageUsed = true;
    }
    // Bands of zero height never use up the room, so place() would never break the page; the item
    // count stops them instead.
    if (m_page.items.size() > m_run.options.maxPageItems)
        stopOverfullPage(*plan.band);
}

void PageLayout::stopOverfullPage(const Band& band)
{
    m_run.diagnostics.error(FaultKind::Template,
                            QStringLiteral("Na straně %1 je přes %2 prvků, víc než unese paměť: pásmo „%3“ se na ni "
                                           "skládá řádek po řádku, nejspíš proto, že nezabírá žádnou výšku. Dejte "
                                           "pásmu výšku, nebo ať každý řádek začne novou stranu (startNewPage).")
                                .arg(currentPage() + 1)
                                .arg(m_run.options.maxPageItems)
                                .arg(band.name()),
                            band.name());
    m_run.failed = true;
}

// Each turn places the band, moves it on whole, or cuts it and goes on with the rest. The caller's
// band is changed: after a cut it holds the last part.
void PageLayout::place(BandOutput& band)
{
    flushLabels();
    m_placedFirstPart = false;
    bool cut = false;
    bool triedNextColumn = false;
    // The whole band goes to the next column or page; what it shows of the
    // page number is filled again for there.
    const auto moveOn = [&] {
        breakColumn(band.height);
        // Filling a cut band again would bring back the part already printed.
        if (!cut && band.plan->readsPage)
            refillBand(band, m_run, m_context);
    };
    // Each turn may make a page: a band of absurd height makes them for ever.
    while (!m_run.shouldStop()) {
        const double room = m_bottom - m_y;
        if (band.height <= room + epsilon) {
            putFlow(band, QPointF(columnX(), m_y));
            // A header never ends a part alone.
            const Band::Type type = band.plan->band->type;
            if (type != Band::Type::DataHeader && type != Band::Type::GroupHeader)
                noteStripCut();
            return;
        }
        // In an empty column of 200 mm with 40 mm left, a band of 60 mm moves on whole, while one
        // of 250 mm goes on to the cut below.
        if (m_columnUsed && band.height <= emptyColumnHeight() + epsilon) {
            moveOn();
            continue;
        }
        // Tried once only: where headers fill every column, the band would otherwise open pages
        // without end.
        if (room <= epsilon && !m_columnUsed && !triedNextColumn) {
            // The bands at the top may take less room there (a report title).
            triedNextColumn = true;
            moveOn();
            continue;
        }
        if (room <= epsilon && !m_columnUsed) {
            // The headers above take the whole column: it goes on as it is.
            const Band& b = *band.plan->band;
            warnOnce(b, QStringLiteral("Pásmo „%1“ se nevejde na stranu: záhlaví nad ním zabírají celou výšku "
                                       "strany, a tak přesahuje přes její spodní okraj. Zmenšete záhlaví nebo "
                                       "zvětšete stranu.")
                            .arg(b.name()));
            putFlow(band, QPointF(columnX(), m_y));
            return;
        }
        // Taller than a whole column: cut it at the bottom of this one.
        const double whole = band.height;
        m_clipped.clear();
        if (splitBand(band, room, !m_columnUsed, m_rest, m_clipped)) {
            for (const ReportObject* object : m_clipped) {
                warnOnce(*object, QStringLiteral("Objekt „%1“ je vyšší než strana a nedá se rozdělit mezi strany; "
                                                 "vytiskne se jen to, co se vejde na stranu. Zmenšete ho nebo "
                                                 "zvětšete stranu.")
                                      .arg(object->name()));
            }
            putFlow(band, QPointF(columnX(), m_y));
            // In doubles, 1e20 less 200 is still 1e20, so such a rest never gets shorter. It is
            // dropped only when nothing in it is visible.
            const bool blank = std::none_of(m_rest.objects.begin(), m_rest.objects.end(),
                                            [](const ObjectOutput& o) { return o.visible; });
            if (blank && m_rest.height >= whole) {
                // A height too large to count with: cutting it makes it no shorter.
                const Band& b = *band.plan->band;
                warnOnce(b, QStringLiteral("Pásmo „%1“ je tak vysoké, že se nedá rozdělit na strany; jeho prázdný "
                                           "zbytek se vynechá. Opravte výšku pásma.")
                                .arg(b.name()));
                return;
            }
            // The full height keeps any group from being carried along, which would drag the part
            // just printed out of this column.
            breakColumn(whole);
            std::swap(band, m_rest);
            cut = true;
            continue;
        }
        // No cut was made, so the band moves whole. The next column is unused, unless a kept group
        // came along, and splitBand() is told so.
        moveOn();
    }
}

void PageLayout::warnOnce(const ReportItem& item, const QString& message)
{
    // Compared by address, so two items of the same name each get their warning.
    if (std::find(m_warned.begin(), m_warned.end(), &item) != m_warned.end())
        return;
    m_warned.push_back(&item);
    m_run.diagnostics.warning(FaultKind::Template, message, item.name());
}

void PageLayout::startLabels(const BandPlan& plan)
{
    m_labels = Labels();
    m_labels.active = true;
    m_labels.plan = &plan;
    m_labels.top = m_labels.y = m_labels.bottom = m_y;
}

void PageLayout::placeLabel(const std::vector<BandOutput*>& cell)
{
    // The cell must hold at least one band; the first one sets the label grid for all its parts.
    const BandPlan* plan = cell.front()->plan;
    const Band& b = *plan->band;
    const int n = std::max(1, b.columns);
    const double gap = std::max(0.0, b.columnGap);
    const double width = b.columnWidth > 0.0 ? b.columnWidth : (m_columnWidth - (n - 1) * gap) / n;
    const bool across = b.columnOrder == Band::ColumnOrder::AcrossThenDown;
    double h = 0.0;
    for (const BandOutput* part : cell)
        h += part->height;
    if (!m_labels.active || m_labels.plan != plan) {
        flushLabels();
        startLabels(*plan);
    }
    m_placedFirstPart = false;
    // Ends because a label is printed in an unused column even when it does not fit, and a kept
    // group, which would make the new column used, moves only once.
    for (;;) {
        Labels& L = m_labels;
        // The row is closed only when another label comes, so a full last row adds nothing. After
        // labels of 30, 35 and 30 mm, the next row starts 35 mm lower.
        if (across && L.index >= n) {
            L.y += L.rowHeight;
            L.index = 0;
            L.rowHeight = 0.0;
        }
        const bool fits = L.y + h <= m_bottom + epsilon;
        if (fits || !m_columnUsed) {
            if (!fits) {
                warnOnce(b, QStringLiteral("Štítek pásma „%1“ je vyšší než sloupec strany a přesahuje přes její "
                                           "spodní okraj; štítky se mezi strany nedělí. Zmenšete štítek nebo "
                                           "zvětšete stranu.")
                                .arg(b.name()));
            }
            const double y = L.y;
            // putFlow() moves m_y down with each part, but the next label may stand beside this
            // one.
            const double flowY = m_y;
            double partY = y;
            for (BandOutput* part : cell) {
                putFlow(*part, QPointF(columnX() + L.index * (width + gap), partY));
                partY += part->height;
            }
            m_y = flowY; // the flow moves on when the labels end
            L.bottom = std::max(L.bottom, y + h);
            if (across) {
                L.rowHeight = std::max(L.rowHeight, h);
                ++L.index;
            } else {
                L.y += h;
            }
            return;
        }
        // Filling downwards, the next label column starts again at the top of the labels, still
        // within the same page column.
        if (!across && L.index + 1 < n) {
            ++L.index;
            L.y = L.top;
            continue;
        }
        // breakColumn() measures and carries kept content by m_y, so the cursor must first pass
        // the printed labels.
        m_y = std::max(m_y, L.bottom);
        m_labels.active = false;
        breakColumn(h);
        startLabels(*plan);
    }
}

void PageLayout::flushLabels()
{
    // Does nothing when no labels are open, so every step that reads m_y can call it first.
    if (!m_labels.active)
        return;
    m_y = std::max(m_y, m_labels.bottom);
    m_labels.active = false;
}

void PageLayout::noteStripCut()
{
    // Labels side by side may end at different heights, so no cut is noted among them. The cuts
    // stay in rising order, more than epsilon apart.
    if (!m_strip || m_labels.active || (!m_strip->cuts.empty() && m_strip->cuts.back().at >= m_y - epsilon))
        return;
    SubreportStrip::Cut cut;
    cut.at = m_y;
    if (!m_reprints.empty()) {
        // Cuts under the same headers share one set: 40 rows below one header give 40 cuts and a
        // single entry in headers.
        if (m_reprints != m_lastCutHeaders || m_strip->headers.empty()) {
            SubreportStrip::Headers set;
            for (const BandPlan* plan : m_reprints) {
                const auto it = m_stripHeaders.find(plan);
                if (it == m_stripHeaders.end())
                    continue;
                for (page::Item item : it->second.items) {
                    // Headers are stacked in the order they were pushed: after one of 8 mm, the
                    // items of the next, 6 mm tall, shift by 8 and the set is 14 mm tall.
                    translateItem(item, QPointF(0.0, set.height));
                    set.items.push_back(std::move(item));
                }
                set.height += it->second.height;
            }
            m_strip->headers.push_back(std::move(set));
            m_lastCutHeaders = m_reprints;
        }
        cut.headers = int(m_strip->headers.size()) - 1;
    }
    m_strip->cuts.push_back(cut);
}

void PageLayout::newPage()
{
    flushLabels();
    // Asks about the page, not the column: a fresh second column beside a used first one still
    // ends the page.
    if (!m_pageUsed || m_strip)
        return;
    closePage(false);
    ++m_run.script.state().page;
    openPage(m_reprints.size());
}

void PageLayout::finish()
{
    flushLabels();
    closePage(true);
}

int PageLayout::beginKeep()
{
    flushLabels();
    Keep k;
    k.id = ++m_run.keepsBegun;
    // An earlier pass moved this group from here with what it had filled
    // for this page: it starts on the next column or page right away.
    const bool breakBefore = m_columnUsed && m_run.breaksBefore(k.id);
    if (breakBefore && !m_headers)
        breakColumn(0.0, false);
    // Only the position is assigned; id and moved keep their values.
    static_cast<Mark&>(k) = m_headers ? *m_headers : here();
    m_keeps.push_back(k);
    // The headers above it go along.
    if (breakBefore && m_headers && k.columnWasUsed)
        breakColumnMoving(m_keeps.size() - 1);
    return k.id;
}

void PageLayout::endKeep(int id)
{
    // Found by id, so groups may end in any order.
    std::erase_if(m_keeps, [id](const Keep& k) { return k.id == id; });
}

} // namespace sestava
