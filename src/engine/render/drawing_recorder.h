#pragma once
// A paint device that records what QPainter draws on it as vector items
// instead of pixels: paths with their fill (solid or gradient) and stroke,
// text as text with its font, pictures as pictures. Whatever draws through
// QPainter (a chart library, a scene) so prints as vectors with searchable
// text in every output. The device claims `dpi` so that fonts in points
// and pixel lengths keep their size.
//
// Clipping is kept where it cuts: a fill or stroke reaching outside the clip
// is cut to it (a cut stroke becomes a filled outline); text is kept when its
// baseline starts inside the clip.

#include "render/recorded_drawing.h"

#include <QPaintDevice>

#include <memory>

namespace sestava::render {

class RecordingEngine;

class DrawingRecorder : public QPaintDevice {
public:
    DrawingRecorder(const QSizeF& sizeMm, double dpi);
    ~DrawingRecorder() override;

    // Size in device pixels at the claimed resolution.
    QSize pixelSize() const { return m_pixels; }
    // What was drawn so far; the recorder starts empty again.
    RecordedDrawing take();

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF m_size;
    double m_dpi;
    QSize m_pixels;
    std::unique_ptr<RecordingEngine> m_engine;
};

} // namespace sestava::render
