/*
 * Turns one report page into canvas items and keeps them in step with the document. rebuild()
 * fills two tables, m_items for lookup by model item and m_bands for the order down the page, and
 * layoutBands() then derives positions and paper size from the latter. Document signals lead to a
 * full rebuild, to a sync of one item or to a selection update. Selection travels both ways, so
 * m_syncingSelection marks a transfer in progress and stops the other direction from echoing it.
 */
#include "designer/canvas/page_scene.h"

#include "designer/canvas/band_item.h"
#include "designer/canvas/object_item.h"
#include "designer/document/designer_document.h"
#include "model/band.h"
#include "model/report_object.h"
#include "model/report_page.h"

#include <QPainter>

namespace sestava::designer {
namespace {

// Depth first, a band ahead of its sub-bands: A with sub-bands A1 and A2, followed by B, gives A,
// A1, A2, B. This is also the stacking order on the page.
void flatten(const std::vector<Band*>& bands, QList<Band*>& out)
{
    for (Band* band : bands) {
        out.push_back(band);
        flatten(band->subBands(), out);
    }
}

} // namespace

PageScene::PageScene(DesignerDocument& document, ReportPage* page, QObject* parent)
    : QGraphicsScene(parent)
    , m_document(document)
    , m_page(page)
{
    connect(&document, &DesignerDocument::structureChanged, this, &PageScene::rebuild);
    connect(&document, &DesignerDocument::itemChanged, this, &PageScene::itemChanged);
    connect(&document, &DesignerDocument::selectionChanged, this, &PageScene::selectionFromDocument);
    connect(this, &QGraphicsScene::selectionChanged, this, &PageScene::selectionFromScene);
    rebuild();
}

PageScene::~PageScene()
{
    // Items going away change the selection; the document must not hear it.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &PageScene::selectionFromScene);
    m_syncingSelection = true;
    // Deletes the items while m_items and m_bands still exist; the base destructor would do it
    // after they are gone.
    clear();
}

void PageScene::rebuild()
{
    // Deleting selected items fires selectionChanged. With the flag set this does not empty the
    // document's selection, which selectionFromDocument() needs below to mark the new items.
    m_syncingSelection = true;
    clear();
    // The pointers in both tables dangle after clear(), so they go before the early return.
    m_items.clear();
    m_bands.clear();
    m_syncingSelection = false;
    // A page that was deleted or taken out of the report leaves an empty scene.
    if (!m_page || m_page->parent() != &m_document.report())
        return;
    const QRectF printable = m_page->printableRect();
    QList<Band*> bands;
    flatten(m_page->bands(), bands);
    // Sub-bands become items of their own beside their parent band, while objects become children
    // of their band's item and so move and die with it.
    for (Band* band : bands) {
        auto* bandItem = new BandItem(m_document, band, printable.width());
        addItem(bandItem);
        m_items.insert(band, bandItem);
        m_bands.push_back(bandItem);
        connect(bandItem, &BandItem::heightChanged, this, &PageScene::layoutBands);
        for (ReportObject* object : band->objects())
            m_items.insert(object, new ObjectItem(m_document, object, bandItem));
    }
    layoutBands();
    selectionFromDocument();
}

// Stacks the bands without gaps. With a printable top of 10, a caption height of 4 and band
// heights of 20 and 30, the bands land at 14 and 38 and y ends at 68.
void PageScene::layoutBands()
{
    if (!m_page)
        return;
    const QRectF printable = m_page->printableRect();
    double y = printable.top();
    for (BandItem* band : m_bands) {
        y += BandItem::captionHeight;
        band->setPos(printable.left(), y);
        y += band->height();
    }
    const QSizeF size = m_page->pageSize();
    // The paper grows when the bands need more room: a 297 mm page whose bands end at 300 with a
    // bottom margin of 10 is drawn 310 high.
    m_paper = QRectF(QPointF(0, 0), QSizeF(size.width(), std::max(size.height(), y + m_page->bottomMargin)));
    setSceneRect(m_paper.adjusted(-15, -15, 15, 15));
    update();
}

void PageScene::itemChanged(ReportItem* item)
{
    // Band items get the printable width when they are built, so a change of the page itself needs
    // new ones.
    if (item == m_page.data()) {
        rebuild();
        return;
    }
    QGraphicsItem* graphics = m_items.value(item);
    if (!graphics)
        return;
    if (auto* object = dynamic_cast<ObjectItem*>(graphics))
        object->sync();
    else if (auto* band = dynamic_cast<BandItem*>(graphics)) {
        // The height may have changed, which shifts the bands below.
        band->sync();
        layoutBands();
    }
}

BandItem* PageScene::bandAt(QPointF scenePos) const
{
    for (BandItem* band : m_bands) {
        // A band's origin lies under its caption, so the caption strip has negative local y.
        // Including it lets a point on the caption hit the band.
        const QRectF area = band->mapRectToScene(QRectF(0, -BandItem::captionHeight, band->boundingRect().width(),
                                                         band->height() + BandItem::captionHeight));
        if (area.contains(scenePos))
            return band;
    }
    return nullptr;
}

QList<ObjectItem*> PageScene::objectItems() const
{
    QList<ObjectItem*> out;
    for (BandItem* band : m_bands)
        for (QGraphicsItem* child : band->childItems())
            if (auto* object = dynamic_cast<ObjectItem*>(child))
                out.push_back(object);
    return out;
}

void PageScene::selectionFromScene()
{
    if (m_syncingSelection)
        return;
    QList<ReportItem*> selected;
    for (QGraphicsItem* item : selectedItems()) {
        if (auto* object = dynamic_cast<ObjectItem*>(item))
            selected.push_back(object->object());
        else if (auto* band = dynamic_cast<BandItem*>(item))
            selected.push_back(band->band());
    }
    // A selectionChanged from the document during this call finds the flag set and returns at
    // once.
    m_syncingSelection = true;
    m_document.setSelection(selected);
    m_syncingSelection = false;
}

void PageScene::selectionFromDocument()
{
    if (m_syncingSelection)
        return;
    // setSelected() can fire selectionChanged after a single item; without the flag a half-updated
    // selection would be written back to the document.
    m_syncingSelection = true;
    const QList<ReportItem*> selected = m_document.selection();
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        it.value()->setSelected(selected.contains(const_cast<ReportItem*>(it.key())));
    m_syncingSelection = false;
}

void PageScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    painter->fillRect(rect, QColor(160, 160, 165));
    painter->fillRect(m_paper, Qt::white);
    if (!m_page)
        return;
    // A dot every 5 mm inside the margins.
    const QRectF printable = m_page->printableRect();
    // Width 0 makes a cosmetic pen, one pixel wide at any zoom.
    painter->setPen(QPen(QColor(200, 200, 210), 0));
    painter->drawRect(printable);
    QList<QPointF> dots;
    // Limits the dots to the exposed part, yet the grid stays anchored at the printable corner:
    // with a left margin of 10 and an area starting at 23, the first column is 10 + ceil(13 / 5) *
    // 5 = 25.
    const QRectF area = rect.intersected(QRectF(printable.topLeft(), QSizeF(printable.width(), m_paper.height())));
    const double step = 5.0;
    for (double x = printable.left() + std::ceil((area.left() - printable.left()) / step) * step; x <= area.right();
         x += step)
        for (double y = printable.top() + std::ceil((area.top() - printable.top()) / step) * step;
             y <= area.bottom(); y += step)
            dots.push_back(QPointF(x, y));
    painter->setPen(QPen(QColor(185, 185, 200), 0));
    painter->drawPoints(dots.constData(), int(dots.size()));
}

} // namespace sestava::designer
