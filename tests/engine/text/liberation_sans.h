#pragma once
// Figures from the Liberation Sans Regular font file (hmtx, hhea), so that
// layout tests check positions against the font and not against our code.

namespace liberation {
constexpr double unitsPerEm = 2048.0;
constexpr int ascent = 1854, descent = 434, lineGap = 67;
constexpr int space = 569, a = 1139, hyphen = 682, H = 1479, one = 1139;

// Millimetres for a number of font units at a size in points.
constexpr double mm(double units, double sizePt = 10.0)
{
    return units * sizePt * 25.4 / 72.0 / unitsPerEm;
}
constexpr double lineHeight(double sizePt = 10.0)
{
    return mm(ascent + descent + lineGap, sizePt);
}
} // namespace liberation
