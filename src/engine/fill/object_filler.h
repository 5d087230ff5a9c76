#pragma once
// The runtime side of an object kind. ReportObject::createFiller compiles the
// object once per fill through a FillCompiler and returns an ObjectFiller; the
// band engine then calls fill() for every printed band and places the output.
// The engine knows nothing about the kinds: a new kind (barcode, chart) adds a
// ReportObject subclass and its filler, and nothing here or in the fill changes.

#include "fill/image_table.h"
#include "model/diagnostics.h"
#include "page/page_items.h"
#include "page/prepared_report.h"
#include "script/script_engine.h"

#include <QMetaObject>
#include <QRectF>
#include <QString>

#include <atomic>
#include <vector>

namespace sestava {

class Report;
class ReportItem;
class ReportPage;
class RowFields;
class ReportObject;
class Style;

// What a subreport prints for the current row: the bands of its page one
// below the other in a strip of the object's width.
struct SubreportStrip {
    // Headers printed again at the top of a part after a cut: items
    // relative to their top.
    struct Headers {
        std::vector<page::Item> items;
        double height = 0.0;
    };
    // Where the strip may be cut (below a band that is not a header), and
    // which headers then start the rest (-1: none).
    struct Cut {
        double at = 0.0;
        int headers = -1;
    };

    double width = 0.0;
    std::vector<page::Item> items; // relative to the strip's top-left
    std::vector<Cut> cuts;         // ascending
    std::vector<Headers> headers;
    double height = 0.0;
};

// Fills a subreport page with the fill's own band engine, on the fill's
// data, script and aggregates.
class SubreportFill {
public:
    virtual ~SubreportFill() = default;
    // False when the fill stopped (an error, a cancel); a page that is
    // being filled already (a subreport of itself) is an error.
    virtual bool fillSubreport(const ReportPage& page, const ReportItem& object, SubreportStrip& strip) = 0;
};

// What the object kinds may use while they compile and while they fill:
// the script engine, the diagnostics, the template's folder, the styles and
// the prepared report's font and image tables. One per fill pass.
class FillCompiler {
public:
    // `images` belongs to `prepared` and may outlive this compiler, so a
    // fill that compiles again (a second pass) adds no picture twice.
    FillCompiler(const Report& report, QString templateFolder, script::ScriptEngine& script,
                 page::PreparedReport& prepared, ImageTable& images, Diagnostics& diagnostics);

    const Report& report() const { return m_report; }
    script::ScriptEngine& script() { return m_script; }
    Diagnostics& diagnostics() { return m_diagnostics; }
    // The fill's data sets, for a kind that reads one of its own (a
    // cross-table); nullptr where an object is filled without data.
    RowFields* fields() const { return m_fields; }
    void setFields(RowFields* fields) { m_fields = fields; }
    // The band engine for subreports; nullptr where an object is filled alone.
    SubreportFill* subreports() const { return m_subreports; }
    void setSubreports(SubreportFill* subreports) { m_subreports = subreports; }
    page::PreparedReport& prepared() { return m_prepared; }
    ImageTable& images() { return m_images; }
    // Absolute folder of the template; relative file names resolve against it.
    const QString& templateFolder() const { return m_templateFolder; }
    QString resolvePath(const QString& fileName) const;
    // nullptr when the name is empty or unknown (a warning says so once).
    const Style* style(const QString& name, const ReportItem& user);

    // Compiles an expression or an [insert] text of `item`'s `property`;
    // diagnostics name "Objekt.vlastnost". Aggregates found go to the band
    // whose objects are being compiled (set by the fill).
    script::ExprId compile(const QString& expression, const ReportItem& item, const char* property);
    script::CompiledText compileText(const QString& text, const ReportItem& item, const char* property);

    // The band engine routes aggregates of the band being compiled here.
    void setAggregateSink(std::vector<script::AggregateUse>* sink) { m_aggregates = sink; }

