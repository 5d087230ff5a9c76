#pragma once
// What every part of one fill pass shares: the template, the options, the
// data, the script engine, the compiled fillers' resources, the aggregates,
// where finished pages go and the outline gathered so far.

#include "fill/aggregates.h"
#include "fill/band_output.h"
#include "fill/object_filler.h"
#include "fill/report_filler.h"
#include "fill/row_fields.h"

#include <QString>

#include <vector>

namespace sestava {

class ReportItem;

// Where a pass puts its finished pages: the prepared report, or (for the
// counting pass before a fill that needs the page total) nowhere.
class PageSink {
public:
    virtual ~PageSink() = default;
    // False when the page could not be kept (a full disk under the page
    // cache): the fill stops there.
    virtual bool add(page::PreparedPage&& page) = 0;
};

struct OutlineRecord {
    int level = 0;
    QString title;
    int page = 0; // 0-based
    double y = 0.0;
};

struct BandPlan;

struct FillRun {
    const Report& report;
    const FillOptions& options;
    Diagnostics& diagnostics;
    data::DataEnvironment& data;
    RowFields& fields;
    script::ScriptEngine& script;
    FillCompiler& compiler;
    Aggregates& aggregates;
    PageSink& sink;
    std::vector<OutlineRecord> outline;
    // One reusable output per band plan (BandPlan::index).
    std::vector<BandOutput> outputs;
    int pagesDone = 0;
    // A script handler or the data failed: the pass stops (so does a script
    // stopped for its time or memory).
    bool failed = false;

    // Kept groups moved to a later column or page carry what was filled
    // for where they were. When that depends on the page (Page, page footer
    // sums), the move is stale: the next pass starts those groups on the new
    // column or page instead, and this one delivers no page from there on.
    int keepsBegun = 0;              // ids of the keeps, in fill order
    std::vector<int> breakBefore;    // keep ids, ascending, from earlier passes
    std::vector<int> staleMoves;     // keep ids moved stale in this pass
    int pagesDelivered = 0;          // pages an earlier pass already delivered
    bool lastPass = false;           // delivers every page, stale or not

    // Gives a finished page to the sink unless an earlier pass delivered it
    // or a stale move made it provisional.
    void deliver(page::PreparedPage&& page);
    bool breaksBefore(int keep) const;

    bool shouldStop() const
    {
        return failed || script.stopped() || (options.cancel && options.cancel->load(std::memory_order_relaxed));
    }
    // Calls a script handler when one is named; a failure stops the pass.
    void callHandler(const QString& function, const ReportItem& sender);
    BandOutput& output(const BandPlan& plan);
    // Adds the band's outline entry (when it has one) at a page and height.
    void addOutline(const BandPlan& plan, int page, double y);
};

} // namespace sestava
