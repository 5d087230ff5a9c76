#pragma once
// A band on the canvas: a caption strip above it with its name, type and
// data set, its area in the printable width, and its lower edge dragged to
// change its height. Its objects are its child items.

#include "model/band.h"

#include <QGraphicsObject>
#include <QPointer>


namespace sestava::designer {

class DesignerDocument;

class BandItem : public QGraphicsObject {
    Q_OBJECT
public:
    // Height of the caption strip above the band, mm.
    static constexpr double captionHeight = 4.0;

    BandItem(DesignerDocument& document, Band* band, double width, QGraphicsItem* parent = nullptr);

    Band* band() const { return m_band; }
    double height() const { return m_height; }
    void sync();
    // The caption: "Name: type (data set)".
    static QString caption(const Band& band);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void heightChanged();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    bool onEdge(QPointF local) const;

    DesignerDocument& m_document;
    QPointer<Band> m_band;
    double m_width;
    double m_height = 0;
    bool m_resizing = false;
};

} // namespace sestava::designer
