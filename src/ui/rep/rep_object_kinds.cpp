#include "rep/rep_object_kinds.h"

#include "export/chart/qt_chart_renderer.h"
#include "fill/report_filler.h"

#include <vector>

namespace sestava::rep {

namespace {

// Touched on the GUI thread only: components are made and destroyed there,
// and a fill's options are gathered there before the fill starts.
std::vector<const TrepObjectKind*>& alive()
{
    static std::vector<const TrepObjectKind*> list;
    return list;
}

} // namespace

TrepObjectKind::TrepObjectKind(QObject* owner, QString element)
    : QObject(owner)
    , m_element(std::move(element))
{
    alive().push_back(this);
}

TrepObjectKind::~TrepObjectKind()
{
    std::erase(alive(), this);
}

TrepChartObject::TrepChartObject(QObject* owner) : TrepObjectKind(owner, QStringLiteral("chart"))
{
    chart::installChartRenderer();
}

QStringList TrepObjectKind::available()
{
    QStringList elements;
    for (const TrepObjectKind* kind : alive())
        if (!elements.contains(kind->element()))
            elements << kind->element();
    return elements;
}

void applyObjectKinds(FillOptions& options)
{
    options.hostKinds = TrepObjectKind::available();
}

} // namespace sestava::rep
