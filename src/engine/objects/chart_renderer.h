#pragma once
// What the chart kind hands to the renderer that draws it, and the renderer
// itself: an interface that a front end installs (the program and the
// command-line tool install the Qt Charts one, export/chart), so that the
// engine links no chart library and no widgets.

#include "objects/chart_object.h"
#include "page/prepared_report.h"
#include "render/recorded_drawing.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace sestava {

struct ChartSeries {
    QString name;
    std::vector<double> values; // one per category
};

struct ChartData {
    QStringList categories;
    std::vector<ChartSeries> series;
};

// Everything a chart prints with, as plain values.
struct ChartSpec {
    QSizeF size; // mm
    ChartObject::ChartType type = ChartObject::ChartType::Bar;
    ChartObject::Legend legend = ChartObject::Legend::Bottom;
    ChartObject::Theme theme = ChartObject::Theme::Light;
    QString title;
    QString categoryAxisTitle;
    QString valueAxisTitle;
    bool valueLabels = false;
    int decimals = 2; // of the values, for the value axis's labels
    page::FontKey font;
    std::vector<QRgb> colors;
    ChartData data;
};

class ChartRenderer {
public:
    virtual ~ChartRenderer() = default;
    // Called on the fill's thread. nullopt with a Czech reason in `error`
    // when the chart cannot be drawn.
    virtual std::optional<render::RecordedDrawing> render(const ChartSpec& spec, QString* error) = 0;
};

// The renderer charts are drawn with, for the whole process; nullptr (the
// default) prints charts as an error mark with a diagnostic.
void setChartRenderer(ChartRenderer* renderer);
ChartRenderer* chartRenderer();

} // namespace sestava
