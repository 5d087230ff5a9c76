/*
 * Shows a prepared report as a scrollable column of pages, or two side by side, with zoom,
 * highlights and picking of a point. relayout() is the centre: it applies the fit mode, places
 * each page as a rectangle in content pixels, sets the scroll ranges and updates the current page.
 * Painting then draws the visible rectangles from images made on demand and cached by pageImage().
 * Page sizes are guessed until a page is read, so painting may queue another layout. Whatever
 * changes the look of the images must drop the cache.
 */
#include "preview/page_view.h"

#include "render/page_painter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace sestava::preview {
namespace {

constexpr int pageGap = 12;       // pixels between and around pages
constexpr int cachedPages = 24;   // decoded page images kept
constexpr double minZoom = 0.1;
constexpr double maxZoom = 8.0;

} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Lets the view take focus by click, Tab or wheel, so that keyPressEvent() gets the paging
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PageView::setReport(std::shared_ptr<page::PreparedReport> report)
{
    m_report = std::move(report);
    // Sizes, highlights and images belong to the old report, so they go before relayout() measures
    // the new one.
    m_knownSizes.clear();
    m_highlights.clear();
    m_cache.clear();
    m_cacheOrder.clear();
    m_current = 0;
    relayout();
    verticalScrollBar()->setValue(0);
    // Sent even if the page number was 0 before, so listeners learn of the new report.
    emit currentPageChanged(0);
}

int PageView::pageCount() const
{
    return m_report ? m_report->pages().count() : 0;
}

void PageView::pagesChanged()
{
    // "Strana 1 z N" changes with every page that arrives.
    m_cache.clear();
    m_cacheOrder.clear();
    relayout();
}

void PageView::pageChanged(int index)
{
    m_cache.remove(index);
    viewport()->update();
}

double PageView::pixelsPerMm() const
{
    // There are 25.4 mm to an inch: at 96 dpi and zoom 1 this is about 3.78 pixels per mm.
    return m_zoom * logicalDpiX() / 25.4;
}

QSizeF PageView::pageSizeMm(int index) const
{
    if (index < int(m_knownSizes.size()) && m_knownSizes[index].isValid())
        return m_knownSizes[index];
    // Pages are read only when drawn; until then a page is taken to be as
    // large as the nearest page already read (nearly always the same paper).
    for (int i = std::min(index, int(m_knownSizes.size()) - 1); i >= 0; --i)
        if (m_knownSizes[i].isValid())
            return m_knownSizes[i];
    // With no size known so far, the first page is read and its size kept for later calls. Without
    // a readable page the answer is A4.
    if (m_report && m_report->pages().count() > 0) {
        if (auto first = m_report->pages().page(0)) {
            if (m_knownSizes.empty())
                m_knownSizes.resize(1);
            m_knownSizes[0] = first->size;
            return first->size;
        }
    }
    return {210.0, 297.0};
}

void PageView::applyFit()
{
    if (m_fit == FitMode::None || !m_report)
        return;
    const QSizeF mm = pageSizeMm(m_current);
    const double dpmm = logicalDpiX() / 25.4;
    // Leaves one gap at each edge, the same border that relayout() puts around the pages.
    const QSize area = viewport()->size() - QSize(2 * pageGap, 2 * pageGap);
    double z = m_zoom;
    switch (m_fit) {
    case FitMode::PageWidth:
        // For example, a viewport 1000 pixels wide leaves 976; A4 at 96 dpi is about 794 pixels
        // wide, so the zoom becomes about 1.23.
        z = area.width() / (mm.width() * dpmm);
        break;
    case FitMode::WholePage:
        z = std::min(area.width() / (mm.width() * dpmm), area.height() / (mm.height() * dpmm));
        break;
    case FitMode::TwoPages:
        z = std::min((area.width() - pageGap) / (2 * mm.width() * dpmm), area.height() / (mm.height() * dpmm));
        break;
    case FitMode::None:
        break;
    }
    z = std::clamp(z, minZoom, maxZoom);
    // Cached images are thrown away only on a real change, so a relayout at the same zoom keeps
    // them.
    if (std::abs(z - m_zoom) > 1e-6) {
        m_zoom = z;
        m_cache.clear();
        m_cacheOrder.clear();
        emit zoomChanged(m_zoom);
    }
}

