/*
 * Turns the model's frame sides, fill colours and style numbers into strokes and page items for
 * the object fillers. A filler asks hasFrameOrFill whether anything would show and then emits the
 * result of frameItem, which converts its four sides through toStroke. addErrorMark builds a frame
 * of its own and sends it the same way.
 */
#include "objects/frame_output.h"

namespace sestava {

page::Stroke toStroke(const FrameLine& line)
{
    page::Stroke s;
    // An invisible side keeps the default stroke: its width, colour and style don't reach the
    // item.
    if (!line.visible)
        return s;
    s.color = line.color.rgba();
    s.width = line.width;
    s.style = line.style;
    return s;
}

page::LineStyle toLineStyle(int modelStyle)
{
    // LineObject::Style lists the same styles in the same order.
    if (modelStyle < 0 || modelStyle > int(page::LineStyle::Double))
        return page::LineStyle::Solid;
    return page::LineStyle(modelStyle);
}

bool hasFrameOrFill(const Frame& frame, const QColor& fill)
{
    if (fill.isValid() && fill.alpha() > 0)
        return true;
    for (const FrameLine& side : frame.sides) {
        if (side.visible && side.width > 0.0)
            return true;
    }
    return false;
}

page::FrameItem frameItem(const Frame& frame, const QColor& fill, const QRectF& box, const QString& object)
{
    page::FrameItem item;
    item.box = box;
    item.object = object;
    // An invalid QColor would give opaque black through rgba(), so it becomes 0, which is fully
    // transparent.
    item.fill = fill.isValid() ? fill.rgba() : 0;
    for (std::size_t i = 0; i < 4; ++i)
        item.sides[i] = toStroke(frame.sides[i]);
    return item;
}

} // namespace sestava

namespace sestava {

void addErrorMark(const QRectF& box, const QString& object, std::vector<page::Item>& items)
{
    constexpr QRgb errorColor = 0xffd00000;
    Frame frame;
    for (FrameLine& side : frame.sides) {
        side.visible = true;
        side.width = 0.3;
        side.color = QColor::fromRgba(errorColor);
    }
    items.emplace_back(frameItem(frame, QColor(), box, object));
    page::Stroke stroke;
    stroke.color = errorColor;
    stroke.width = 0.3;
    for (const auto& [from, to] : {std::pair{box.topLeft(), box.bottomRight()}, std::pair{box.bottomLeft(), box.topRight()}}) {
        page::LineItem line;
        line.box = box;
        line.object = object;
        // Line ends are relative to the box: at 40 by 20 the cross runs (0,0)-(40,20) and
        // (0,20)-(40,0).
        line.p1 = from - box.topLeft();
        line.p2 = to - box.topLeft();
        line.stroke = stroke;
        items.emplace_back(std::move(line));
    }
}

} // namespace sestava