    // A kind calls this when the page total changes its layout (a growing
    // text holding [TotalPages], an expression computing with TotalPages):
    // the fill then runs a counting pass first.
    void requireKnownTotalPages() { m_needsTotalPages = true; }
    bool needsKnownTotalPages() const { return m_needsTotalPages; }
    // The page total when it is known (second pass), else 0.
    int knownTotalPages() { return m_script.state().totalPages; }

    // How many expressions compiled so far read the page number: a band
    // whose expressions do prints differently on another page.
    int pageNumberUses() const { return m_pageNumberUses; }

private:
    QString where(const ReportItem& item, const char* property) const;

    const Report& m_report;
    QString m_templateFolder;
    script::ScriptEngine& m_script;
    page::PreparedReport& m_prepared;
    Diagnostics& m_diagnostics;
    ImageTable& m_images;
    std::vector<script::AggregateUse>* m_aggregates = nullptr;
    RowFields* m_fields = nullptr;
    SubreportFill* m_subreports = nullptr;
    std::vector<QString> m_unknownStyles;
    bool m_needsTotalPages = false;
    int m_pageNumberUses = 0;
};

// What a filler gets for one fill call.
struct FillContext {
    script::ScriptEngine& script;
    FillCompiler& compiler;
};

// The printed form of one object for the current row.
struct ObjectOutput {
    bool visible = true;
    // Final box after grow/shrink/auto width, relative to the band's top-left.
    QRectF box;
    // How much taller (negative: shorter) than designed the object printed;
    // the band moves the objects below it by this much. A text that shrank
    // to nothing is invisible with a zero-height box and minus its height.
    double growth = 0.0;
    // Primitives with boxes relative to the band's top-left.
    std::vector<page::Item> items;
    // Where the object may be cut between pages, ascending: the height of
    // the part above each cut (a text's line bottom and its bottom padding),
    // in mm below box.top() - cutAway. Those before firstSplit are used up.
    // None left: the object is never cut.
    std::vector<double> splitPoints;
    std::size_t firstSplit = 0;
    // What earlier cuts took off the top of the object. While it is not 0,
    // the items are in the filler's own form (the rest of a long text is
    // never copied at a cut); ObjectFiller::finishCut gives the final form.
    double cutAway = 0.0;

    bool canSplit() const { return firstSplit < splitPoints.size(); }

    // Keeps the vectors' capacity: outputs are reused row after row.
    void clear()
    {
        visible = true;
        box = QRectF();
        growth = 0.0;
        items.clear();
        splitPoints.clear();
        firstSplit = 0;
        cutAway = 0.0;
    }
};

class ObjectFiller {
public:
    explicit ObjectFiller(const ReportObject& object);
    virtual ~ObjectFiller();
    ObjectFiller(const ObjectFiller&) = delete;
    ObjectFiller& operator=(const ObjectFiller&) = delete;

    const ReportObject& object() const { return m_object; }

    // Evaluates and lays the object out for the current row into `out`
    // (cleared by the caller).
    virtual void fill(FillContext& context, ObjectOutput& out) = 0;

    // Cuts `out` at `at` (one of its split points, less cutAway): `out`
    // keeps what lies above, in final form, `rest` (cleared by the caller)
    // gets what follows, moved up so that it starts at the object's top.
    // Only called for outputs with split points; the default has none to cut.
    virtual void split(ObjectOutput& out, double at, ObjectOutput& rest) const;
    // Gives the last part of a cut object (cutAway > 0) its final form
    // before it is put on a page.
    virtual void finishCut(ObjectOutput& out) const;

protected:
    // True once after a property of the object changed (a script handler
    // set it): the filler reads its properties again before filling.
    bool takeChanged();

private:
    const ReportObject& m_object;
    QMetaObject::Connection m_watch;
    // Set from whichever thread changed the object (a handler on the fill's
    // thread, the designer on the GUI thread).
    std::atomic<bool> m_changed{false};
};

} // namespace sestava
