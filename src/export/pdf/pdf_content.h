#pragma once
// Writes the operators of one page's content stream, in points with the
// origin at the bottom left, and skips state changes that would repeat the
// current state (colour, line width, dash, font), which keeps large reports
// small and fast to write.

#include "export/pdf/pdf_bytes.h"

#include <QRgb>

#include <array>
#include <bitset>
#include <string_view>
#include <vector>

namespace sestava::pdf {

enum class Cap : std::uint8_t { Butt = 0, Square = 2 }; // the J operator's values

// Opacities used by a document; each becomes one ExtGState resource
// ("/a<n>" sets the fill alpha, "/A<n>" the stroke alpha).
class AlphaStates {
public:
    void useFill(int alpha) { m_fill.set(std::size_t(alpha)); }
    void useStroke(int alpha) { m_stroke.set(std::size_t(alpha)); }
    const std::bitset<256>& fill() const { return m_fill; }
    const std::bitset<256>& stroke() const { return m_stroke; }

private:
    std::bitset<256> m_fill, m_stroke;
};

// On and off lengths in points, starting with a dash.
struct DashPattern {
    std::array<double, 6> lengths{};
    int count = 0; // lengths in use: 0 (solid), 2, 4 or 6
    friend bool operator==(const DashPattern&, const DashPattern&) = default;
};

class ContentStream {
public:
    explicit ContentStream(AlphaStates& alphas);

    void reset();  // for the next page
    void finish(); // closes an open text object at the end of a page
    PdfBytes& bytes() { return m_out; }

    // Graphics state
    void save();
    void restore();
    void setFillColor(QRgb color);
    void setStrokeColor(QRgb color);
    void setLineWidth(double width);
    void setDash(const DashPattern& dash);
    void setCap(Cap cap);
    void concat(double a, double b, double c, double d, double e, double f);

    // Path construction
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void rect(double x, double y, double w, double h);
    void closePath();

    // Path painting
    void fill(bool evenOdd = false);
    void stroke();
    void fillAndStroke(bool evenOdd = false);
    void clip(bool evenOdd = false); // intersects the clip with the current path, paints nothing

    void drawXObject(std::string_view name);
    // Paints a shading over the whole clip.
    void shade(std::string_view name);

    // Text. Text objects stay open across consecutive runs; any other
    // operator closes them first.
    void setFont(int font, std::string_view resourceName, double sizePt);
    // Starts a line at (x, y) in the unrotated text space.
    void moveText(double x, double y);
    // Starts a line with the full text matrix (rotated text).
    void setTextMatrix(double a, double b, double c, double d, double e, double f);
    PdfBytes& glyphs() { return m_out; } // the text showing operator's operand goes here

private:
    struct State {
        QRgb fill = 0xff000000; // alpha included
        QRgb stroke = 0xff000000;
        double lineWidth = 1.0;
        DashPattern dash;
        Cap cap = Cap::Butt;
        int font = -1;
        double fontSize = 0.0;
    };

    void beginText();
    void endText();
    void opaqueFill();
    void colorOperands(QRgb color);

    AlphaStates& m_alphas;
    PdfBytes m_out;
    State m_state;
    std::vector<State> m_saved;
    bool m_inText = false;
    double m_lineX = 0.0, m_lineY = 0.0; // start of the current text line, as written
    bool m_lineRotated = false;          // the line matrix turns Td's offsets
};

} // namespace sestava::pdf
