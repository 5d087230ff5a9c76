/*
 * Turns a chart spec into a recorded drawing by running drawChart() on the main thread, and
 * answers with a Czech reason when no chart can be drawn.
 */
#include "export/chart/qt_chart_renderer.h"

#include "export/chart/chart_scene.h"
#include "fill/main_thread_work.h"

#include <QApplication>

namespace sestava::chart {

namespace {

class QtChartRenderer : public ChartRenderer {
public:
    std::optional<render::RecordedDrawing> render(const ChartSpec& spec, QString* error) override
    {
        // The cast gives null both without an application object and with a plain
        // QCoreApplication, which cannot carry widgets.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            *error = QStringLiteral("program běží bez grafického prostředí Qt, které grafy kreslí");
            return std::nullopt;
        }
        render::RecordedDrawing drawing;
        if (!runOnMainThread([&] { drawing = drawChart(spec); })) {
            *error = QStringLiteral("program už končí");
            return std::nullopt;
        }
        return drawing;
    }
};

} // namespace

void installChartRenderer()
{
    // Static, because only its address is handed over.
    static QtChartRenderer renderer;
    setChartRenderer(&renderer);
}

} // namespace sestava::chart
