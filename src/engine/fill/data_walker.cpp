/*
 * Walks the data of one page plan and sends the bands to the layout in print order. The body bands
 * go to runData or runGroups, which share open, nextRow and printRow; printRow runs the detail
 * bands through runData again, so nesting is plain recursion. Each band is printed by printBand,
 * which fills it with the current script values and then places it. The walk shares the script's
 * line counter, the data sources and the layout's keep blocks, so each level puts back or closes
 * what it opened. A stop request is looked for between the steps.
 */
#include "fill/data_walker.h"

#include "fill/band_plan.h"
#include "fill/fill_run.h"
#include "model/band.h"

#include <algorithm>

namespace sestava {

DataWalker::DataWalker(FillRun& run, FillContext& context, const PagePlan& plan, SubreportStrip* strip)
    : m_run(run)
    , m_context(context)
    , m_plan(plan)
    , m_layout(run, context, plan, strip)
{
}

bool DataWalker::run()
{
    m_layout.begin();
    for (const BandPlan* body : m_plan.body) {
        if (m_run.shouldStop())
            break;
        runBody(*body);
    }
    if (m_plan.summary && !m_run.shouldStop())
        printBand(*m_plan.summary);
    // Called after a stop too, so begin is matched by finish on either way out.
    m_layout.finish();
    return !m_run.shouldStop();
}

void DataWalker::printBand(const BandPlan& plan)
{
    if (m_run.shouldStop())
        return;
    const Band& band = *plan.band;
    // Done before bandVisible, so the band's own condition already sees the cleared values.
    if (plan.reset == AggregateReset::BeforePrint)
        m_run.aggregates.reset(plan.aggregates, m_run.script);
    if (bandVisible(plan, m_run)) {
        if (band.startNewPage)
            m_layout.newPage();
        // Zero means that no block was opened. The block starts after a forced page break and ends
        // after the child has printed, so it holds the band and its children.
        const int keep = band.keepChild && plan.child ? m_layout.beginKeep() : 0;
        BandOutput& out = m_run.output(plan);
        fillBand(plan, m_run, m_context, out);
        if (m_run.shouldStop())
            return;
        // In a band with columns the children belong to the label, so printLabel fills and places
        // them itself and the recursion below is left out.
        if (plan.isData() && band.columns > 1) {
            printLabel(plan, out);
        } else {
            m_layout.place(out);
            m_run.addOutline(plan, m_layout.lastPage(), m_layout.lastY());
            m_run.callHandler(band.onAfterPrint, band);
            if (plan.child)
                printBand(*plan.child);
        }
        if (keep)
            m_layout.endKeep(keep);
    }
    // Outside the visibility check: a hidden footer clears its totals too, or they would run on
    // into the next group.
    if (plan.reset == AggregateReset::AfterPrint)
        m_run.aggregates.reset(plan.aggregates, m_run.script);
}

void DataWalker::printLabel(const BandPlan& plan, BandOutput& out)
{
    // Both lists run in parallel. The parts are all filled before any is placed, because
    // placeLabel takes the cell as a whole.
    m_cell.assign(1, &out);
    m_cellPlans.assign(1, &plan);
    // A hidden child hides the children below it too.
    for (const BandPlan* child = plan.child; child && bandVisible(*child, m_run); child = child->child) {
        BandOutput& part = m_run.output(*child);
        fillBand(*child, m_run, m_context, part);
        if (m_run.shouldStop())
            return;
        m_cell.push_back(&part);
        m_cellPlans.push_back(child);
    }
    m_layout.placeLabel(m_cell);
    // Each outline entry gets the top of its own part: with the cell at 30 and a first part 20
    // high, the child is entered at 50.
    double y = m_layout.lastY();
    for (std::size_t i = 0; i < m_cell.size(); ++i) {
        const Band& band = *m_cellPlans[i]->band;
        m_run.addOutline(*m_cellPlans[i], m_layout.lastPage(), y);
        m_run.callHandler(band.onAfterPrint, band);
        y += m_cell[i]->height;
    }
}

void DataWalker::runBody(const BandPlan& plan)
{
    if (plan.isGroup())
        runGroups(plan);
    else
        runData(plan);
}

bool DataWalker::open(const BandPlan& data, Cursor& cursor)
{
    cursor = Cursor();
    cursor.plan = &data;
    if (data.dataSet < 0) {
        // A band without data set prints rowCount times (once when not set).
        cursor.remaining = data.band->rowCount > 0 ? data.band->rowCount : 1;
        return true;
    }
    data::DataSource* source = m_run.fields.source(data.dataSet);
    const bool readBefore = std::find(m_readOnce.begin(), m_readOnce.end(), data.dataSet) != m_readOnce.end();
    // For three master rows, a detail tied by a relation is opened once and restricted three
    // times. Without a relation it is opened three times, as its parameters may give other values
    // for each master row.
    if (!data.byRelation || !readBefore) {
        data::ParameterValues parameters;
        for (const auto& [name, expr] : data.parameters)
            parameters[name] = expr >= 0 ? m_run.script.evaluate(expr) : QVariant();
        if (!source->open(parameters, m_run.diagnostics) || !m_run.fields.bind(data.dataSet, m_run.diagnostics)) {
            m_run.failed = true;
            return false;
        }
        if (data.byRelation)
            m_readOnce.push_back(data.dataSet);
    }
    if (data.byRelation) {
        // hasErrors only tells whether there is any data error, so one reported earlier must not
        // count as a failure of this call.
        const bool hadErrors = m_run.diagnostics.hasErrors(FaultKind::Data);
        m_run.data.restrictToMaster(data.dataSetName, m_run.diagnostics);
        if (!hadErrors && m_run.diagnostics.hasErrors(FaultKind::Data)) {
            m_run.failed = true;
            return false;
        }
    }
    return true;
}

bool DataWalker::nextRow(Cursor& cursor)
{
    const BandPlan& data = *cursor.plan;
    if (data.dataSet < 0) {
        if (cursor.remaining <= 0)
            return false;
        --cursor.remaining;
        return true;
    }
    data::DataSource* source = m_run.fields.source(data.dataSet);
    for (;;) {
        // started is set even if the row is then filtered out, so the loop goes on with next() and
        // does not return to the first row.
        const bool moved = cursor.started ? source->next() : source->first();
        cursor.started = true;
        if (!moved || m_run.shouldStop())
            return false;
        // The fields are loaded before the handler and the filters, which may read them; the
        // handler runs for rows that are then filtered out too.
        m_run.fields.load(data.dataSet);
        m_run.callHandler(data.band->onAfterData, *data.band);
        if (data.dataSetFilter >= 0 && !m_run.script.evaluateCondition(data.dataSetFilter))
            continue;
        if (data.filter >= 0 && !m_run.script.evaluateCondition(data.filter))
            continue;
        return true;
    }
}

void DataWalker::printRow(const BandPlan& data)
{
    // Label rows sit side by side: they are never moved as a block.
    const int keep = data.band->keepTogether && data.band->columns <= 1 ? m_layout.beginKeep() : 0;
    m_run.aggregates.accumulate(data.feed, m_run.script);
    printBand(data);
    // Fed only after printing: if the row starts a new page, the footer of the page before must
    // not include it.
    m_run.aggregates.accumulate(data.feedPlaced, m_run.script);
    // The details run while the master row is still the loaded one, and inside its keep block.
    for (const BandPlan* detail : data.details) {
        if (m_run.shouldStop())
            break;
        runData(*detail);
    }
    if (keep)
        m_layout.endKeep(keep);
}

// A header is kept with the first row after it, so it never ends a page alone.
void DataWalker::openHeader(const BandPlan& header, std::vector<int>& rowKeeps)
{
    // The block stays open when this returns. The caller ends it after the first row and then
    // empties rowKeeps.
    rowKeeps.push_back(m_layout.beginKeep());
    printBand(header);
    if (header.band->reprintOnNewPage)
        m_layout.pushReprint(header);
}

void DataWalker::closeHeader(const BandPlan& header, const BandPlan* footer)
{
    // The footer prints while the header is still registered for reprinting, so a page started by
    // the footer is covered too.
    if (footer)
        printBand(*footer);
    if (header.band->reprintOnNewPage)
        m_layout.popReprint();
}

void DataWalker::runData(const BandPlan& data)
{
    Cursor cursor;
    if (!open(data, cursor))
        return;
    // Details number their own rows from 1. When they return, the master has its number back, so
    // its row 2 is followed by 3.
    const int savedLine = m_run.script.state().line;
    m_run.script.state().line = 0;
    std::vector<int> rowKeeps;
    bool any = false;
    while (nextRow(cursor)) {
        // The header waits for the first row that passes the filters: without rows neither header
        // nor footer prints, and the header can read that row.
        if (!any) {
            any = true;
            if (data.header)
                openHeader(*data.header, rowKeeps);
        }
        ++m_run.script.state().line;
        printRow(data);
        for (int k : rowKeeps)
            m_layout.endKeep(k);
        rowKeeps.clear();
        if (m_run.shouldStop())
            break;
    }
    if (any && data.header)
        closeHeader(*data.header, data.footer);
    else if (any && data.footer)
        printBand(*data.footer);
    // Put back only after the footer, which still sees the number of the last row.
    m_run.script.state().line = savedLine;
}

void DataWalker::runGroups(const BandPlan& outer)
{
    std::vector<const BandPlan*> groups;
    const BandPlan* data = &outer;
    // Collects the groups from the outermost to the innermost; closing therefore goes through them
    // backwards.
    while (data && data->isGroup()) {
        groups.push_back(data);
        data = data->inner;
    }
    if (!data) {
        // A group around no data band prints its header and footer once.
        for (const BandPlan* g : groups)
            printBand(*g);
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            if ((*it)->groupFooter)
                printBand(*(*it)->groupFooter);
        }
        return;
    }
    Cursor cursor;
    if (!open(*data, cursor))
        return;
    const std::size_t levels = groups.size();
    std::vector<QVariant> values(levels), current(levels);
    std::vector<int> groupKeeps(levels, 0);
    std::vector<int> rowKeeps;
    const int savedLine = m_run.script.state().line;
    bool any = false;

