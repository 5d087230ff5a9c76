#pragma once
// A template object on the canvas: drawn in its box as a frame with its text
// (or its kind's caption and name), moved with the mouse and resized by the
// handle at its lower right corner. Positions are mm relative to its band.

#include "model/report_object.h"

#include <QGraphicsObject>
#include <QPointer>


namespace sestava::designer {

class DesignerDocument;

class ObjectItem : public QGraphicsObject {
    Q_OBJECT
public:
    ObjectItem(DesignerDocument& document, ReportObject* object, QGraphicsItem* parent);

    ReportObject* object() const { return m_object; }
    // Takes position and size from the model.
    void sync();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The grid step that moves and resizes snap to (mm, 0: none).
    static double snapStep;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    bool onHandle(QPointF local) const;

    DesignerDocument& m_document;
    QPointer<ReportObject> m_object;
    QSizeF m_size;
    QPointF m_pressPos;
    bool m_resizing = false;
    bool m_syncing = false;
};

double snapped(double value);

} // namespace sestava::designer
