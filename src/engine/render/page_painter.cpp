/*
 * Paints a prepared page by visiting its items in list order, each kind through its own overload
 * of ItemPainter. One transform leads from page millimetres to the device, and each item that
 * draws sets its world transform from it, so no item depends on what the one before left behind.
 * paintPage gives the painter back in its earlier state; renderPageImage runs it on a new image of
 * the matching pixel size.
 */
#include "render/page_painter.h"

#include "page/item_geometry.h"
#include "render/stroke_painting.h"
#include "render/text_painting.h"

#include <QPainterPath>

#include <cmath>

namespace sestava::render {

using namespace sestava::page;

namespace {

QBrush brushFor(QRgb fill)
{
    return qAlpha(fill) > 0 ? QBrush(QColor::fromRgba(fill)) : QBrush(Qt::NoBrush);
}

QBrush gradientBrush(const GradientItem& it)
{
    const QColor start = QColor::fromRgb(it.start), end = QColor::fromRgb(it.end);
    if (it.kind == GradientKind::Linear) {
        // Equal points give no axis to run along, so the whole area takes the end colour.
        if (it.from == it.to)
            return QBrush(end);
        QLinearGradient linear(it.from, it.to);
        linear.setColorAt(0, start);
        linear.setColorAt(1, end);
        return linear;
    }
    // An ellipse is a unit circle scaled by the brush's transform.
    const QSizeF radii = gradientRadii(it);
    // A zero radius would make the brush transform impossible to invert.
    if (radii.width() <= 0.0 || radii.height() <= 0.0)
        return QBrush(end);
    QRadialGradient radial(QPointF(0, 0), 1.0);
    radial.setColorAt(0, start);
    radial.setColorAt(1, end);
    QBrush brush(radial);
    // Scales first, then moves: with radii 5 and 3 around (10, 10) the unit point (1, 0) lands on
    // (15, 10).
    brush.setTransform(QTransform::fromScale(radii.width(), radii.height()) * QTransform::fromTranslate(it.from.x(), it.from.y()));
    return brush;
}

class ItemPainter {
public:
    ItemPainter(QPainter& painter, const PreparedReport& report, const QTransform& pageToDevice, double scale)
        : m_p(painter), m_pageToDevice(pageToDevice), m_text(painter, report, scale)
    {
    }

    void operator()(const FrameItem& it)
    {
        onBox(it.box);
        const QRectF r(QPointF(0, 0), it.box.size());
        if (qAlpha(it.fill) > 0)
            m_p.fillRect(r, QColor::fromRgba(it.fill));
        const std::array<QLineF, 4> sides = frameSides(r);
        for (std::size_t side = 0; side < 4; ++side) {
            const Stroke& s = it.sides[side];
            detail::strokeLine(m_p, sides[side].p1(), sides[side].p2(), s, frameSideCap(s.style));
        }
    }

    void operator()(const TextItem& it) { m_text.paint(it, m_pageToDevice); }

    void operator()(const LineItem& it)
    {
        onBox(it.box);
        detail::strokeLine(m_p, it.p1, it.p2, it.stroke);
    }

    void operator()(const ShapeItem& it)
    {
        onBox(it.box);
        const QPainterPath path = shapeOutline(it);
        if (qAlpha(it.fill) > 0)
            m_p.fillPath(path, brushFor(it.fill));
        detail::strokePath(m_p, path, it.stroke);
    }

    void operator()(const PathItem& it)
    {
        onBox(it.box);
        if (qAlpha(it.fill) > 0)
            m_p.fillPath(it.path, brushFor(it.fill));
        detail::strokePath(m_p, it.path, it.stroke);
    }

    void operator()(const ImageItem& it)
    {
        const QImage image = m_text.report().image(it.image).image;
        if (image.isNull() || it.box.isEmpty())
            return;
        // The box and the clip are both used in page coordinates here, so the transform is not
        // moved to the box.
        m_p.setWorldTransform(m_pageToDevice);
        // Saving and restoring keeps the picture's clip from cutting the items painted after it.
        m_p.save();
        if (it.clip)
            m_p.setClipRect(*it.clip, Qt::IntersectClip);
        m_p.drawImage(it.box, image);
        m_p.restore();
    }

    // Links have nothing to paint, but std::visit needs an overload for every kind of item.
    void operator()(const LinkItem&) {}

    void operator()(const GradientItem& it)
    {
        onBox(it.box);
        m_p.fillPath(gradientArea(it), gradientBrush(it));
    }

private:
    // Item geometry is relative to its box.
    void onBox(const QRectF& box) { m_p.setWorldTransform(QTransform::fromTranslate(box.x(), box.y()) * m_pageToDevice); }

    QPainter& m_p;
    QTransform m_pageToDevice;
    detail::TextPainter m_text;
};

} // namespace

void paintPage(QPainter& painter, const PreparedPage& page, const PreparedReport& report, const PaintOptions& options)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(options.scale > 0.0) || !std::isfinite(options.scale))
        return;
    painter.save();
    // The left factor applies first, then the caller's own transform. With scale 4 and offset (10,
    // 0), x = 20 mm goes to 90 pixels.
    const QTransform pageToDevice =
        QTransform(options.scale, 0, 0, options.scale, options.offset.x(), options.offset.y()) * painter.worldTransform();
    painter.setWorldTransform(pageToDevice);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (options.background)
        painter.fillRect(QRectF(QPointF(0, 0), page.size), Qt::white);

    // One visitor serves the whole page, so the fonts its text painter has looked up are reused
    // between items.
    ItemPainter itemPainter(painter, report, pageToDevice, options.scale);
    for (const Item& item : page.items)
        std::visit(itemPainter, item);

    // The items leave their own transforms set, while highlights are in page millimetres. Painted
    // last, they lie over the content.
    painter.setWorldTransform(pageToDevice);
    for (const QRectF& r : options.highlights)
        painter.fillRect(r, QColor::fromRgba(options.highlightColor));
    painter.restore();
}

QImage renderPageImage(const PreparedPage& page, const PreparedReport& report, double dpi)
{
    // Beyond this an image would take gigabytes: a damaged size or dpi.
    constexpr double maxPixels = 20000.0;
    const double scale = dpi / 25.4;
    // The small subtraction stops rounding noise from adding a pixel: 100.0000001 still gives 100.
    const double width = std::ceil(page.size.width() * scale - 1e-6);
    const double height = std::ceil(page.size.height() * scale - 1e-6);
    // NaN fails these negated tests as well, so it never reaches the conversion to int; the caller
    // gets a null image.
    if (!(dpi > 0.0) || !(width <= maxPixels) || !(height <= maxPixels))
        return {};
    const QSize size(std::max(1, int(width)), std::max(1, int(height)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintOptions options;
    options.scale = scale;
    paintPage(painter, page, report, options);
    // Ended before the return, so that no painter is still active on the image handed out.
    painter.end();
    return image;
}

} // namespace sestava::render
