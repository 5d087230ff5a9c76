#pragma once
// From the page model's millimetres (origin top left, y down) to PDF points
// (origin bottom left, y up).

namespace sestava::pdf {

inline constexpr double ptPerMm = 72.0 / 25.4;

struct PageGeometry {
    double heightPt = 0.0;

    double x(double mm) const { return mm * ptPerMm; }
    double y(double mm) const { return heightPt - mm * ptPerMm; }
    static double length(double mm) { return mm * ptPerMm; }
};

} // namespace sestava::pdf
