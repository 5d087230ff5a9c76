#pragma once
// Puts filled bands on pages: the flow down the page's columns, page and
// column headers and footers, headers reprinted on new pages, label columns
// of a data band, bands cut between pages, and groups kept together.

#include "fill/band_output.h"
#include "page/page_items.h"

#include <QRectF>

#include <map>
#include <optional>
#include <vector>

namespace sestava {

class Band;
class ReportItem;
class ReportObject;
struct BandPlan;
struct FillRun;
struct PagePlan;

class PageLayout {
public:
    // With `strip`, the bands of a subreport page go one below the other into
    // the strip, of its width and without end: no page breaks, no page or
    // column headers and footers.
    PageLayout(FillRun& run, FillContext& context, const PagePlan& plan, SubreportStrip* strip = nullptr);

    // Opens the first page (report title, page header).
    void begin();
    // The flow: places the band, breaking columns and pages as needed.
    void place(BandOutput& band);
    // A row of a data band with label columns: the band and its child bands,
    // one below the other in one label cell.
    void placeLabel(const std::vector<BandOutput*>& cell);
    // Starts a new page unless the current one holds no band of the flow yet.
    void newPage();
    // Closes the last page (page footer with printOnLastPage, overlay).
    void finish();

    // Headers printed again at the top of each new column and page while
    // their data band or group runs.
    void pushReprint(const BandPlan& header) { m_reprints.push_back(&header); }
    void popReprint() { m_reprints.pop_back(); }

    // A group or band kept on one page: if a break comes before endKeep, what
    // was placed since beginKeep moves to the next column or page (once, and
    // only when it would fit there).
    int beginKeep();
    void endKeep(int id);

    // Where the last band of the flow was put (0-based page, mm from the top).
    int lastPage() const { return m_lastPage; }
    double lastY() const { return m_lastY; }

private:
    // A place in the flow: where a kept group or a run of headers began.
    struct Mark {
        int page = 0;
        int column = 0;
        std::size_t item = 0;
        std::size_t outline = 0;
        double y = 0.0;
        std::size_t reprints = 0; // headers being reprinted there
        int pageBoundBands = 0;   // m_pageBoundBands there
        bool columnWasUsed = false;
    };
    struct Keep : Mark {
        int id = 0;
        bool moved = false;
    };
    struct Labels {
        bool active = false;
        const BandPlan* plan = nullptr;
        int index = 0;     // column of the next label
        double top = 0.0;  // where the labels started in this column
        double y = 0.0;    // top of the current row (across) or the next label (down)
        double rowHeight = 0.0;
        double bottom = 0.0;
    };

    void openPage(std::size_t reprints);
    void closePage(bool last);
    // Column header and the first `reprints` reprinted headers.
    void openColumn(std::size_t reprints);
    void closeColumn();
    // Next column, or the next page after the last one; moves a kept group
    // along when `carry` (the headers it carries are not reprinted above it).
    void breakColumn(double pendingHeight, bool carry = true);
    // The same, moving m_keeps[moving] and the keeps after it along (none
    // when `moving` is m_keeps.size()).
    void breakColumnMoving(std::size_t moving);
    Mark here() const;
    void flushLabels();
    double columnX() const;
    double emptyColumnHeight() const;
    // Fills a page-level band (or a reprinted header) into its output;
    // nullptr when it is hidden for the current row.
    BandOutput* fillFixed(const BandPlan& plan);
    // Fills and puts it at `origin` without any break; returns its height,
    // nullopt when hidden. A reprinted header adds no second outline entry.
    std::optional<double> putFixed(const BandPlan& plan, QPointF origin, bool reprint = false);
    // The title or page header at the top of the page, with its child band.
    double putFixedWithChild(const BandPlan& plan);
    void putFlow(BandOutput& band, QPointF origin);
    // A subreport's strip may be cut here.
    void noteStripCut();
    // Ends the fill with an error: the page holds more items than allowed.
    void stopOverfullPage(const Band& band);
    void startLabels(const BandPlan& plan);
    bool footerPrints(bool last) const;
    // A warning about what does not fit on a page, once per object or band.
    void warnOnce(const ReportItem& item, const QString& message);
    int currentPage() const;

    FillRun& m_run;
    FillContext& m_context;
    const PagePlan& m_plan;
    SubreportStrip* m_strip = nullptr;
    // The items each reprinted header printed last in the strip, and which
    // set of them the last cut used.
    std::map<const BandPlan*, SubreportStrip::Headers> m_stripHeaders;
    std::vector<const BandPlan*> m_lastCutHeaders;
    QRectF m_area;
    QSizeF m_pageSize;
    int m_columns = 1;
    double m_columnWidth = 0.0;
    double m_columnGap = 0.0;

    page::PreparedPage m_page;
    bool m_firstPage = true;
    int m_column = 0;
    double m_y = 0.0;
    double m_columnTop = 0.0;
    double m_bottom = 0.0;
    bool m_columnUsed = false;
    bool m_pageUsed = false;
    int m_lastPage = 0;
    double m_lastY = 0.0;
    // Flow bands placed so far that print differently on another page.
    int m_pageBoundBands = 0;

    std::vector<const BandPlan*> m_reprints;
    std::vector<Keep> m_keeps;
    // Where the headers last placed in this column began, when nothing but
    // headers followed them: a kept group that begins here takes them along,
    // so that they never stay alone at the end of a page.
    std::optional<Mark> m_headers;
    Labels m_labels;
    // The page header's items, dropped from the last page when it does not
    // print there (known only when the page closes).
    std::size_t m_headerBegin = 0;
    std::size_t m_headerEnd = 0;
    std::size_t m_itemsPerPage = 0;
    bool m_placedFirstPart = false;
    BandOutput m_rest; // the part of a cut band still to place
    std::vector<const ReportObject*> m_clipped;
    std::vector<const ReportItem*> m_warned;
};

} // namespace sestava
