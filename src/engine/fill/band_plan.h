#pragma once
// A template page compiled for one fill: every band with its object fillers
// and compiled expressions, linked the way the bands print (data bands with
// their headers, footers and details; groups with the band they group).

#include "fill/object_filler.h"

#include <QString>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace sestava {

class Band;
class DataSetItem;
class ReportPage;
struct FillRun;

struct ObjectPlan {
    const ReportObject* object = nullptr;
    std::unique_ptr<ObjectFiller> filler;
    script::ExprId visible = -1;
};

// When the aggregates shown in a band start over.
enum class AggregateReset { Never, BeforePrint, AfterPrint };

struct BandPlan {
    const Band* band = nullptr;
    int index = 0;  // position in the report plan (for per-band buffers)
    int depth = 0;  // nesting level, for the outline
    BandPlan* parent = nullptr; // the band this one nests in
    page::BandRole role = page::BandRole::Other; // given to every item the band prints
    std::vector<ObjectPlan> objects;
    script::ExprId visible = -1;
    script::ExprId outline = -1;
    // The outline text written with [inserts], as a text's contents.
    script::CompiledText outlineText;
    std::vector<int> aggregates; // the aggregates used by this band
    AggregateReset reset = AggregateReset::Never;
    BandPlan* child = nullptr;
    // Prints differently on another page: an expression reads Page, or its
    // rows count in the sums of page or column footers.
    bool readsPage = false;
    bool countsOnPage = false;

    // Data bands.
    BandPlan* header = nullptr;
    BandPlan* footer = nullptr;
    std::vector<BandPlan*> details;
    int dataSet = -1; // RowFields index; -1 for a band without data set
    QString dataSetName;
    std::vector<std::pair<QString, script::ExprId>> parameters;
    bool byRelation = false;
    script::ExprId filter = -1;
    script::ExprId dataSetFilter = -1;
    std::vector<int> feed;       // aggregates fed by each row before it prints
    std::vector<int> feedPlaced; // page and column footer aggregates: fed once the row is on its page

    // Group headers.
    script::ExprId condition = -1;
    BandPlan* groupFooter = nullptr;
    BandPlan* inner = nullptr; // the nested group header or the grouped data band

    bool isData() const;
    bool isGroup() const;
};

struct PagePlan {
    const ReportPage* page = nullptr;
    BandPlan* title = nullptr;
    BandPlan* summary = nullptr;
    BandPlan* pageHeader = nullptr;
    BandPlan* pageFooter = nullptr;
    BandPlan* columnHeader = nullptr;
    BandPlan* columnFooter = nullptr;
    BandPlan* overlay = nullptr;
    // Master data bands and outermost group headers, in print order.
    std::vector<BandPlan*> body;
};

class ReportPlan {
public:
    // Compiles every page of the report; false when anything failed to
    // compile (the diagnostics say what).
    bool build(FillRun& run);
    const std::vector<PagePlan>& pages() const { return m_pages; }
    std::size_t bandCount() const { return m_bands.size(); }

private:
    BandPlan* plan(const Band& band, int depth, BandPlan* parent, FillRun& run);
    void compileBand(BandPlan& plan, FillRun& run);
    void compileData(BandPlan& plan, FillRun& run);

    std::deque<BandPlan> m_bands;
    std::vector<PagePlan> m_pages;
};

} // namespace sestava
