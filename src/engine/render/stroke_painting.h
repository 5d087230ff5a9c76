#pragma once
// Pens and strokes of page items in page millimetres. Internal to render/.

#include "page/page_items.h"

#include <QPainter>
#include <QPainterPath>

namespace sestava::render::detail {

// A pen for a stroke (not for Double, which strokeShape draws as two lines).
QPen penFor(const page::Stroke& stroke, Qt::PenCapStyle cap = Qt::FlatCap);

// Strokes `path` in the current transform; Double gives two lines of a third
// of the width with a third between them.
void strokePath(QPainter& painter, const QPainterPath& path, const page::Stroke& stroke,
                Qt::PenCapStyle cap = Qt::FlatCap);

void strokeLine(QPainter& painter, QPointF from, QPointF to, const page::Stroke& stroke,
                Qt::PenCapStyle cap = Qt::FlatCap);

} // namespace sestava::render::detail
