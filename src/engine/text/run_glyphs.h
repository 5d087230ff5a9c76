#pragma once
// Glyphs and pen positions of one text run: the single placement rule that
// layout, the page painter and the PDF writer share, so that they agree to
// the last glyph. Pen x = mmPerUnit * (advances so far) + wordSpacing * (spaces so far).

#include "text/font_face.h"

#include <QStringView>

#include <vector>

namespace sestava::text {

struct RunGlyphs {
    std::vector<quint32> glyphs;
    std::vector<double> x; // mm from the run's start, one per glyph
};

// One glyph per code point of `text` ('\n' and '\r' never reach a run).
// Returns the advance of the whole run in mm, word spacing included.
double placeGlyphs(const FontFace& face, double sizePt, QStringView text, double wordSpacing, RunGlyphs& out);

// The advance of a run in mm without building the glyph list.
double runAdvance(const FontFace& face, double sizePt, QStringView text, double wordSpacing);

} // namespace sestava::text