void PageView::relayout()
{
    applyFit();
    const int count = pageCount();
    const int perRow = m_fit == FitMode::TwoPages ? 2 : 1;
    const double ppm = pixelsPerMm();
    m_pageRects.assign(count, QRect());
    int y = pageGap;
    int widest = 0;
    for (int row = 0; row * perRow < count; ++row) {
        int x = pageGap;
        int rowHeight = 0;
        for (int k = 0; k < perRow && row * perRow + k < count; ++k) {
            const int i = row * perRow + k;
            const QSizeF mm = pageSizeMm(i);
            const QSize px(qRound(mm.width() * ppm), qRound(mm.height() * ppm));
            // With A4 at 96 dpi and zoom 1 the first page is 794 by 1123 pixels at (12, 12), and
            // the next row starts at y = 12 + 1123 + 12 = 1147.
            m_pageRects[i] = QRect(QPoint(x, y), px);
            x += px.width() + pageGap;
            rowHeight = std::max(rowHeight, px.height());
        }
        widest = std::max(widest, x);
        y += rowHeight + pageGap;
    }
    m_contentSize = QSize(widest, y);

    // Centre narrower content horizontally.
    const int spare = viewport()->width() - m_contentSize.width();
    // All pages shift by the same amount: content 818 wide in a viewport of 1000 moves 91 pixels
    // to the right.
    if (spare > 0)
        for (QRect& r : m_pageRects)
            r.translate(spare / 2, 0);

    horizontalScrollBar()->setRange(0, std::max(0, m_contentSize.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, m_contentSize.height() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    updateCurrentPage();
    viewport()->update();
}

QRect PageView::pageRect(int index) const
{
    if (index < 0 || index >= int(m_pageRects.size()))
        return {};
    return m_pageRects[index];
}

void PageView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, minZoom, maxZoom);
    // relayout() may pick another current page, since the scroll position still fits the old zoom.
    // The page is noted first and returned to afterwards.
    const int keep = m_current;
    m_fit = FitMode::None;
    if (std::abs(zoom - m_zoom) > 1e-9) {
        m_zoom = zoom;
        m_cache.clear();
        m_cacheOrder.clear();
        emit zoomChanged(m_zoom);
    }
    relayout();
    goToPage(keep);
}

void PageView::setFitMode(FitMode mode)
{
    const int keep = m_current;
    m_fit = mode;
    relayout();
    goToPage(keep);
}

void PageView::goToPage(int index, double yMm)
{
    if (index < 0 || index >= int(m_pageRects.size()))
        return;
    const QRect r = m_pageRects[index];
    // The scroll bar clamps the value, so a page near the end may not reach the top of the
    // viewport.
    verticalScrollBar()->setValue(r.top() - pageGap + qRound(yMm * pixelsPerMm()));
    // Sets the page explicitly, as scrolling alone may settle on another: the last page may not
    // reach the top, and the right page of a pair shares its row with the left one.
    if (m_current != index) {
        m_current = index;
        emit currentPageChanged(index);
    }
}

void PageView::setHighlights(int pageIndex, std::vector<QRectF> rects)
{
    m_highlights.clear();
    if (!rects.empty())
        m_highlights.insert(pageIndex, std::move(rects));
    // Highlights are painted into the page images, so images made with the old ones cannot be
    // reused.
    m_cache.clear();
    m_cacheOrder.clear();
    viewport()->update();
}

