/*
 * Turns a template into prepared pages by running one or more passes, each with a script engine,
 * compiler and band plan of its own. fillReport() loops over Pass objects: compile() readies data,
 * variables, script and plan, then fill() walks the pages and hands the finished ones to a
 * PageSink. What must outlast a pass is kept outside it: the data sets in DataHost, the property
 * snapshot, the page total and the forced breaks. compile() has to succeed before fill(), which
 * works on the plan built there. compileReport() runs the compile half alone.
 */
#include "fill/report_filler.h"

#include "data/data_environment.h"
#include "fill/band_plan.h"
#include "fill/data_walker.h"
#include "fill/fill_run.h"
#include "fill/property_snapshot.h"
#include "fill/subreport_pages.h"
#include "model/data_items.h"
#include "model/dialog_page.h"
#include "model/report.h"
#include "model/report_page.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace sestava {

namespace {

class StoreSink : public PageSink {
public:
    StoreSink(page::PreparedReport& out, const FillOptions& options) : m_out(out), m_options(options) {}
    bool add(page::PreparedPage&& page) override
    {
        m_out.pages().append(std::move(page));
        if (m_options.progress)
            m_options.progress(m_out.pages().count());
        return m_out.pages().errorString().isEmpty();
    }

private:
    page::PreparedReport& m_out;
    const FillOptions& m_options;
};

// The counting pass and `sestava check` keep no page.
class DiscardSink : public PageSink {
public:
    bool add(page::PreparedPage&&) override { return true; }
};

// The folder from the options wins, then the folder of the report's file, then the current folder.
// The result is absolute in each case.
QString templateFolderOf(const Report& report, const FillOptions& options)
{
    if (!options.templateFolder.isEmpty())
        return QDir(options.templateFolder).absolutePath();
    if (!report.fileName().isEmpty())
        return QFileInfo(report.fileName()).absolutePath();
    return QDir::currentPath();
}

// The data, kept over the passes of one fill; its [inserts] are evaluated
// by the script engine of the pass that runs.
struct DataHost {
    // The callback keeps `this`, so a DataHost must stay where it was built; a copy would leave
    // its environment calling the old object.
    DataHost(const Report& report, const QString& folder, const FillOptions& options)
        : environment(report, folder, options.passwords, [this](const QString& text) { return resolve(text); })
    {
        for (const auto& [name, makeSource] : options.hostDataSets)
            environment.registerHostDataSet(name, makeSource());
    }
    QString resolve(const QString& text) const
    {
        // Between passes no engine is attached, and text without '[' needs none: both come back
        // unchanged.
        if (!script || !diagnostics || !text.contains(u'['))
            return text;
        const script::CompiledText compiled = script->compileText(text, QStringLiteral("data"), *diagnostics);
        return script->evaluateText(compiled, script::DisplayFormat());
    }
    data::DataEnvironment environment;
    script::ScriptEngine* script = nullptr;
    Diagnostics* diagnostics = nullptr;
};

// A host may keep templates from opening databases of their own.
bool connectionsAllowed(const Report& report, const FillOptions& options, Diagnostics& diagnostics)
{
    if (options.allowConnections)
        return true;
    const std::vector<Connection*> connections = report.data()->connections();
    for (const Connection* connection : connections) {
        Diagnostic d;
        d.kind = FaultKind::Data;
        d.message = QStringLiteral("Připojení k databázi „%1“ nelze otevřít: program, který sestavu spouští, šablonám "
                                   "vlastní připojení k databázím nedovoluje. Použijte data, která program nabízí, "
                                   "nebo sestavu spusťte v programu, který připojení dovoluje.")
                        .arg(connection->name());
        d.object = connection->name();
        d.file = report.fileName();
        d.line = connection->sourcePosition().line;
        d.column = connection->sourcePosition().column;
        diagnostics.add(std::move(d));
    }
    return connections.empty();
}

// One compile-and-fill pass.
class Pass {
public:
    Pass(const Report& report, const FillOptions& options, DataHost& data, page::PreparedReport& tables,
         ImageTable& images, PageSink& sink, const QDateTime& started, int totalPages)
        : m_report(report)
        , m_options(options)
        , m_data(data)
        , m_fields(data.environment)
        , m_script(m_fields)
        , m_compiler(report, templateFolderOf(report, options), m_script, tables, images, m_diagnostics)
        , m_run{report, options, m_diagnostics, data.environment, m_fields, m_script, m_compiler,
                m_aggregates, sink, {}, {}, 0, false}
    {
        m_compiler.setFields(&m_fields);
        m_compiler.setSubreports(&m_subreports);
        m_script.setDiagnostics(&m_diagnostics);
        m_script.setCancelFlag(options.cancel);
        m_script.state().started = started;
        m_script.state().totalPages = totalPages;
        m_data.script = &m_script;
        m_data.diagnostics = &m_diagnostics;
    }
    ~Pass()
    {
        // The DataHost outlives the pass; without this it would keep pointers to a destroyed
        // engine and diagnostics.
        m_data.script = nullptr;
        m_data.diagnostics = nullptr;
    }

