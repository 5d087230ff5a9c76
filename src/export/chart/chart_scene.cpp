/*
 * Draws a chart from a ChartSpec with Qt Charts and returns it as recorded drawing commands. The
 * entry function puts a QChart into a temporary scene, a builder fills it with series, axes,
 * legend and fonts, and the scene is painted into a recorder of matching pixel size. Order
 * matters: the theme comes first, because applying it replaces fonts and colours, and later steps
 * read colours from it. A series can only be attached to an axis once both belong to the chart,
 * and value ranges are widened to round numbers last.
 */
#include "export/chart/chart_scene.h"

#include "objects/chart_values.h"
#include "render/drawing_recorder.h"

#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace sestava::chart {

namespace {

using Type = ChartObject::ChartType;

// Labels show the values as they are (already rounded to the decimals asked for).
constexpr int labelPrecision = 15;

// There is no default label, so a compiler can warn about an enumerator without a case; a value
// outside the enum falls through to Light.
QChart::ChartTheme themeOf(ChartObject::Theme theme)
{
    switch (theme) {
    case ChartObject::Theme::Light: return QChart::ChartThemeLight;
    case ChartObject::Theme::BlueCerulean: return QChart::ChartThemeBlueCerulean;
    case ChartObject::Theme::Dark: return QChart::ChartThemeDark;
    case ChartObject::Theme::BrownSand: return QChart::ChartThemeBrownSand;
    case ChartObject::Theme::BlueNcs: return QChart::ChartThemeBlueNcs;
    case ChartObject::Theme::HighContrast: return QChart::ChartThemeHighContrast;
    case ChartObject::Theme::BlueIcy: return QChart::ChartThemeBlueIcy;
    case ChartObject::Theme::Qt: return QChart::ChartThemeQt;
    }
    return QChart::ChartThemeLight;
}

// None shares Bottom only to give a valid result: build() hides the legend in that case, so its
// side does not show.
Qt::Alignment legendAlignment(ChartObject::Legend legend)
{
    switch (legend) {
    case ChartObject::Legend::Top: return Qt::AlignTop;
    case ChartObject::Legend::Left: return Qt::AlignLeft;
    case ChartObject::Legend::Right: return Qt::AlignRight;
    case ChartObject::Legend::None:
    case ChartObject::Legend::Bottom: break;
    }
    return Qt::AlignBottom;
}

// The size must be above zero, as QFont rejects other point sizes.
QFont fontOf(const page::FontKey& key)
{
    QFont font(key.family);
    font.setPointSizeF(key.sizePt);
    font.setBold(key.bold);
    font.setItalic(key.italic);
    return font;
}

// Fills an empty chart from the spec. It keeps references to both, so they must outlive it, and
// build() is meant to run once per chart, since it adds series and axes without removing earlier
// ones.
class ChartBuilder {
public:
    ChartBuilder(const ChartSpec& spec, QChart& chart) : m_spec(spec), m_chart(chart), m_font(fontOf(spec.font)) {}

    void build()
    {
        // The scene is painted once, straight after building, so an animated series would be
        // caught at the start of its animation.
        m_chart.setAnimationOptions(QChart::NoAnimation);
        m_chart.setTheme(themeOf(m_spec.theme));
        // A shadow would be drawn as a picture.
        m_chart.setDropShadowEnabled(false);
        // Axis labels and the labels Qt generates for values then use the Czech decimal comma. Pie
        // labels are ready-made strings and are formatted separately in addPie().
        m_chart.setLocalizeNumbers(true);
        m_chart.setLocale(QLocale(QLocale::Czech));
        QFont titleFont = m_font;
        titleFont.setBold(true);
        // A 10 pt base font gives a 14 pt title.
        titleFont.setPointSizeF(m_font.pointSizeF() * 1.4);
        m_chart.setTitleFont(titleFont);
        m_chart.setTitle(m_spec.title);
        m_chart.legend()->setVisible(m_spec.legend != ChartObject::Legend::None);
        m_chart.legend()->setAlignment(legendAlignment(m_spec.legend));
        m_chart.legend()->setFont(m_font);
        switch (m_spec.type) {
        case Type::Bar:
        case Type::HorizontalBar:
        case Type::StackedBar: addBars(); break;
        case Type::Line:
        case Type::Area: addLines(); break;
        case Type::Pie:
        case Type::Doughnut: addPie(); break;
        case Type::Scatter: addScatter(); break;
        }
    }

private:
    bool ownColors() const { return !m_spec.colors.empty(); }
    // Colours repeat when there are more series or slices than colours: with three colours, index
    // 4 takes colour 1. Call it only when ownColors() is true, as an empty list would mean a
    // division by zero.
    QColor color(std::size_t i) const { return QColor::fromRgba(m_spec.colors[i % m_spec.colors.size()]); }
    // The theme picks the title colour to stand out from the chart background, so labels drawn on
    // that background borrow it. It is right only after setTheme().
    QColor labelColor() const { return m_chart.titleBrush().color(); }

