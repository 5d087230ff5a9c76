#include "objects/subreport_filler.h"

#include "fill/band_output.h"
#include "model/band.h"
#include "model/report.h"
#include "model/report_page.h"
#include "objects/enclosing_bands.h"
#include "objects/subreport_object.h"

#include <algorithm>

namespace sestava {

namespace {

constexpr double epsilon = 0.001; // mm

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
    out.growth = m_strip.height - box.height();
    out.items.reserve(m_strip.items.size());
    for (page::Item& item : m_strip.items) {
        translateItem(item, box.topLeft());
        out.items.push_back(std::move(item));
    }
    m_strip.items.clear();
    for (double bottom : m_strip.bandBottoms) {
        if (bottom > epsilon && bottom < m_strip.height - epsilon)
            out.splitPoints.push_back(bottom);
    }
}

// The items stay in their final form (cutAway is never used): what lies
// below the cut moves up into the rest, with the cuts that are left.
void SubreportFiller::split(ObjectOutput& out, double at, ObjectOutput& rest) const
{
    const double top = out.box.top();
    rest.visible = out.visible;
    rest.box = out.box;
    rest.box.setHeight(std::max(0.0, out.box.height() - at));
    out.box.setHeight(at);
    std::vector<page::Item> above;
    for (page::Item& item : out.items) {
        const double itemTop = std::visit([](const auto& i) { return i.box.top(); }, item) - top;
        if (itemTop >= at - epsilon) {
            translateItem(item, QPointF(0.0, -at));
            rest.items.push_back(std::move(item));
        } else {
            above.push_back(std::move(item));
        }
    }
    out.items = std::move(above);
    for (std::size_t i = out.firstSplit; i < out.splitPoints.size(); ++i) {
        if (out.splitPoints[i] > at + epsilon)
            rest.splitPoints.push_back(out.splitPoints[i] - at);
    }
    out.splitPoints.clear();
    out.firstSplit = 0;
}

} // namespace sestava
