#include "page/text_frame.h"

namespace sestava::page {

namespace {
int quarterTurns(int rotation)
{
    return ((rotation / 90) % 4 + 4) % 4;
}
} // namespace

QSizeF textFrameSize(const TextItem& item)
{
    const QSizeF size = item.box.size();
    return quarterTurns(item.rotation) % 2 ? size.transposed() : size;
}

QTransform textFrameToPage(const TextItem& item)
{
    const QRectF& b = item.box;
    // The frame's top-left corner lands on the corner that the turn brings up
    // to the reading position: bottom-left for 90, bottom-right for 180,
    // top-right for 270.
    switch (quarterTurns(item.rotation)) {
    case 1:
        return QTransform(0, -1, 1, 0, b.left(), b.bottom());
    case 2:
        return QTransform(-1, 0, 0, -1, b.right(), b.bottom());
    case 3:
        return QTransform(0, 1, -1, 0, b.right(), b.top());
    default:
        return QTransform::fromTranslate(b.left(), b.top());
    }
}

} // namespace sestava::page
