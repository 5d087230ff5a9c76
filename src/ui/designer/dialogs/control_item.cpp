/*
 * Shows one dialog control in the scene and converts between model mm and scene units. sync()
 * copies the model's place and size into the item, positionMm() reads a dragged place back;
 * writing it to the model is left to DialogPageEditor.
 */
#include "designer/dialogs/control_item.h"

#include "model/dialog_controls.h"
#include "model/dialog_page.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace sestava::designer {

ControlItem::ControlItem(DialogControl& control, QGraphicsItem* parent) : QGraphicsRectItem(parent), m_control(&control)
{
    setFlags(ItemIsSelectable | ItemIsMovable | ItemIsFocusable);
    sync();
}

// The place goes into pos() and the rectangle starts at 0,0, so child items move along with a
// group box. At 4 units per mm, a left of 5 gives x 20. Once the control is deleted, the item
// stays as it is.
void ControlItem::sync()
{
    if (!m_control)
        return;
    setPos(m_control->left * dialogScale, m_control->top * dialogScale);
    setRect(0, 0, m_control->width * dialogScale, m_control->height * dialogScale);
}

QPointF ControlItem::positionMm() const
{
    return pos() / dialogScale;
}

void ControlItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    if (!m_control)
        return;
    const bool selected = option->state & QStyle::State_Selected;
    painter->setPen(QPen(selected ? QColor(0x1e, 0x6f, 0xd9) : QColor(0x80, 0x80, 0x80), selected ? 2 : 1));
    painter->setBrush(qobject_cast<DialogGroupBox*>(m_control) ? QColor(0, 0, 0, 0) : QColor(0xfa, 0xfa, 0xfa));
    painter->drawRect(rect());
    // An empty caption falls back to the text, then to the control's name.
    QString text = m_control->property("caption").toString();
    if (text.isEmpty())
        text = m_control->property("text").toString();
    painter->setPen(Qt::black);
    painter->drawText(rect().adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      text.isEmpty() ? m_control->name() : text);
}

} // namespace sestava::designer
