#pragma once
// The frame and background of an object as a prepared FrameItem.

#include "model/value_types.h"
#include "page/page_items.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

namespace sestava {

page::Stroke toStroke(const FrameLine& line);
page::LineStyle toLineStyle(int modelStyle);

// False when the object has neither a visible side nor a fill.
bool hasFrameOrFill(const Frame& frame, const QColor& fill);
page::FrameItem frameItem(const Frame& frame, const QColor& fill, const QRectF& box, const QString& object);

// A red frame with a cross over `box`: an object that could not print what
// it should (a barcode of bad data, a chart that cannot be drawn).
void addErrorMark(const QRectF& box, const QString& object, std::vector<page::Item>& items);

} // namespace sestava
