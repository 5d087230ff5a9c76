#pragma once
// Pens and strokes of page items in page millimetres. Internal to render/.

#include "page/page_items.h"

#include <QPainter>
#include <QPainterPath>

namespace sestava::render::detail {

// A pen for a stroke (not for Double, which strokePath fills as a band).
QPen penFor(const page::Stroke& stroke, Qt::PenCapStyle cap = Qt::FlatCap);

// Strokes `path` in the current transform; Double fills the band of
// page::doubleLineBand.
void strokePath(QPainter& painter, const QPainterPath& path, const page::Stroke& stroke,
                Qt::PenCapStyle cap = Qt::FlatCap);

void strokeLine(QPainter& painter, QPointF from, QPointF to, const page::Stroke& stroke,
                Qt::PenCapStyle cap = Qt::FlatCap);

} // namespace sestava::render::detail
