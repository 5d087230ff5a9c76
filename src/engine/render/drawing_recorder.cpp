/*
 * Turns the calls QPainter makes into page items in millimetres. The painter reports state changes
 * first, which the engine keeps as pen, brush, transform and clip, and the drawing calls that
 * follow read that state. Shapes are mapped to device pixels, cut to the clip there, and only then
 * scaled to millimetres and appended to one list in paint order. The device owns the engine and
 * hands the list out through take(), which leaves an empty drawing of the same size behind.
 */
#include "render/drawing_recorder.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>

#include <cmath>

namespace sestava::render {

namespace {

page::LineStyle lineStyleOf(Qt::PenStyle style)
{
    switch (style) {
    case Qt::DashLine: return page::LineStyle::Dash;
    case Qt::DotLine: return page::LineStyle::Dot;
    case Qt::DashDotLine: return page::LineStyle::DashDot;
    case Qt::DashDotDotLine: return page::LineStyle::DashDotDot;
    default: return page::LineStyle::Solid;
    }
}

// The quarter turn nearest to where the transform sends the x axis,
// anticlockwise on the page (y grows downwards).
int quarterTurn(const QTransform& t)
{
    // Qt sends the x axis to (m11, m12). Negating m12 turns the downward y into an anticlockwise
    // angle: a painter rotated by -90 has m11 = 0 and m12 = -1, and atan2(1, 0) gives 90 degrees.
    const double degrees = std::atan2(-t.m12(), t.m11()) * 180.0 / M_PI;
    const int turn = int(std::lround(degrees / 90.0));
    // The second modulo brings negative turns into range: -1 becomes (-1 + 4) % 4 * 90 = 270.
    return ((turn % 4) + 4) % 4 * 90;
}

double scaleOf(const QTransform& t)
{
    return std::hypot(t.m11(), t.m12());
}

} // namespace

class RecordingEngine : public QPaintEngine {
public:
    // With AllFeatures QPainter passes gradients, transforms and clips on as they are, where it
    // would otherwise emulate them before they reach the engine.
    explicit RecordingEngine(double dpi)
        : QPaintEngine(AllFeatures)
        , m_dpi(dpi)
        , m_toMm(QTransform::fromScale(25.4 / dpi, 25.4 / dpi))
    {
    }

    RecordedDrawing& drawing() { return m_drawing; }

    bool begin(QPaintDevice*) override
    {
        // Recorded items are left alone here, so several painters in turn add to the same drawing
        // until take().
        m_clipOn = false;
        m_clip = QPainterPath();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            m_pen = state.pen();
        if (dirty & DirtyBrush)
            m_brush = state.brush();
        // The transform is stored before the clip steps below, because they map the clip path and
        // region with it.
        if (dirty & DirtyTransform)
            m_transform = state.transform();
        if (dirty & DirtyClipPath)
            setClip(state.clipOperation(), m_transform.map(state.clipPath()));
        if (dirty & DirtyClipRegion) {
            QPainterPath region;
            region.addRegion(state.clipRegion());
            setClip(state.clipOperation(), m_transform.map(region));
        }
        // Runs after the clip itself was taken over. Enabling clipping when no clip was set must
        // leave drawing unclipped, since cutting to the empty m_clip would drop everything.
        if (dirty & DirtyClipEnabled)
            m_clipOn = state.isClipEnabled() && m_hasClip;
    }

    void drawPath(const QPainterPath& path) override { record(m_transform.map(path), true); }

    // Needs at least one point. A polyline stays open and is not filled; the other modes are
    // closed, so that the stroke also runs from the last point back to the first.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode != PolylineMode)
            path.closeSubpath();
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        record(m_transform.map(path), mode != PolylineMode);
    }

