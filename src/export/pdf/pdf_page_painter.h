#pragma once
// One prepared page as a content stream: every item in order, plus the
// clickable areas the page's annotations need.

#include "export/pdf/pdf_content.h"
#include "export/pdf/pdf_geometry.h"
#include "export/pdf/pdf_text_painter.h"
#include "page/page_items.h"

#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

namespace sestava::pdf {

class PdfFontSet;
class PdfImageSet;
class PdfShadingSet;

// A link area in points; either a URL or a page (0-based) and a height on it (mm from the top).
struct PageLink {
    QRectF rect;
    QString url;
    int targetPage = -1;
    double targetY = 0.0;
};

// The runs of a text item whose page total is known only now.
using DeferredResolver = std::function<std::vector<page::TextRun>(const page::TextItem&)>;

class PagePainter {
public:
    PagePainter(ContentStream& out, PdfFontSet& fonts, PdfImageSet& images, PdfShadingSet& shadings,
                DeferredResolver resolveDeferred);

    // Writes the page into the content stream (which the caller resets)
    // and replaces `links` with the page's link areas.
    void paint(const page::PreparedPage& page, std::vector<PageLink>& links);

private:
    void paintItem(const page::FrameItem& item);
    void paintItem(const page::TextItem& item);
    void paintItem(const page::LineItem& item);
    void paintItem(const page::ShapeItem& item);
    void paintItem(const page::PathItem& item);
    void paintItem(const page::ImageItem& item);
    void paintItem(const page::LinkItem& item);
    void paintItem(const page::GradientItem& item);

    // Strokes the segment a-b (page mm); Double becomes two thin parallel lines.
    void strokeSegment(QPointF a, QPointF b, const page::Stroke& stroke, Cap cap);
    // Sets colour, width, dash and caps for a line of `stroke`.
    void applyStroke(const page::Stroke& stroke, double widthMm, Cap cap);
    // Fills and strokes `path` (page mm) the way the screen painter does.
    void paintPath(const QPainterPath& path, QRgb fill, const page::Stroke& stroke);
    // Writes `path` (page mm) as path construction operators.
    void addPath(const QPainterPath& path);
    void addLink(const QRectF& boxMm, const QString& url, int targetPage, double targetY);

    ContentStream& m_out;
    PdfImageSet& m_images;
    PdfShadingSet& m_shadings;
    DeferredResolver m_resolveDeferred;
    TextPainter m_text;
    PageGeometry m_page;
    std::vector<PageLink>* m_links = nullptr;
};

} // namespace sestava::pdf
