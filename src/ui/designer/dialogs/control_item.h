#pragma once
// A control of a dialog page on the dialog-page editor's scene: a box of
// the control's size with its name and caption, moved with the mouse.

#include <QGraphicsRectItem>
#include <QPointer>

namespace sestava {
class DialogControl;
}

namespace sestava::designer {

// Scene units per mm.
inline constexpr double dialogScale = 4.0;

class ControlItem : public QGraphicsRectItem {
public:
    explicit ControlItem(DialogControl& control, QGraphicsItem* parent = nullptr);

    DialogControl* control() const { return m_control; }
    // Takes position and size from the model.
    void sync();
    // Where the item stands now, in mm relative to its page or group box.
    QPointF positionMm() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QPointer<DialogControl> m_control;
};

} // namespace sestava::designer