    bool compile();
    bool needsTotalPages() const { return m_compiler.needsKnownTotalPages(); }
    // `breakBefore`: the stale moves of earlier passes; `delivered`: pages
    // already in the prepared report; the last pass delivers every page.
    bool fill(std::vector<int> breakBefore, int delivered, bool last);
    Diagnostics& diagnostics() { return m_diagnostics; }
    std::vector<OutlineRecord>& outline() { return m_run.outline; }
    const std::vector<int>& staleMoves() const { return m_run.staleMoves; }
    int pages() const { return m_run.pagesDone; }

private:
    void setVariables();
    void evaluateVariables();
    void exposeItems();

    const Report& m_report;
    const FillOptions& m_options;
    DataHost& m_data;
    // The order of the members from here on matters, as they are built in it: the compiler takes
    // m_script and m_diagnostics, m_run takes these with m_fields, m_aggregates and m_compiler,
    // and m_subreports takes m_run and m_plan.
    Diagnostics m_diagnostics;
    RowFields m_fields;
    script::ScriptEngine m_script;
    Aggregates m_aggregates;
    FillCompiler m_compiler;
    FillRun m_run;
    ReportPlan m_plan;
    SubreportPages m_subreports{m_run, m_plan};
};

void Pass::exposeItems()
{
    // Handlers reach the report's bands and objects by name and may change
    // them. The fill puts back what they changed after each pass
    // (PropertySnapshot), so that the next pass starts from the template.
    // Dialog controls are there too: expressions read their values.
    std::vector<ReportItem*> holders;
    for (ReportPage* page : m_report.pages())
        holders.push_back(page);
    for (DialogPage* dialog : m_report.dialogPages())
        holders.push_back(dialog);
    for (ReportItem* holder : holders) {
        // Finds descendants at any depth, but not the holder itself. Items without a name are left
        // out, since scripts reach them by name.
        for (ReportItem* item : holder->findChildren<ReportItem*>()) {
            if (!item->name().isEmpty())
                m_script.exposeObject(item->name(), item);
        }
    }
}

void Pass::setVariables()
{
    // Every variable is known by name before the script and the
    // expressions compile; values given from outside win over expressions.
    for (Variable* variable : m_report.variables())
        m_script.setVariable(variable->name(), QVariant());
    for (const auto& [name, value] : m_options.variables)
        m_script.setVariable(name, value);
}

// Goes in report order: an expression that reads a later variable still finds the empty value from
// setVariables(), unless that variable was given from outside.
void Pass::evaluateVariables()
{
    for (Variable* variable : m_report.variables()) {
        if (m_options.variables.count(variable->name()) || variable->expression.trimmed().isEmpty())
            continue;
        const script::ExprId id = m_compiler.compile(variable->expression, *variable, "expression");
        if (id >= 0)
            m_script.setVariable(variable->name(), m_script.evaluate(id));
    }
}

// Names of variables and objects come before the script, and the script before the expressions and
// the plan, which may use all of them. When connections are refused, prepare() is not called.
bool Pass::compile()
{
    if (!connectionsAllowed(m_report, m_options, m_diagnostics) || !m_data.environment.prepare(m_diagnostics))
        return false;
    setVariables();
    exposeItems();
    if (!m_script.loadScript(m_report.script, m_diagnostics))
        return false;
    evaluateVariables();
    if (!m_plan.build(m_run))
        return false;
    // A variable whose expression fails to compile stays empty and does not stop the steps above;
    // errors noted on the way make the result false here.
    return !m_diagnostics.hasErrors();
}

// A stop during onStart or while the pages are walked also skips onEnd; a stop during onEnd still
// makes the result false.
bool Pass::fill(std::vector<int> breakBefore, int delivered, bool last)
{
    m_run.breakBefore = std::move(breakBefore);
    m_run.pagesDelivered = delivered;
    m_run.lastPass = last;
    m_run.outputs.resize(m_plan.bandCount());
    m_aggregates.resetAll(m_script);
    FillContext context{m_script, m_compiler};
    m_run.callHandler(m_report.onStart, m_report);
    for (const PagePlan& page : m_plan.pages()) {
        if (m_run.shouldStop())
            break;
        if (page.page->subreport)
            continue; // printed by its subreport objects
        // Tests the pages done, not the place in the loop, so subreport pages skipped at the front
        // do not raise the page number.
        if (m_run.pagesDone > 0)
            ++m_script.state().page;
        DataWalker walker(m_run, context, page);
        walker.run();
    }
    if (!m_run.shouldStop())
        m_run.callHandler(m_report.onEnd, m_report);
    return !m_run.shouldStop();
}

// Builds a tree from the flat records. All recursion depths share `i`: each call takes the records
// deeper than its parent and leaves the next one to its caller. Levels 0, 1, 1, 0 give two roots,
// the first with two children. In 0, 2, 1 both later records become children of the first.
std::vector<page::OutlineEntry> outlineChildren(const std::vector<OutlineRecord>& records, std::size_t& i,
                                                int parentLevel)
{
    std::vector<page::OutlineEntry> list;
    while (i < records.size() && records[i].level > parentLevel) {
        const OutlineRecord& r = records[i++];
        page::OutlineEntry entry{r.title, r.page, r.y, {}};
        entry.children = outlineChildren(records, i, r.level);
        list.push_back(std::move(entry));
    }
    return list;
}

void describe(const Report& report, page::PreparedReport& out)
{
    page::ReportInfo& info = out.info();
    info.title = report.name();
    info.author = report.author;
    info.description = report.description;
    info.created = report.created;
}

} // namespace

