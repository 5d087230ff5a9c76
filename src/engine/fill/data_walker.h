#pragma once
// Walks a template page's data: title and summary, each master data band
// (or the groups around it) over its rows, and per row the nested detail
// bands, with their headers, footers, child bands, aggregates, script
// handlers and outline entries.

#include "fill/page_layout.h"

#include <QVariant>

#include <vector>

namespace sestava {

struct BandPlan;
struct FillRun;
struct PagePlan;

class DataWalker {
public:
    // With `strip`: a subreport page, into the strip (see PageLayout).
    DataWalker(FillRun& run, FillContext& context, const PagePlan& plan, SubreportStrip* strip = nullptr);

    // Fills the whole template page. False when the pass stopped early.
    bool run();

private:
    // A data band's rows for one run (one master row, for a detail).
    struct Cursor {
        const BandPlan* plan = nullptr;
        bool started = false;
        int remaining = 0; // bands without a data set
    };

    void printBand(const BandPlan& plan);
    // A label band with its child bands, which print inside its cell.
    void printLabel(const BandPlan& plan, BandOutput& out);
    void runBody(const BandPlan& plan);
    void runData(const BandPlan& data);
    void runGroups(const BandPlan& outer);
    void printRow(const BandPlan& data);
    void openHeader(const BandPlan& header, std::vector<int>& rowKeeps);
    void closeHeader(const BandPlan& header, const BandPlan* footer);
    bool open(const BandPlan& data, Cursor& cursor);
    bool nextRow(Cursor& cursor);

    FillRun& m_run;
    FillContext& m_context;
    const PagePlan& m_plan;
    PageLayout m_layout;
    std::vector<BandOutput*> m_cell;
    std::vector<const BandPlan*> m_cellPlans;
    // Data sets already read for relation-linked details (read once, then restricted).
    std::vector<int> m_readOnce;
};

} // namespace sestava
