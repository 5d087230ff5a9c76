/*
 * Translates the items of a prepared page into PDF drawing operators. paint sets the page height
 * that the coordinate conversion depends on, then sends each item to its paintItem overload, and
 * the outlines of shapes and paths go on through paintPath and addPath. Items are in millimetres
 * with y pointing down, the stream in points with y pointing up, so positions pass through m_page.
 * Pictures and gradients are only named here; their sets hand out the resource names. Link areas
 * draw nothing and are collected in the caller's vector.
 */
#include "export/pdf/pdf_page_painter.h"

#include "export/pdf/pdf_content.h"
#include "export/pdf/pdf_images.h"
#include "export/pdf/pdf_shadings.h"
#include "page/item_geometry.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace sestava::pdf {

namespace {

// The style's dash pattern for a line `width` points wide.
DashPattern dashFor(page::LineStyle style, double width)
{
    const std::span<const double> units = page::dashPattern(style);
    DashPattern dash;
    // A pattern longer than the fixed array is cut off. Dash units are multiples of the line
    // width: 3 and 1 at 2 points become 6 and 2.
    dash.count = int(std::min(units.size(), dash.lengths.size()));
    for (std::size_t i = 0; i < std::size_t(dash.count); ++i)
        dash.lengths[i] = units[i] * width;
    return dash;
}

Cap capFor(Qt::PenCapStyle cap)
{
    return cap == Qt::SquareCap ? Cap::Square : Cap::Butt;
}

} // namespace

PagePainter::PagePainter(ContentStream& out, PdfFontSet& fonts, PdfImageSet& images, PdfShadingSet& shadings,
                         DeferredResolver resolveDeferred)
    : m_out(out)
    , m_images(images)
    , m_shadings(shadings)
    , m_resolveDeferred(std::move(resolveDeferred))
    , m_text(out, fonts)
{
}

void PagePainter::paint(const page::PreparedPage& page, std::vector<PageLink>& links)
{
    // Must be set before the first item, since y is flipped against this height.
    m_page.heightPt = PageGeometry::length(page.size.height());
    links.clear();
    m_links = &links;
    // Later items cover earlier ones, so the order of the list is the stacking order.
    for (const page::Item& item : page.items)
        std::visit([this](const auto& concrete) { paintItem(concrete); }, item);
    m_out.finish();
}

void PagePainter::applyStroke(const page::Stroke& stroke, double widthMm, Cap cap)
{
    const double width = PageGeometry::length(widthMm);
    m_out.setStrokeColor(stroke.color);
    m_out.setLineWidth(width);
    m_out.setDash(dashFor(stroke.style, width));
    m_out.setCap(cap);
}

void PagePainter::strokeSegment(QPointF a, QPointF b, const page::Stroke& stroke, Cap cap)
{
    if (stroke.style != page::LineStyle::Double) {
        applyStroke(stroke, stroke.width, cap);
        m_out.moveTo(m_page.x(a.x()), m_page.y(a.y()));
        m_out.lineTo(m_page.x(b.x()), m_page.y(b.y()));
        m_out.stroke();
        return;
    }
    // Flat ends, so that no cap joins the two lines.
    const page::DoubleLines lines = page::doubleLines(stroke.width);
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // A point has no direction, and the normal below would divide by zero.
    if (length == 0.0)
        return;
    // The segment turned by a right angle and scaled to the offset: for d = (10, 0) and an offset
    // of 0.5 it is (0, 0.5), one line half a millimetre to each side.
    const QPointF normal(-d.y() / length * lines.offset, d.x() / length * lines.offset);
    applyStroke(stroke, lines.width, Cap::Butt);
    for (const QPointF offset : {normal, -normal}) {
        m_out.moveTo(m_page.x(a.x() + offset.x()), m_page.y(a.y() + offset.y()));
        m_out.lineTo(m_page.x(b.x() + offset.x()), m_page.y(b.y() + offset.y()));
    }
    m_out.stroke();
}