bool compileReport(const Report& report, const FillOptions& options, Diagnostics& diagnostics)
{
    DataHost data(report, templateFolderOf(report, options), options);
    page::PreparedReport scratch;
    ImageTable images(scratch);
    DiscardSink sink;
    PropertySnapshot snapshot(report);
    bool ok = false;
    {
        // The block ends the pass and its script engine before the objects are put back. Even
        // without a fill, compile() evaluates variable expressions.
        Pass pass(report, options, data, scratch, images, sink, QDateTime::currentDateTime(), 0);
        ok = pass.compile();
        diagnostics.append(pass.diagnostics());
    }
    snapshot.restore();
    return ok;
}

bool fillReport(const Report& report, const FillOptions& options, page::PreparedReport& out, Diagnostics& diagnostics)
{
    // Passes beyond the first come only where they must: a counting pass
    // when the page total changes the layout, and one more when kept groups
    // moved with page-dependent content (rarely a third: a move the changed
    // layout brings about). The last allowed pass is taken as it comes.
    constexpr int maxFillPasses = 4;
    describe(report, out);
    const QDateTime started = QDateTime::currentDateTime();
    DataHost data(report, templateFolderOf(report, options), options);
    ImageTable images(out);
    StoreSink store(out, options);
    page::PreparedReport scratch;
    ImageTable scratchImages(scratch);
    DiscardSink discard;
    PropertySnapshot snapshot(report);
    int totalPages = 0;
    bool counting = false;
    std::vector<int> breakBefore;
    bool ok = true;
    // A layout that needs the page total takes at least three rounds: one that compiles and finds
    // the need, one that counts, one that stores. The first does not add to `fills`.
    for (int fills = 0; ok;) {
        // With a limit of 4 this becomes true at fills = 3 and stays true, so stale moves ask for
        // no further round. A last counting fill is still followed by the storing one.
        const bool last = fills + 1 >= maxFillPasses;
        Pass pass(report, options, data, counting ? scratch : out, counting ? scratchImages : images,
                  counting ? static_cast<PageSink&>(discard) : store, started, counting ? 0 : totalPages);
        ok = pass.compile();
        if (ok && !counting && totalPages == 0 && pass.needsTotalPages()) {
            counting = true; // the page total changes the layout: count the pages first
            continue;
        }
        // A storing fill is told how many pages earlier fills have stored; a counting fill gets
        // the largest int, as it delivers none.
        ok = ok && pass.fill(breakBefore, counting ? std::numeric_limits<int>::max() : out.pages().count(), last);
        snapshot.restore();
        ++fills;
        if (ok && !last && !pass.staleMoves().empty()) {
            // Breaks add up over the rounds, so a repeated fill keeps the moves found before.
            breakBefore.insert(breakBefore.end(), pass.staleMoves().begin(), pass.staleMoves().end());
            std::sort(breakBefore.begin(), breakBefore.end());
            continue;
        }
        if (ok && counting) {
            // At least 1, even without pages: 0 means "not known yet" above, and the loop would
            // count again without end.
            totalPages = std::max(1, pass.pages());
            counting = false;
            continue;
        }
        // A storing pass that failed still leaves the outline of what it filled; a failed counting
        // pass leaves none.
        if (ok || !counting) {
            std::size_t i = 0;
            out.outline() = outlineChildren(pass.outline(), i, -1);
        }
        // Only the pass that ends the loop reports. Each pass compiles anew, so adding earlier
        // ones would repeat messages.
        diagnostics.append(pass.diagnostics());
        break;
    }
    out.pages().finish();
    return ok;
}

} // namespace sestava