    void drawRects(const QRectF* rects, int count) override
    {
        // Each rectangle is an item of its own: in one path, overlapping rectangles would cancel
        // out under the default odd-even rule.
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            record(m_transform.map(path), true);
        }
    }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.moveTo(lines[i].p1());
            path.lineTo(lines[i].p2());
            record(m_transform.map(path), false);
        }
    }

    void drawEllipse(const QRectF& rect) override
    {
        QPainterPath path;
        path.addEllipse(rect);
        record(m_transform.map(path), true);
    }

    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override
    {
        drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override
    {
        RecordedImage recorded;
        // toAlignedRect rounds outwards, so a fractional source keeps its edge pixels: x from 0.5
        // to 2.5 copies columns 0 to 2.
        recorded.image = image.copy(source.toAlignedRect());
        recorded.rect = m_toMm.mapRect(m_transform.mapRect(rect));
        m_drawing.items.emplace_back(std::move(recorded));
    }

    void drawTiledPixmap(const QRectF& rect, const QPixmap& pixmap, const QPointF&) override
    {
        drawPixmap(rect, pixmap, QRectF(QPointF(0, 0), pixmap.size()));
    }

    void drawTextItem(const QPointF& point, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty())
            return;
        const QPointF origin = m_transform.map(point);
        if (m_clipOn && !m_clip.contains(origin))
            return;
        const QFont font = item.font();
        // A font set in pixels has no positive point size. Both kinds go through device pixels, so
        // that the transform's scale can be applied: 12 pt at 96 dpi is 16 pixels, and under a
        // scale of 2 it is recorded as 16 * 2 * 72 / 96 = 24 pt.
        const double pixels = font.pointSizeF() > 0 ? font.pointSizeF() * m_dpi / 72.0 : font.pixelSize();
        RecordedText recorded;
        recorded.text = text;
        recorded.font.family = font.family();
        recorded.font.sizePt = pixels * scaleOf(m_transform) * 72.0 / m_dpi;
        recorded.font.bold = font.weight() >= QFont::DemiBold;
        recorded.font.italic = font.italic();
        recorded.flags = (font.underline() ? std::uint8_t(page::RunFlag::Underline) : 0)
            | (font.strikeOut() ? std::uint8_t(page::RunFlag::StrikeOut) : 0);
        recorded.color = m_pen.color().rgba();
        recorded.origin = m_toMm.map(origin);
        recorded.rotation = quarterTurn(m_transform);
        m_drawing.items.emplace_back(std::move(recorded));
    }

private:
    void setClip(Qt::ClipOperation operation, const QPainterPath& clip)
    {
        if (operation == Qt::NoClip) {
            m_hasClip = m_clipOn = false;
            m_clip = QPainterPath();
            return;
        }
        // The first clip replaces even when an intersection is asked for, since intersecting with
        // the empty starting path would leave nothing.
        m_clip = operation == Qt::IntersectClip && m_hasClip ? m_clip.intersected(clip) : clip;
        m_hasClip = m_clipOn = true;
    }

    // `path` is in device pixels.
    void record(QPainterPath path, bool fillable)
    {
        // Lines and polylines come with fillable off, so a brush that is still set does not fill
        // them.
        const bool filled = fillable && m_brush.style() != Qt::NoBrush && m_brush.color().alpha() > 0;
        const bool stroked = m_pen.style() != Qt::NoPen && m_pen.color().alpha() > 0;
        // The fill is recorded before the stroke, so that the outline lies over it.
        if (filled)
            recordFill(path);
        if (stroked)
            recordStroke(path);
    }

    // True when part of the bounds lies outside the clip. Shapes wholly inside skip the path
    // intersection and keep their own curves.
    bool clipped(const QRectF& bounds) const { return m_clipOn && !m_clip.contains(bounds); }

    void recordFill(QPainterPath path)
    {
        if (clipped(path.boundingRect()))
            path = path.intersected(m_clip);
        if (path.isEmpty())
            return;
        const Qt::BrushStyle style = m_brush.style();
        if (style == Qt::LinearGradientPattern || style == Qt::RadialGradientPattern) {
            // On false nothing has been appended yet, and the plain fill below takes over.
            if (addGradient(path))
                return;
        }
        addPath(path, m_brush.color().rgba(), page::Stroke{});
    }

    // A two-colour gradient becomes a gradient item; others take their first colour.
    bool addGradient(const QPainterPath& path)
    {
        const QGradient* gradient = m_brush.gradient();
        if (!gradient || gradient->stops().size() < 2)
            return false;
        // Gradient points are in the brush's space: the shape's box for
        // bounding-box mode, else the user space of the painter.
        QTransform toDevice = m_brush.transform() * m_transform;
        if (gradient->coordinateMode() == QGradient::ObjectBoundingMode
            || gradient->coordinateMode() == QGradient::ObjectMode) {
            // The path is already in device pixels, so it is mapped back to user space to find the
            // box that the gradient's 0 to 1 coordinates span. With a box starting at 50 and 200
            // wide, x = 0.5 becomes 0.5 * 200 + 50 = 150 before the rest of the transform applies.
            const QRectF box = m_transform.inverted().map(path).boundingRect();
            toDevice = QTransform(box.width(), 0, 0, box.height(), box.left(), box.top()) * toDevice;
        }
        const QTransform toMm = toDevice * m_toMm;
        page::GradientItem item;
        const QPainterPath area = m_toMm.map(path);
        item.box = area.boundingRect();
        item.area = area.translated(-item.box.topLeft());
        const QPointF origin = item.box.topLeft();
        if (gradient->type() == QGradient::LinearGradient) {
            const auto* linear = static_cast<const QLinearGradient*>(gradient);
            item.from = toMm.map(linear->start()) - origin;
            item.to = toMm.map(linear->finalStop()) - origin;
        } else if (gradient->type() == QGradient::RadialGradient) {
            // The circle's radius along each axis, as the transform stretches it.
            const auto* radial = static_cast<const QRadialGradient*>(gradient);
            const QPointF centre = toMm.map(radial->center());
            const double r = radial->radius();
            item.kind = page::GradientKind::Radial;
            item.from = centre - origin;
            // For a radial item `to` holds the centre plus both radii, not a point on the edge:
            // centre (10, 10) with radii 5 and 3 gives (15, 13).
            item.to = item.from
                + QPointF(QLineF(centre, toMm.map(radial->center() + QPointF(r, 0))).length(),
                          QLineF(centre, toMm.map(radial->center() + QPointF(0, r))).length());
        } else {
            return false;
        }
        item.start = gradient->stops().front().second.rgb();
        item.end = gradient->stops().back().second.rgb();
        m_drawing.items.emplace_back(std::move(item));
        return true;
    }

    void recordStroke(const QPainterPath& path)
    {
        // A cosmetic pen is as wide in device pixels whatever the transform,
        // and at least one (width 0).
        const double width = m_pen.isCosmetic() ? std::max(1.0, m_pen.widthF()) : m_pen.widthF() * scaleOf(m_transform);
        // The path's bounding box ignores the pen, so it is widened by half the width and one more
        // pixel: a 4 pixel pen adds 3 on each side.
        const double inflate = width / 2.0 + 1.0;
        if (clipped(path.boundingRect().adjusted(-inflate, -inflate, inflate, inflate))) {
            // Cutting the path itself would put a stroke along the clip's edge. The stroke is
            // therefore turned into its outline first, and the outline is cut and filled with the
            // pen's colour.
            QPainterPathStroker stroker;
            stroker.setWidth(width);
            stroker.setCapStyle(m_pen.capStyle());
            stroker.setJoinStyle(m_pen.joinStyle());
            // The dashes have to become part of the outline, because the filled item is given no
            // line style.
            if (m_pen.style() != Qt::SolidLine)
                stroker.setDashPattern(m_pen.style());
            const QPainterPath outline = stroker.createStroke(path).intersected(m_clip);
            if (!outline.isEmpty())
                addPath(outline, m_pen.color().rgba(), page::Stroke{});
            return;
        }
        page::Stroke stroke;
        stroke.color = m_pen.color().rgba();
        stroke.width = m_toMm.m11() * width;
        stroke.style = lineStyleOf(m_pen.style());
        // Fill 0 is fully transparent, so this item has only a stroke; a shape with both fill and
        // outline gives two items.
        addPath(path, 0, stroke);
    }

    void addPath(const QPainterPath& devicePath, QRgb fill, const page::Stroke& stroke)
    {
        const QPainterPath path = m_toMm.map(devicePath);
        page::PathItem item;
        item.box = path.boundingRect();
        // Page items keep their geometry relative to their box, so the path is moved to start at
        // (0, 0).
        item.path = path.translated(-item.box.topLeft());
        item.path.setFillRule(devicePath.fillRule());
        item.fill = fill;
        item.stroke = stroke;
        m_drawing.items.emplace_back(std::move(item));
    }

    double m_dpi;
    // A plain scale, equal on both axes, so m11() alone converts a length.
    QTransform m_toMm;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    QPainterPath m_clip;
    // m_hasClip tells that a clip was given, m_clipOn that it applies now. Switching clipping off
    // keeps m_clip for when it is enabled again.
    bool m_hasClip = false;
    bool m_clipOn = false;
    RecordedDrawing m_drawing;
};

