/*
 * Prints a template page inside an object's box. Compiling resolves the page name and rejects
 * settings that cannot print, leaving m_page null; each fill then has the page laid out into
 * m_strip, moves the strip's items to the object's place and offers its cuts as split points.
 * split divides that output at one of the cuts and puts the repeated headers above the rest. It
 * reads the cuts and headers still held in m_strip, so a part must be split before the next fill
 * replaces them.
 */
#include "objects/subreport_filler.h"

#include "fill/band_output.h"
#include "model/band.h"
#include "model/report.h"
#include "model/report_page.h"
#include "objects/enclosing_bands.h"
#include "objects/subreport_object.h"

#include <algorithm>
#include <cmath>

namespace sestava {

namespace {

constexpr double epsilon = 0.001; // mm

// Walks up the parents, so nesting at any depth counts; an object does not hold itself.
bool holds(const QObject& holder, const QObject& object)
{
    for (const QObject* p = object.parent(); p; p = p->parent()) {
        if (p == &holder)
            return true;
    }
    return false;
}

} // namespace

SubreportFiller::SubreportFiller(const SubreportObject& object, FillCompiler& compiler)
    : ObjectFiller(object)
    , m_subreport(object)
{
    compile(compiler);
}

void SubreportFiller::compile(FillCompiler& compiler)
{
    // Stays null unless every check below passes, so a recompile that fails also stops an earlier
    // page from printing.
    m_page = nullptr;
    const QString name = m_subreport.page.trimmed();
    const ReportPage* page = nullptr;
    for (const ReportPage* p : compiler.report().pages()) {
        if (p->name() == name)
            page = p;
    }
    QString fault;
    if (name.isEmpty())
        fault = QStringLiteral("nemá stránku. Vyberte ve vlastnosti page stránku podsestavy, kterou má tisknout.");
    else if (!page)
        fault = QStringLiteral("tiskne stránku „%1“, která v šabloně není. Opravte název stránky.").arg(name);
    else if (!page->subreport)
        fault = QStringLiteral("tiskne stránku „%1“, která není stránkou podsestavy a tiskla by se i sama. "
                               "Označte ji jako stránku podsestavy (subreport).")
                    .arg(name);
    else if (holds(*page, m_subreport))
        fault = QStringLiteral("tiskne stránku „%1“, ve které sama je; tiskla by se bez konce. Vyberte jinou "
                               "stránku podsestavy.")
                    .arg(name);
    // The band check needs a page that passed the checks above; with a fault, page may be null.
    if (fault.isEmpty()) {
        for (const Band* inner : page->findChildren<Band*>()) {
            if (const Band* outer = bandWalking(m_subreport, inner->dataSet.trimmed())) {
                fault = QStringLiteral("má pásmo „%1“, které prochází datovou sadu „%2“ jako pásmo „%3“, zatímco "
                                       "se podsestava tiskne; otevřít ji znovu by pásmu ztratilo jeho řádek. Dejte "
                                       "podsestavě vlastní datovou sadu (s parametrem z řádku pásma).")
                            .arg(inner->name(), inner->dataSet.trimmed(), outer->name());
                break;
            }
        }
    }
    if (!fault.isEmpty()) {
        Diagnostic d;
        d.kind = FaultKind::Template;
        d.message = QStringLiteral("Podsestava „%1“ %2").arg(m_subreport.name(), fault);
        d.object = m_subreport.name();
        d.line = m_subreport.sourcePosition().line;
        d.column = m_subreport.sourcePosition().column;
        compiler.diagnostics().add(std::move(d));
        return;
    }
    m_page = page;
}

void SubreportFiller::fill(FillContext& context, ObjectOutput& out)
{
    if (takeChanged())
        compile(context.compiler);
    const QRectF box = m_subreport.geometry();
    out.box = box;
    SubreportFill* subreports = context.compiler.subreports();
    if (!m_page || !subreports)
        return;
    m_strip = SubreportStrip();
    m_strip.width = box.width();
    if (!subreports->fillSubreport(*m_page, m_subreport, m_strip))
        return;
    out.box.setHeight(m_strip.height);
    // Negative when the strip is shorter than the box: a 4 mm strip in a 10 mm box gives -6.
    out.growth = m_strip.height - box.height();
    out.items.reserve(m_strip.items.size());
    for (page::Item& item : m_strip.items) {
        translateItem(item, box.topLeft());
        out.items.push_back(std::move(item));
    }
    // These items were moved from; the cuts and headers stay for split.
    m_strip.items.clear();
    for (const SubreportStrip::Cut& cut : m_strip.cuts) {
        // A cut at the very top or bottom of the strip would leave one part empty.
        if (cut.at > epsilon && cut.at < m_strip.height - epsilon)
            out.splitPoints.push_back(cut.at);
    }
}

double SubreportFiller::headersAt(double position) const
{
    const SubreportStrip::Cut* cut = cutAt(position);
    return cut && cut->headers >= 0 ? m_strip.headers[std::size_t(cut->headers)].height : 0.0;
}

const SubreportStrip::Cut* SubreportFiller::cutAt(double position) const
{
    // The position comes back through additions and subtractions, so it is matched within epsilon
    // rather than exactly.
    const auto it = std::find_if(m_strip.cuts.begin(), m_strip.cuts.end(),
                                 [&](const SubreportStrip::Cut& c) { return std::abs(c.at - position) < epsilon; });
    return it == m_strip.cuts.end() ? nullptr : &*it;
}

// A part's cutAway is where it begins in the strip; below the headers
// printed again at its top, the strip goes on from there. The items are
// always in their final form.
void SubreportFiller::split(ObjectOutput& out, double at, ObjectOutput& rest) const
{
    const double top = out.box.top();
    const double begins = out.cutAway;
    // With cuts at 30 and 60 in a strip of 90, and headers 8 high at the first, cutting at 30
    // leaves a rest of 90 - 30 + 8 = 68 with cutAway 30. Its next split point is stored as 60 + 8
    // = 68, which lies 68 - 30 = 38 down the rest, and 38 - 8 + 30 leads back to 60.
    const double position = at - (begins > epsilon ? headersAt(begins) : 0.0) + begins; // of the cut, in the strip
    const SubreportStrip::Cut* cut = cutAt(position);
    const SubreportStrip::Headers* headers =
        cut && cut->headers >= 0 ? &m_strip.headers[std::size_t(cut->headers)] : nullptr;
    const double repeated = headers ? headers->height : 0.0;

    rest.visible = out.visible;
    rest.box = out.box;
    rest.box.setHeight(std::max(0.0, out.box.height() - at) + repeated);
    out.box.setHeight(at);
    if (headers) {
        // Copied, as several cuts can refer to the same headers.
        for (page::Item item : headers->items) {
            translateItem(item, out.box.topLeft());
            rest.items.push_back(std::move(item));
        }
    }
    std::vector<page::Item> above;
    for (page::Item& item : out.items) {
        const double itemTop = std::visit([](const auto& i) { return i.box.top(); }, item) - top;
        // An item that starts above the cut stays whole in the first part, however far down it
        // reaches.
        if (itemTop >= at - epsilon) {
            translateItem(item, QPointF(0.0, repeated - at));
            rest.items.push_back(std::move(item));
        } else {
            above.push_back(std::move(item));
        }
    }
    out.items = std::move(above);
    rest.cutAway = position;
    for (const SubreportStrip::Cut& c : m_strip.cuts) {
        if (c.at > position + epsilon && c.at < m_strip.height - epsilon)
            rest.splitPoints.push_back(c.at + repeated);
    }
    out.splitPoints.clear();
    out.firstSplit = 0;
    out.cutAway = 0.0;
}

} // namespace sestava
