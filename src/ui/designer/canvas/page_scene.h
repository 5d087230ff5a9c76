#pragma once
// One report page of the template as a scene in millimetres: the paper with
// its margins, the bands stacked down the printable width (each below its
// caption strip) and their objects. It follows the document: a changed
// property updates its item, a changed structure rebuilds the scene, and the
// selection is kept the same both ways.

#include "model/report_page.h"

#include <QGraphicsScene>
#include <QHash>
#include <QPointer>


namespace sestava::designer {

class BandItem;
class DesignerDocument;
class ObjectItem;

class PageScene : public QGraphicsScene {
    Q_OBJECT
public:
    PageScene(DesignerDocument& document, ReportPage* page, QObject* parent = nullptr);
    ~PageScene() override;

    ReportPage* page() const { return m_page; }
    QRectF paperRect() const { return m_paper; }
    // The canvas item of a band or an object, or nullptr.
    QGraphicsItem* itemFor(const ReportItem* item) const { return m_items.value(item); }
    // The band under a scene point, or nullptr.
    BandItem* bandAt(QPointF scenePos) const;
    // The scene's objects in the order Tab walks them (band by band).
    QList<ObjectItem*> objectItems() const;

    void rebuild();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    void layoutBands();
    void itemChanged(ReportItem* item);
    void selectionFromScene();
    void selectionFromDocument();

    DesignerDocument& m_document;
    QPointer<ReportPage> m_page;
    QRectF m_paper;
    QHash<const ReportItem*, QGraphicsItem*> m_items;
    QList<BandItem*> m_bands;
    bool m_syncingSelection = false;
};

} // namespace sestava::designer