// Pixels are rounded up, and at least one is kept for a zero size: 100 mm at 96 dpi is 377.95, so
// 378.
DrawingRecorder::DrawingRecorder(const QSizeF& sizeMm, double dpi)
    : m_size(sizeMm)
    , m_dpi(dpi)
    , m_pixels(std::max(1, int(std::ceil(sizeMm.width() * dpi / 25.4))),
               std::max(1, int(std::ceil(sizeMm.height() * dpi / 25.4))))
    , m_engine(std::make_unique<RecordingEngine>(dpi))
{
    m_engine->drawing().size = sizeMm;
}

// Defined here because unique_ptr needs the complete RecordingEngine to delete it, and the header
// only declares it.
DrawingRecorder::~DrawingRecorder() = default;

RecordedDrawing DrawingRecorder::take()
{
    RecordedDrawing drawing = std::move(m_engine->drawing());
    m_engine->drawing() = RecordedDrawing{m_size, {}};
    return drawing;
}

// The recorder keeps ownership, so it must outlive any painter working on it.
QPaintEngine* DrawingRecorder::paintEngine() const
{
    return m_engine.get();
}

int DrawingRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_pixels.width();
    case PdmHeight: return m_pixels.height();
    case PdmWidthMM: return int(std::lround(m_size.width()));
    case PdmHeightMM: return int(std::lround(m_size.height()));
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return int(std::lround(m_dpi));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDevicePixelRatio: return 1;
    // Qt expects this ratio as a fixed-point number, so a ratio of 1 is reported as the scale
    // factor itself.
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}

} // namespace sestava::render