void PageView::setPickMode(bool on)
{
    m_pickMode = on;
    viewport()->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PageView::updateCurrentPage()
{
    // The current page is the first one reaching a line a third of the way down. With a viewport
    // 900 high scrolled to 1000 the line is at 1300, so a page ending at 1134 is passed over.
    const int top = verticalScrollBar()->value() + viewport()->height() / 3;
    int found = m_current;
    for (int i = 0; i < int(m_pageRects.size()); ++i)
        if (m_pageRects[i].bottom() + pageGap >= top) {
            found = i;
            break;
        }
    // Keeps the index valid after the report has shrunk, and 0 when there are no pages.
    found = std::clamp(found, 0, std::max(0, int(m_pageRects.size()) - 1));
    if (found != m_current) {
        m_current = found;
        emit currentPageChanged(found);
    }
}

QImage PageView::pageImage(int index, const QSize& size)
{
    const qreal dpr = devicePixelRatioF();
    auto cached = m_cache.constFind(index);
    // The size check rejects images left from another layout or screen scale. A hit moves to the
    // back of the order, as eviction takes from the front.
    if (cached != m_cache.constEnd() && cached->size() == size * dpr) {
        m_cacheOrder.erase(std::remove(m_cacheOrder.begin(), m_cacheOrder.end(), index), m_cacheOrder.end());
        m_cacheOrder.push_back(index);
        return *cached;
    }
    auto pageData = m_report->pages().page(index);
    // The image is in device pixels: a 794 by 1123 page at ratio 2 needs 1588 by 2246. If the page
    // cannot be read, it stays plain white.
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    if (pageData) {
        if (index >= int(m_knownSizes.size()))
            m_knownSizes.resize(index + 1);
        const bool sizeWasKnown = m_knownSizes[index].isValid();
        m_knownSizes[index] = pageData->size;
        QPainter painter(&image);
        render::PaintOptions options;
        options.scale = pixelsPerMm() * dpr;
        // The painter works in device pixels of the image.
        painter.scale(1.0 / dpr, 1.0 / dpr);
        if (auto h = m_highlights.constFind(index); h != m_highlights.constEnd())
            options.highlights = *h;
        render::paintPage(painter, *pageData, *m_report, options);
        // The layout had guessed this page's size from an earlier one. Queued, because
        // paintEvent() is walking the page rectangles that relayout() would replace.
        if (!sizeWasKnown && pageData->size != pageSizeMm(std::max(0, index - 1)))
            QMetaObject::invokeMethod(this, &PageView::relayout, Qt::QueuedConnection);
    }
    m_cache.insert(index, image);
    m_cacheOrder.push_back(index);
    while (int(m_cacheOrder.size()) > cachedPages) {
        m_cache.remove(m_cacheOrder.front());
        m_cacheOrder.erase(m_cacheOrder.begin());
    }
    return image;
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (!m_report)
        return;
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect visible(scroll, viewport()->size());
    for (int i = 0; i < int(m_pageRects.size()); ++i) {
        const QRect r = m_pageRects[i];
        if (r.bottom() < visible.top())
            continue;
        // Page tops never decrease with the index, so nothing further down can be visible.
        if (r.top() > visible.bottom())
            break;
        const QRect onScreen = r.translated(-scroll);
        painter.fillRect(onScreen.translated(3, 3), QColor(0, 0, 0, 70)); // shadow
        painter.drawImage(onScreen.topLeft(), pageImage(i, r.size()));
        painter.setPen(QColor(120, 120, 120));
        painter.drawRect(onScreen.adjusted(0, 0, -1, -1));
    }
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Fit zoom, centring and scroll ranges all depend on the viewport's size.
    relayout();
}

void PageView::scrollContentsBy(int, int)
{
    updateCurrentPage();
    viewport()->update();
}

void PageView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One wheel notch is 120 units and scales by 1.1, so three notches give about 1.33; finer
        // devices give fractions of a step. setZoom() also ends a fit mode.
        const double steps = event->angleDelta().y() / 120.0;
        setZoom(m_zoom * std::pow(1.1, steps));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PageView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        // Without pages this passes -1, which goToPage() ignores; the same holds for End.
        goToPage(std::min(m_current + 1, pageCount() - 1));
        break;
    case Qt::Key_PageUp:
        goToPage(std::max(m_current - 1, 0));
        break;
    case Qt::Key_Home:
        goToPage(0);
        break;
    case Qt::Key_End:
        goToPage(pageCount() - 1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PageView::mousePressEvent(QMouseEvent* event)
{
    if (!m_pickMode || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // The rectangles are in content coordinates, so the scroll offset is added to the position in
    // the viewport.
    const QPoint content = event->position().toPoint()
        + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (int i = 0; i < int(m_pageRects.size()); ++i)
        if (m_pageRects[i].contains(content)) {
            // Measured from the page's top left corner: at 3.78 pixels per mm a click 378 pixels
            // in is at 100 mm. A click between pages emits nothing.
            const QPointF mm = QPointF(content - m_pageRects[i].topLeft()) / pixelsPerMm();
            emit pagePicked(i, mm);
            return;
        }
}

} // namespace sestava::preview