void PagePainter::paintPath(const QPainterPath& path, QRgb fill, const page::Stroke& stroke)
{
    const bool filled = qAlpha(fill) != 0;
    const bool stroked = stroke.visible();
    if (path.isEmpty() || (!filled && !stroked))
        return;
    const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
    // A double outline is drawn as a filled band in the stroke's colour. The interior is filled
    // first, so the band lies on top of it.
    if (stroked && stroke.style == page::LineStyle::Double) {
        if (filled) {
            m_out.setFillColor(fill);
            addPath(path);
            m_out.fill(evenOdd);
        }
        const QPainterPath band = page::doubleLineBand(path, stroke.width);
        m_out.setFillColor(stroke.color);
        addPath(band);
        m_out.fill(band.fillRule() == Qt::OddEvenFill);
        return;
    }
    // Colours and line settings go out before addPath, because PDF allows no such operators
    // between building a path and painting it.
    if (filled)
        m_out.setFillColor(fill);
    if (stroked)
        applyStroke(stroke, stroke.width, Cap::Butt);
    addPath(path);
    if (filled && stroked)
        m_out.fillAndStroke(evenOdd);
    else if (filled)
        m_out.fill(evenOdd);
    else
        m_out.stroke();
}

void PagePainter::paintItem(const page::FrameItem& item)
{
    const QRectF& b = item.box;
    if (qAlpha(item.fill) != 0) {
        m_out.setFillColor(item.fill);
        // PDF takes the lower left corner as origin, hence the box's bottom edge with a positive
        // height.
        m_out.rect(m_page.x(b.left()), m_page.y(b.bottom()), PageGeometry::length(b.width()),
                   PageGeometry::length(b.height()));
        m_out.fill();
    }
    // Four equal sides with square ends make one closed rectangle.
    const auto& s = item.sides;
    // A single rectangle gives properly joined corners. Sides that differ, or whose style does not
    // use square caps, are stroked one by one below.
    const bool uniform = s[0] == s[1] && s[1] == s[2] && s[2] == s[3];
    if (uniform && s[0].visible() && page::frameSideCap(s[0].style) == Qt::SquareCap) {
        applyStroke(s[0], s[0].width, Cap::Square);
        m_out.rect(m_page.x(b.left()), m_page.y(b.bottom()), PageGeometry::length(b.width()),
                   PageGeometry::length(b.height()));
        m_out.stroke();
        return;
    }
    const std::array<QLineF, 4> sides = page::frameSides(b);
    for (std::size_t side = 0; side < 4; ++side) {
        const page::Stroke& stroke = s[side];
        if (stroke.visible())
            strokeSegment(sides[side].p1(), sides[side].p2(), stroke, capFor(page::frameSideCap(stroke.style)));
    }
}

void PagePainter::paintItem(const page::TextItem& item)
{
    if (item.deferred)
        m_text.paint(m_page, item, m_resolveDeferred(item));
    else
        m_text.paint(m_page, item, item.runs);
    // Page -1 marks a link that has only a URL.
    if (!item.url.isEmpty())
        addLink(item.box, item.url, -1, 0.0);
}

void PagePainter::paintItem(const page::LineItem& item)
{
    if (item.stroke.visible())
        strokeSegment(item.box.topLeft() + item.p1, item.box.topLeft() + item.p2, item.stroke, Cap::Butt);
}

void PagePainter::paintItem(const page::ShapeItem& item)
{
    paintPath(page::shapeOutline(item).translated(item.box.topLeft()), item.fill, item.stroke);
}

void PagePainter::paintItem(const page::PathItem& item)
{
    paintPath(item.path.translated(item.box.topLeft()), item.fill, item.stroke);
}

void PagePainter::addPath(const QPainterPath& path)
{
    // Walks Qt's flat element list, remembering where the current subpath began and ended. A
    // square drawn as a move and four lines back to its start counts 5 and gets closed; an open
    // polyline stays open.
    const int count = path.elementCount();
    QPointF subpathStart, last;
    int subpathLength = 0;
    // Qt closes a subpath with a line back to its start; PDF needs "h" for the join there.
    auto closeIfReturned = [&] {
        // After a lone move the last point equals the start as well, so the length keeps it from
        // being closed.
        if (subpathLength > 1 && last == subpathStart)
            m_out.closePath();
    };
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.type == QPainterPath::MoveToElement) {
            closeIfReturned();
            m_out.moveTo(m_page.x(p.x()), m_page.y(p.y()));
            subpathStart = p;
            subpathLength = 1;
        } else if (e.type == QPainterPath::LineToElement) {
            m_out.lineTo(m_page.x(p.x()), m_page.y(p.y()));
            ++subpathLength;
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < count) {
            // Qt stores a curve as three elements: the first control point, the second, then the
            // end point. The index skips the two extra ones, and only the end point counts as the
            // new position.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            m_out.curveTo(m_page.x(p.x()), m_page.y(p.y()), m_page.x(c2.x), m_page.y(c2.y), m_page.x(end.x),
                          m_page.y(end.y));
            i += 2;
            last = QPointF(end.x, end.y);
            ++subpathLength;
            continue;
        }
        last = p;
    }
    // The last subpath has no following move to trigger the check.
    closeIfReturned();
}

