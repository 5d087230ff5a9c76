#pragma once
// Word measures in twentieths of a point (twips), pictures in EMU.

#include <cmath>

namespace sestava::exporting::docx {

inline long twips(double mm)
{
    return std::lround(mm * 1440.0 / 25.4);
}

inline long emu(double mm)
{
    return std::lround(mm * 36000.0);
}

// Border widths in eighths of a point.
inline long eighthPoints(double mm)
{
    return std::lround(mm * 72.0 / 25.4 * 8.0);
}

} // namespace sestava::exporting::docx