    QBarCategoryAxis* categoryAxis(Qt::Alignment where)
    {
        auto* axis = new QBarCategoryAxis;
        axis->append(m_spec.data.categories);
        styleAxis(*axis, m_spec.categoryAxisTitle);
        m_chart.addAxis(axis, where);
        return axis;
    }

    QValueAxis* valueAxis(Qt::Alignment where, const QString& title)
    {
        auto* axis = new QValueAxis;
        styleAxis(*axis, title);
        // Two decimals give "%.2f"; a negative count is taken as 0 and anything above 6 as 6.
        axis->setLabelFormat(QStringLiteral("%.%1f").arg(std::clamp(m_spec.decimals, 0, 6)));
        m_chart.addAxis(axis, where);
        return axis;
    }

    void styleAxis(QAbstractAxis& axis, const QString& title)
    {
        axis.setLabelsFont(m_font);
        QFont titleFont = m_font;
        titleFont.setBold(true);
        axis.setTitleFont(titleFont);
        axis.setTitleText(title);
    }

    // Each series becomes one bar set, holding a value per category. The sets are filled before
    // the axes are attached, because a new value axis takes its first range from the data of the
    // attached series, and niceRange() starts from that range.
    void addBars()
    {
        QAbstractBarSeries* series = nullptr;
        if (m_spec.type == Type::HorizontalBar)
            series = new QHorizontalBarSeries;
        else if (m_spec.type == Type::StackedBar)
            series = new QStackedBarSeries;
        else
            series = new QBarSeries;
        const bool stacked = m_spec.type == Type::StackedBar;
        for (std::size_t i = 0; i < m_spec.data.series.size(); ++i) {
            const ChartSeries& s = m_spec.data.series[i];
            auto* set = new QBarSet(s.name);
            for (double v : s.values)
                set->append(v);
            if (ownColors())
                set->setColor(color(i));
            set->setLabelFont(m_font);
            // Stacked labels sit in the middle of their coloured segment, not on the chart
            // background, so they keep the colour the theme gives them.
            if (!stacked)
                set->setLabelColor(labelColor());
            series->append(set);
        }
        series->setLabelsVisible(m_spec.valueLabels);
        // With Qt's default of 6 significant digits, a value such as 1234567.89 would be shown
        // rounded.
        series->setLabelsPrecision(labelPrecision);
        series->setLabelsFormat(QStringLiteral("@value"));
        series->setLabelsPosition(stacked ? QAbstractBarSeries::LabelsCenter : QAbstractBarSeries::LabelsOutsideEnd);
        m_chart.addSeries(series);
        const bool horizontal = m_spec.type == Type::HorizontalBar;
        // Horizontal bars swap the sides: categories run up the left edge and values along the
        // bottom.
        QBarCategoryAxis* categories = categoryAxis(horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        QValueAxis* values = valueAxis(horizontal ? Qt::AlignBottom : Qt::AlignLeft, m_spec.valueAxisTitle);
        series->attachAxis(categories);
        series->attachAxis(values);
        niceRange(*values);
    }

    // From zero (or below it) with room above the highest value for its label.
    void niceRange(QValueAxis& axis)
    {
        // Expects the axis to span the data already. Values from 20 to 100 give low 0 and high
        // 100; with labels shown, 8 is added on top, and applyNiceNumbers() then moves the ends of
        // 0 to 108 outwards to round ticks.
        const double low = std::min(0.0, axis.min());
        const double high = std::max(0.0, axis.max());
        const double room = m_spec.valueLabels ? (high - low) * 0.08 : 0.0;
        axis.setRange(low, high + room);
        axis.applyNiceNumbers();
    }

    // Lines and areas share one pair of axes. Point k is placed at x = k, which is the centre of
    // category k on a bar category axis.
    void addLines()
    {
        QBarCategoryAxis* categories = categoryAxis(Qt::AlignBottom);
        QValueAxis* values = valueAxis(Qt::AlignLeft, m_spec.valueAxisTitle);
        // The extent is gathered by hand over all series, because an axis that already has a range
        // does not grow when another series is attached. Starting from 0 keeps zero in view.
        double low = 0.0, high = 0.0;
        for (std::size_t i = 0; i < m_spec.data.series.size(); ++i) {
            const ChartSeries& s = m_spec.data.series[i];
            auto* line = new QLineSeries;
            line->setName(s.name);
            for (std::size_t k = 0; k < s.values.size(); ++k) {
                line->append(double(k), s.values[k]);
                low = std::min(low, s.values[k]);
                high = std::max(high, s.values[k]);
            }
            QAbstractSeries* added = line;
            if (m_spec.type == Type::Area) {
                // The line is only the upper edge of the area; the area is what the chart gets and
                // what is attached to the axes.
                auto* area = new QAreaSeries(line);
                area->setName(s.name);
                added = area;
                m_chart.addSeries(area);
                if (ownColors()) {
                    QColor fill = color(i);
                    area->setBorderColor(fill);
                    // The border keeps the colour as given; the fill is made about two thirds
                    // opaque, so that areas behind it still show through.
                    fill.setAlpha(170);
                    area->setColor(fill);
                }
                area->setPointLabelsVisible(m_spec.valueLabels);
                area->setPointLabelsFormat(QStringLiteral("@yPoint"));
                area->setPointLabelsFont(m_font);
                area->setPointLabelsColor(labelColor());
            } else {
                m_chart.addSeries(line);
                if (ownColors()) {
                    // The pen is read after the series was added, so it keeps the width set by the
                    // theme and only its colour changes.
                    QPen pen = line->pen();
                    pen.setColor(color(i));
                    line->setPen(pen);
                }
                // A series with a single value has no line to draw; its point marker still shows
                // it.
                line->setPointsVisible(true);
                line->setPointLabelsVisible(m_spec.valueLabels);
                line->setPointLabelsFormat(QStringLiteral("@yPoint"));
                line->setPointLabelsFont(m_font);
                line->setPointLabelsColor(labelColor());
            }
            added->attachAxis(categories);
            added->attachAxis(values);
        }
        // Series spanning 3 to 9 and -2 to 5 give -2 to 9 here, which niceRange() then extends.
        values->setRange(low, high);
        niceRange(*values);
    }

    void addPie()
    {
        auto* pie = new QPieSeries;
        if (m_spec.type == Type::Doughnut)
            pie->setHoleSize(0.45);
        // Hole and pie sizes are both shares of the plot area, so a doughnut's hole is 0.45 / 0.75
        // = 60 % of its diameter. The rest of the area leaves room for labels outside the slices.
        pie->setPieSize(0.75);
        m_chart.addSeries(pie);
        if (m_spec.data.series.empty())
            return;
        // A pie shows the first series, one slice per category.
        const ChartSeries& s = m_spec.data.series.front();
        const QLocale czech(QLocale::Czech);
        for (qsizetype k = 0; k < m_spec.data.categories.size(); ++k) {
            // The first series must have a value for every category; the index is not checked.
            const double value = s.values[std::size_t(k)];
            QPieSlice* slice = pie->append(m_spec.data.categories[k], value);
            if (ownColors())
                slice->setColor(color(std::size_t(k)));
            slice->setLabelFont(m_font);
            slice->setLabelColor(labelColor());
            if (m_spec.valueLabels) {
                // A slice has one label, which the legend also shows, so putting the value here
                // replaces the category name in both places.
                slice->setLabel(czech.toString(value, 'g', labelPrecision));
                slice->setLabelVisible(true);
            }
        }
        // The legend names the categories even when the labels show values.
        const QList<QLegendMarker*> markers = m_chart.legend()->markers(pie);
        // Markers follow the order of the slices, so marker k belongs to category k. This has to
        // come after the slice labels are set.
        for (qsizetype k = 0; k < markers.size() && k < m_spec.data.categories.size(); ++k)
            markers[k]->setLabel(m_spec.data.categories[k]);
    }

    void addScatter()
    {
        QValueAxis* x = valueAxis(Qt::AlignBottom, m_spec.categoryAxisTitle);
        QValueAxis* y = valueAxis(Qt::AlignLeft, m_spec.valueAxisTitle);
        double left = 0, right = 0, bottom = 0, top = 0;
        bool first = true;
        for (std::size_t i = 0; i < m_spec.data.series.size(); ++i) {
            const ChartSeries& s = m_spec.data.series[i];
            auto* points = new QScatterSeries;
            points->setName(s.name);
            points->setMarkerSize(8);
            // Every series needs a value for each category. If the second category is not a
            // number, its point gets x = 2.
            for (qsizetype k = 0; k < m_spec.data.categories.size(); ++k) {
                // A category that is a number is the point's x; else its position.
                const QPointF point(chartNumber(m_spec.data.categories[k]).value_or(double(k + 1)),
                                    s.values[std::size_t(k)]);
                points->append(point);
                // The first point sets all four bounds, so unlike the other charts with axes this
                // one does not force zero into view: x from 100 to 200 stays near those values.
                left = first ? point.x() : std::min(left, point.x());
                right = first ? point.x() : std::max(right, point.x());
                bottom = first ? point.y() : std::min(bottom, point.y());
                top = first ? point.y() : std::max(top, point.y());
                first = false;
            }
            if (ownColors())
                points->setColor(color(i));
            points->setPointLabelsVisible(m_spec.valueLabels);
            points->setPointLabelsFormat(QStringLiteral("@yPoint"));
            points->setPointLabelsFont(m_font);
            points->setPointLabelsColor(labelColor());
            m_chart.addSeries(points);
            points->attachAxis(x);
            points->attachAxis(y);
        }
        // Room around the outermost points, whose markers would be cut.
        const double dx = std::max((right - left) * 0.1, 0.5), dy = std::max((top - bottom) * 0.1, 0.5);
        // x from 100 to 200 becomes 90 to 210 before rounding. The minimum margin of 0.5 keeps the
        // range from being empty with a single point, or with none.
        x->setRange(left - dx, right + dx);
        y->setRange(bottom - dy, top + dy);
        x->applyNiceNumbers();
        y->applyNiceNumbers();
    }

    const ChartSpec& m_spec;
    QChart& m_chart;
    QFont m_font;
};

} // namespace

render::RecordedDrawing drawChart(const ChartSpec& spec)
{
    // Qt lays the chart's text out at the screen's resolution; the recorder
    // claims the same, so that sizes in points stay what they are.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 96 dpi is assumed.
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    render::DrawingRecorder recorder(spec.size, dpi);
    const QRectF area(QPointF(0, 0), QSizeF(recorder.pixelSize()));

    QGraphicsScene scene;
    auto* chart = new QChart; // the scene owns it
    scene.addItem(chart);
    ChartBuilder(spec, *chart).build();
    chart->setGeometry(area);
    // The layout would otherwise wait for an event loop pass, which does not happen before the
    // scene is painted below.
    chart->layout()->activate();

    QPainter painter(&recorder);
    // Source and target are the same rectangle, so the scene is painted without scaling.
    scene.render(&painter, area, area);
    // Painting must be finished before the recording is taken out of the recorder.
    painter.end();
    return recorder.take();
}

} // namespace sestava::chart
