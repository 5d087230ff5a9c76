#pragma once
// A chart of a data set's values or of fixed values: bars (upright,
// horizontal, stacked), lines, areas, pies, doughnuts or scattered points,
// with its title, legend, axis titles and value labels. The chart is drawn
// by the renderer the host installs (objects/chart_renderer.h) and prints as
// vector paths and text.
//
// Series from a data set: each row adds its value fields' values to its
// category (the categoryField's value); each value field is a series, or,
// with a seriesField, each distinct value of that field is a series of the
// first value field. Categories and series keep the order in which they
// first appear. Fixed values: `categories` lists the categories and each
// line of `values` is a series, "Name: 1; 2; 3".

#include "model/report_object.h"
#include "model/value_types.h"

#include <QColor>
#include <QFont>

namespace sestava {

class ChartObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "chart")
    Q_CLASSINFO("offeredByHost", "true")
    Q_CLASSINFO("elementProperties", "values")
public:
    enum class ChartType { Bar, HorizontalBar, StackedBar, Line, Area, Pie, Doughnut, Scatter };
    Q_ENUM(ChartType)
    enum class Legend { None, Top, Bottom, Left, Right };
    Q_ENUM(Legend)
    enum class Theme { Light, BlueCerulean, Dark, BrownSand, BlueNcs, HighContrast, BlueIcy, Qt };
    Q_ENUM(Theme)

    Q_PROPERTY(ChartType chartType MEMBER chartType NOTIFY changed)
    Q_PROPERTY(QString dataSet MEMBER dataSet NOTIFY changed)
    Q_PROPERTY(QString categoryField MEMBER categoryField NOTIFY changed)
    // Field names separated by ";".
    Q_PROPERTY(QString valueFields MEMBER valueFields NOTIFY changed)
    Q_PROPERTY(QString seriesField MEMBER seriesField NOTIFY changed)
    // Fixed categories separated by ";", used when there is no data set.
    Q_PROPERTY(QString categories MEMBER categories NOTIFY changed)
    Q_PROPERTY(QString values MEMBER values NOTIFY changed)
    // Texts with [expression] inserts.
    Q_PROPERTY(QString title MEMBER title NOTIFY changed)
    Q_PROPERTY(QString categoryAxisTitle MEMBER categoryAxisTitle NOTIFY changed)
    Q_PROPERTY(QString valueAxisTitle MEMBER valueAxisTitle NOTIFY changed)
    Q_PROPERTY(Legend legend MEMBER legend NOTIFY changed)
    Q_PROPERTY(bool valueLabels MEMBER valueLabels NOTIFY changed)
    // Values are rounded to this many decimals (labels show no trailing zeros).
    Q_PROPERTY(int decimals MEMBER decimals NOTIFY changed)
    // Series (pie: slice) colours "#rrggbb" separated by ";", repeated when
    // there are more series; empty: the theme's.
    Q_PROPERTY(QString colors MEMBER colors NOTIFY changed)
    Q_PROPERTY(Theme theme MEMBER theme NOTIFY changed)
    // Labels and legend; the title prints bold and larger.
    Q_PROPERTY(QFont font MEMBER font NOTIFY changed)
    Q_PROPERTY(sestava::Frame frame MEMBER frame NOTIFY changed)

    explicit ChartObject(QObject* parent = nullptr);

    ChartType chartType = ChartType::Bar;
    QString dataSet;
    QString categoryField;
    QString valueFields;
    QString seriesField;
    QString categories;
    QString values;
    QString title;
    QString categoryAxisTitle;
    QString valueAxisTitle;
    Legend legend = Legend::Bottom;
    bool valueLabels = false;
    int decimals = 2;
    QString colors;
    Theme theme = Theme::Light;
    QFont font;
    Frame frame;

    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

} // namespace sestava
