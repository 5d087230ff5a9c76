/*
 * Cuts one page item at a given height, by its kind. Kinds that can be trimmed are changed in
 * place; for the others the result only tells whether the whole item already fits above the line.
 * A false result may leave the item partly altered, so it must not be printed.
 */
#include "fill/item_clip.h"

#include <algorithm>

namespace sestava {

namespace {

bool clipBox(QRectF& box, double bottom)
{
    if (box.top() >= bottom)
        return false;
    box.setBottom(std::min(box.bottom(), bottom));
    return true;
}

// A line's end points are relative to its box; the part below `limit`
// (also relative to the box) is cut away.
bool clipLine(page::LineItem& line, double bottom)
{
    const double limit = bottom - line.box.top();
    QPointF& low = line.p1.y() > line.p2.y() ? line.p1 : line.p2;
    const QPointF& high = &low == &line.p1 ? line.p2 : line.p1;
    if (high.y() > limit)
        return false;
    if (low.y() > limit) {
        // With end points at y 0 and 10 and a limit of 4, t is 0.4 and the lower end moves up the
        // line to y 4. The two heights always differ here, so a horizontal line causes no division
        // by zero.
        const double t = (limit - high.y()) / (low.y() - high.y());
        low = high + (low - high) * t;
    }
    line.box.setHeight(std::min(line.box.height(), std::max(0.0, limit)));
    return true;
}

bool clipText(page::TextItem& text, double bottom)
{
    // Such a text is not trimmed run by run: it stays only if it fits whole.
    if (text.rotation != 0 || text.deferred)
        return text.box.bottom() <= bottom;
    const double limit = bottom - text.box.top();
    std::erase_if(text.runs, [limit](const page::TextRun& r) { return r.baseline > limit; });
    return !text.runs.empty() && clipBox(text.box, bottom);
}

} // namespace

bool clipItem(page::Item& item, double bottom)
{
    if (auto* frame = std::get_if<page::FrameItem>(&item))
        return clipBox(frame->box, bottom);
    if (auto* text = std::get_if<page::TextItem>(&item))
        return clipText(*text, bottom);
    if (auto* line = std::get_if<page::LineItem>(&item))
        return clipLine(*line, bottom);
    if (auto* shape = std::get_if<page::ShapeItem>(&item))
        return shape->shape == page::ShapeKind::Rectangle ? clipBox(shape->box, bottom) : shape->box.bottom() <= bottom;
    if (auto* image = std::get_if<page::ImageItem>(&item)) {
        // Only the clip shrinks, starting from an earlier one if set; the box keeps its size, so
        // the picture is not rescaled.
        QRectF clip = image->clip.value_or(image->box);
        if (!clipBox(clip, bottom))
            return false;
        image->clip = clip;
        return true;
    }
    if (auto* link = std::get_if<page::LinkItem>(&item))
        return clipBox(link->box, bottom);
    // A gradient's axis is relative to the box's top, which a cut keeps.
    if (auto* gradient = std::get_if<page::GradientItem>(&item))
        return gradient->area.isEmpty() ? clipBox(gradient->box, bottom) : gradient->box.bottom() <= bottom;
    // std::get throws for any other kind, so a new item kind needs its own branch above.
    return std::get<page::PathItem>(item).box.bottom() <= bottom;
}

} // namespace sestava
