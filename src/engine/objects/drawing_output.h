#pragma once
// A recorded drawing (render/drawing_recorder.h) as page items in an
// object's box: paths and gradients as they are, each text as a text item
// laid out by our own text layout in the registered font (so every output
// embeds it and its text can be searched), pictures as image items.

#include "fill/object_filler.h"
#include "render/recorded_drawing.h"

namespace sestava {

void placeDrawing(const render::RecordedDrawing& drawing, const QRectF& box, const QString& object,
                  FillCompiler& compiler, std::vector<page::Item>& items);

} // namespace sestava