    auto closeGroups = [&](std::size_t from) {
        // Counts down from the innermost level: with 3 levels and from 1 it closes level 2, then
        // level 1. A footer prints before its group's block ends, so it is kept with the group.
        for (std::size_t i = levels; i-- > from;) {
            closeHeader(*groups[i], groups[i]->groupFooter);
            if (groupKeeps[i])
                m_layout.endKeep(groupKeeps[i]);
            groupKeeps[i] = 0;
        }
    };

    while (nextRow(cursor)) {
        for (std::size_t i = 0; i < levels; ++i)
            current[i] = groups[i]->condition >= 0 ? m_run.script.evaluate(groups[i]->condition) : QVariant();
        std::size_t changed = 0;
        if (any) {
            changed = levels;
            // The outermost change decides, and all levels inside it start again even with equal
            // values: from (A, X) to (B, X) changed is 0 and both groups close. If nothing
            // differs, changed stays at levels.
            for (std::size_t i = 0; i < levels; ++i) {
                if (current[i] != values[i]) {
                    changed = i;
                    break;
                }
            }
            if (changed < levels && data->dataSet >= 0) {
                // Footers show the group they close: the row before this one.
                m_run.fields.showPrevious(data->dataSet, true);
                closeGroups(changed);
                m_run.fields.showPrevious(data->dataSet, false);
            } else if (changed < levels) {
                closeGroups(changed);
            }
        } else {
            any = true;
            if (data->header)
                openHeader(*data->header, rowKeeps);
        }
        for (std::size_t i = changed; i < levels; ++i) {
            // Begun before the header so that the block includes it; unlike the header's own
            // block, it lasts until the group closes.
            if (groups[i]->band->keepTogether)
                groupKeeps[i] = m_layout.beginKeep();
            openHeader(*groups[i], rowKeeps);
        }
        // A change at any level restarts the numbering, so rows count from 1 within the innermost
        // group.
        if (changed < levels)
            m_run.script.state().line = 0;
        // Now values holds the groups of this row for the next comparison; the old ones left in
        // current are overwritten at every level.
        values.swap(current);
        ++m_run.script.state().line;
        printRow(*data);
        for (auto it = rowKeeps.rbegin(); it != rowKeeps.rend(); ++it)
            m_layout.endKeep(*it);
        rowKeeps.clear();
        if (m_run.shouldStop())
            break;
    }
    if (any) {
        // The groups opened after the data header, so they close before the data footer prints.
        closeGroups(0);
        if (data->header)
            closeHeader(*data->header, data->footer);
        else if (data->footer)
            printBand(*data->footer);
    }
    m_run.script.state().line = savedLine;
}

} // namespace sestava
