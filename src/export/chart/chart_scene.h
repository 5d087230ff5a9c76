#pragma once
// Builds a Qt Charts chart from a chart's settings and series and draws it
// through a graphics scene onto a drawing recorder. Main thread only.

#include "objects/chart_renderer.h"

namespace sestava::chart {

render::RecordedDrawing drawChart(const ChartSpec& spec);

} // namespace sestava::chart
