/*
 * Compiles the pages of a report into linked band plans. For each page, build calls plan on its
 * bands; plan appends a BandPlan, has compileBand compile its expressions and object fillers, and
 * then recurses into the nested bands. Data bands also pass through compileData, which finds their
 * data set with its filter and parameters. Aggregates met on the way are collected per band and
 * registered with the run, and they are routed once all bands of the page exist. Faults go to the
 * diagnostics, from which build takes its result at the end.
 */
#include "fill/band_plan.h"

#include "fill/aggregate_routes.h"
#include "fill/fill_run.h"
#include "model/band.h"
#include "model/data_items.h"
#include "model/report.h"
#include "model/report_object.h"
#include "model/report_page.h"

namespace sestava {

namespace {

script::ExprId compileOptional(FillCompiler& compiler, const QString& expression, const ReportItem& item,
                               const char* property)
{
    // A text of spaces counts as empty too. Callers read -1 as "no expression": a band without a
    // condition prints, and a row without a filter passes.
    return expression.trimmed().isEmpty() ? -1 : compiler.compile(expression, item, property);
}

QString bandName(const Band& band)
{
    return band.name().isEmpty() ? QStringLiteral("(pásmo bez názvu)") : band.name();
}

// Whether an outline text is written with [inserts] as a text's contents
// ("[P.mesto]", "Město [P.mesto]") rather than as an expression ("P.mesto",
// where a bracket right after a name only indexes: P["Město"]).
bool holdsInserts(const QString& text)
{
    // Only the first bracket decides, later ones are not looked at; a text without any is an
    // expression.
    const qsizetype open = text.indexOf(u'[');
    if (open < 0)
        return false;
    if (open == 0)
        return true;
    const QChar last = text.at(open - 1);
    return !(last.isLetterOrNumber() || last == u'_' || last == u'$' || last == u']' || last == u')');
}

bool isFooter(Band::Type t)
{
    return t == Band::Type::DataFooter || t == Band::Type::GroupFooter || t == Band::Type::PageFooter
        || t == Band::Type::ColumnFooter;
}

} // namespace

bool BandPlan::isData() const
{
    return band->isDataBand();
}

bool BandPlan::isGroup() const
{
    return band->type == Band::Type::GroupHeader;
}

void ReportPlan::compileBand(BandPlan& plan, FillRun& run)
{
    FillCompiler& compiler = run.compiler;
    const Band& band = *plan.band;
    std::vector<script::AggregateUse> uses;
    // The sink points at a local vector, so it has to be taken off again before this function
    // returns. The expressions of compileData are compiled while it is set and belong to this band
    // too. Nested bands are compiled only after this call, so two sinks never overlap.
    compiler.setAggregateSink(&uses);
    // Remembered to be compared after compiling: if the counter went from 3 to 4, something in
    // this band reads the page number and readsPage becomes true.
    const int pageNumberUses = compiler.pageNumberUses();
    plan.visible = compileOptional(compiler, band.visibleIf, band, "visibleIf");
    if (holdsInserts(band.outlineText))
        plan.outlineText = compiler.compileText(band.outlineText, band, "outlineText");
    else
        plan.outline = compileOptional(compiler, band.outlineText, band, "outlineText");
    if (band.type == Band::Type::GroupHeader) {
        // Compiling goes on after this error with the condition left at -1, so that other faults
        // of the template are reported in the same run.
        if (band.condition.trimmed().isEmpty()) {
            run.diagnostics.error(FaultKind::Template,
                                  QStringLiteral("Skupina „%1“ nemá podmínku. Zadejte výraz, jehož změna "
                                                 "začíná novou skupinu (např. pole, podle kterého se řadí).")
                                      .arg(bandName(band)),
                                  band.name());
        } else {
            plan.condition = compiler.compile(band.condition, band, "condition");
        }
    }
    for (ReportObject* object : band.objects()) {
        ObjectPlan op;
        op.object = object;
        op.visible = compileOptional(compiler, object->visibleIf, *object, "visibleIf");
        op.filler = object->createFiller(compiler);
        plan.objects.push_back(std::move(op));
    }
    if (plan.isData())
        compileData(plan, run);
    compiler.setAggregateSink(nullptr);
    plan.aggregates = run.aggregates.add(uses);
    plan.readsPage = compiler.pageNumberUses() > pageNumberUses;

    // A header clears what the previous group or data run left before it prints, while a footer
    // has to show its totals first and clears them afterwards. Other bands stay at Never, so
    // printing them does not restart their aggregates.
    if (band.type == Band::Type::DataHeader || band.type == Band::Type::GroupHeader)
        plan.reset = AggregateReset::BeforePrint;
    else if (isFooter(band.type))
        plan.reset = AggregateReset::AfterPrint;
}

void ReportPlan::compileData(BandPlan& plan, FillRun& run)
{
    FillCompiler& compiler = run.compiler;
    const Band& band = *plan.band;
    plan.filter = compileOptional(compiler, band.filter, band, "filter");
    plan.dataSetName = band.dataSet.trimmed();
    // Without a name dataSet stays -1, which DataWalker takes as a band that prints rowCount
    // times.
    if (plan.dataSetName.isEmpty())
        return;
    plan.dataSet = run.fields.dataSetIndex(plan.dataSetName);
    // An unknown name gives a negative index as well; only the error tells it apart from a band
    // meant to have no data set.
    if (plan.dataSet < 0) {
        run.diagnostics.error(FaultKind::Template,
                              QStringLiteral("Pásmo „%1“ tiskne datovou sadu „%2“, která v šabloně není. "
                                             "Opravte název datové sady pásma.")
                                  .arg(bandName(band), plan.dataSetName),
                              band.name());
        return;
    }
    const DataDictionary* dictionary = run.report.data();
    const DataSetItem* item = dictionary ? dictionary->dataSet(plan.dataSetName) : nullptr;
    if (!item)
        return; // a data set the host program offers: no parameters or filter of ours
    // Kept apart from the band's own filter: DataWalker::nextRow asks this one first, and a row
    // has to pass both.
    plan.dataSetFilter = compileOptional(compiler, item->filter, *item, "filter");
    // A parameter with an empty expression is kept with -1, so its name still reaches the data
    // source, with an invalid value.
    for (QueryParameter* parameter : item->childItems<QueryParameter>()) {
        plan.parameters.emplace_back(parameter->name(),
                                     compileOptional(compiler, parameter->expression, *parameter, "expression"));
    }
    // One relation with this data set as its detail is enough. The walker then reads the data once
    // and narrows it to each master row instead of opening it again.
    for (Relation* relation : dictionary->relations()) {
        if (relation->detail == plan.dataSetName)
            plan.byRelation = true;
    }
}

namespace {

// A child band prints as part of the band it belongs to.
page::BandRole bandRole(Band::Type type, const BandPlan* parent)
{
    using R = page::BandRole;
    switch (type) {
    case Band::Type::ReportTitle: return R::ReportTitle;
    case Band::Type::ReportSummary: return R::ReportSummary;
    case Band::Type::PageHeader: return R::PageHeader;
    case Band::Type::PageFooter: return R::PageFooter;
    case Band::Type::ColumnHeader: return R::ColumnHeader;
    case Band::Type::ColumnFooter: return R::ColumnFooter;
    case Band::Type::DataHeader: return R::DataHeader;
    case Band::Type::DataFooter: return R::DataFooter;
    case Band::Type::MasterData: return R::MasterData;
    case Band::Type::DetailData:
    case Band::Type::SubdetailData: return R::DetailData;
    case Band::Type::GroupHeader: return R::GroupHeader;
    case Band::Type::GroupFooter: return R::GroupFooter;
    case Band::Type::Overlay: return R::Overlay;
    case Band::Type::Child: return parent ? parent->role : R::Other;
    }
    return R::Other;
}

} // namespace

BandPlan* ReportPlan::plan(const Band& band, int depth, BandPlan* parent, FillRun& run)
{
    // The plans point at each other, and the recursion below appends while p is in use. A deque
    // keeps references to its elements valid when it grows at the end; a vector would move them.
    BandPlan& p = m_bands.emplace_back();
    p.band = &band;
    p.index = int(m_bands.size() - 1);
    p.depth = depth;
    p.parent = parent;
    // Set before the recursion, because a child band copies the role of its parent. A child of a
    // child of a page footer thus still prints as a page footer.
    p.role = bandRole(band.type, parent);
    compileBand(p, run);
    // Depth rises only for nested groups, data bands and details: a group at 0 has its data band
    // at 1 and the details of that at 2. Headers, footers and children stay at the level of their
    // band.
    for (Band* sub : band.subBands()) {
        switch (sub->type) {
        case Band::Type::Child:
            p.child = plan(*sub, depth, &p, run);
            break;
        case Band::Type::DataHeader:
            p.header = plan(*sub, depth, &p, run);
            break;
        case Band::Type::DataFooter:
            p.footer = plan(*sub, depth, &p, run);
            break;
        case Band::Type::GroupFooter:
            p.groupFooter = plan(*sub, depth, &p, run);
            break;
        case Band::Type::GroupHeader:
        case Band::Type::MasterData:
            if (p.isGroup())
                p.inner = plan(*sub, depth + 1, &p, run);
            break;
        case Band::Type::DetailData:
        case Band::Type::SubdetailData:
            if (p.isData())
                p.details.push_back(plan(*sub, depth + 1, &p, run));
            break;
        default:
            break; // the model does not let other bands nest here
        }
    }
    return &p;
}

bool ReportPlan::build(FillRun& run)
{
    // Counts entries of any severity, as it serves as the start index of the check below: errors
    // reported before this call do not fail the build.
    const int errorsBefore = int(run.diagnostics.items().size());
    for (ReportPage* page : run.report.pages()) {
        PagePlan pp;
        pp.page = page;
        // The bands of this page take the places from here to the end of m_bands. If the first
        // page made 4 plans, nested ones included, the second starts at 4.
        const std::size_t firstBand = m_bands.size();
        for (Band* band : page->bands()) {
            BandPlan* p = plan(*band, 0, nullptr, run);
            switch (band->type) {
            case Band::Type::ReportTitle: pp.title = p; break;
            case Band::Type::ReportSummary: pp.summary = p; break;
            case Band::Type::PageHeader: pp.pageHeader = p; break;
            case Band::Type::PageFooter: pp.pageFooter = p; break;
            case Band::Type::ColumnHeader: pp.columnHeader = p; break;
            case Band::Type::ColumnFooter: pp.columnFooter = p; break;
            case Band::Type::Overlay: pp.overlay = p; break;
            case Band::Type::MasterData:
            case Band::Type::GroupHeader: pp.body.push_back(p); break;
            default: break;
            }
        }
        routeAggregates(pp, m_bands, firstBand, run);
        m_pages.push_back(std::move(pp));
    }
    // Checked only after all pages, so one run collects the faults of the whole report. Entries of
    // another severity do not fail it.
    for (std::size_t i = std::size_t(errorsBefore); i < run.diagnostics.items().size(); ++i) {
        if (run.diagnostics.items()[i].severity == Severity::Error)
            return false;
    }
    return true;
}

} // namespace sestava
