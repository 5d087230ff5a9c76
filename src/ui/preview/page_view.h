#pragma once
// Shows the pages of a prepared report one under another (or two side by
// side), drawing only the visible ones, each cached at the current zoom.

#include "page/prepared_report.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QRectF>

#include <memory>
#include <vector>

namespace sestava::preview {

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class FitMode { None, PageWidth, WholePage, TwoPages };

    explicit PageView(QWidget* parent = nullptr);

    void setReport(std::shared_ptr<page::PreparedReport> report);
    std::shared_ptr<page::PreparedReport> report() const { return m_report; }
    // New pages arrived or a page changed: lay out again, keep the position.
    void pagesChanged();
    void pageChanged(int index);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom); // 1.0 = 100 %; ends any fit mode
    void setFitMode(FitMode mode);
    FitMode fitMode() const { return m_fit; }

    int pageCount() const;
    int currentPage() const { return m_current; }
    void goToPage(int index, double yMm = 0.0);

    // Found text to mark, in page millimetres.
    void setHighlights(int pageIndex, std::vector<QRectF> rects);

    // Clicks report the page and the point in page millimetres (edit mode).
    void setPickMode(bool on);

    // Pixels per millimetre at the current zoom (logical pixels).
    double pixelsPerMm() const;
    // The page's rectangle in content coordinates (logical pixels).
    QRect pageRect(int index) const;

signals:
    void currentPageChanged(int index);
    void zoomChanged(double zoom);
    void pagePicked(int pageIndex, QPointF pointMm);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageSizeMm(int index) const;
    void relayout();
    void applyFit();
    void updateCurrentPage();
    QImage pageImage(int index, const QSize& size);

    std::shared_ptr<page::PreparedReport> m_report;
    double m_zoom = 1.0;
    FitMode m_fit = FitMode::None;
    int m_current = 0;
    bool m_pickMode = false;
    std::vector<QRect> m_pageRects;          // content coordinates
    mutable std::vector<QSizeF> m_knownSizes; // sizes of pages already read
    QSize m_contentSize;
    QHash<int, std::vector<QRectF>> m_highlights;
    QHash<int, QImage> m_cache;
    std::vector<int> m_cacheOrder; // least recently drawn first
};

} // namespace sestava::preview