void PagePainter::paintItem(const page::ImageItem& item)
{
    const QByteArray& name = m_images.use(item.image);
    if (name.isEmpty() || item.box.isEmpty())
        return;
    // The clip and the matrix would otherwise stay in force for the items that follow; only a
    // restore undoes them.
    m_out.save();
    if (item.clip) {
        const QRectF& c = *item.clip;
        m_out.rect(m_page.x(c.left()), m_page.y(c.bottom()), PageGeometry::length(c.width()),
                   PageGeometry::length(c.height()));
        m_out.clip();
    }
    const QRectF& b = item.box;
    // An image XObject fills the unit square, so the matrix scales that square to the box and
    // moves it to the lower left corner.
    m_out.concat(PageGeometry::length(b.width()), 0, 0, PageGeometry::length(b.height()), m_page.x(b.left()),
                 m_page.y(b.bottom()));
    m_out.drawXObject(std::string_view(name.constData(), std::size_t(name.size())));
    m_out.restore();
}

void PagePainter::paintItem(const page::LinkItem& item)
{
    // An item with neither a URL nor a page leads nowhere and leaves no area.
    if (!item.url.isEmpty() || item.targetPage >= 0)
        addLink(item.box, item.url, item.targetPage, item.targetY);
}

void PagePainter::paintItem(const page::GradientItem& item)
{
    const QPainterPath area = page::gradientArea(item).translated(item.box.topLeft());
    if (area.isEmpty())
        return;
    // The shading's unit axis or circle, mapped onto the item in points.
    const QPointF from(m_page.x(item.box.left() + item.from.x()), m_page.y(item.box.top() + item.from.y()));
    const QPointF to(m_page.x(item.box.left() + item.to.x()), m_page.y(item.box.top() + item.to.y()));
    double a = 0, b = 0, c = 0, d = 0;
    if (item.kind == page::GradientKind::Linear) {
        // Maps (1, 0) onto the end point, and (0, 1) onto a vector of equal length at a right
        // angle to it. An axis of (30, 40) gives 30, 40, -40, 30 with determinant 2500, so only an
        // axis of almost no length falls to the check below.
        const QPointF axis = to - from;
        a = axis.x(), b = axis.y(), c = -axis.y(), d = axis.x();
    } else {
        const QSizeF radii = page::gradientRadii(item);
        // Two separate radii stretch the unit circle into an ellipse along the page axes; b and c
        // stay 0.
        a = PageGeometry::length(radii.width());
        d = PageGeometry::length(radii.height());
    }
    // Written with three decimals: a smaller matrix has no inverse.
    if (std::abs(a * d - b * c) < 1e-3) {
        // With the gradient shrunk to nothing the area lies beyond its end, where the end colour
        // continues. It is made opaque because the shadings ignore alpha too.
        paintPath(area, item.end | 0xff000000, page::Stroke{});
        return;
    }
    const QByteArray& name = m_shadings.use(item.kind, item.start, item.end);
    m_out.save();
    // The shading itself has no edge, as its colours extend without limit, so the area has to be
    // the clip.
    addPath(area);
    m_out.clip(area.fillRule() == Qt::OddEvenFill);
    m_out.concat(a, b, c, d, from.x(), from.y());
    m_out.shade(std::string_view(name.constData(), std::size_t(name.size())));
    m_out.restore();
}

void PagePainter::addLink(const QRectF& boxMm, const QString& url, int targetPage, double targetY)
{
    // After the flip the box's bottom has the smaller y, so it comes first and the rectangle keeps
    // a positive height.
    const QRectF rect(QPointF(m_page.x(boxMm.left()), m_page.y(boxMm.bottom())),
                      QPointF(m_page.x(boxMm.right()), m_page.y(boxMm.top())));
    m_links->push_back(PageLink{rect, url, targetPage, targetY});
}

} // namespace sestava::pdf
