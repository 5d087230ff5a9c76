/*
 * Turns drawing calls into content stream operators and remembers the graphics state they leave
 * behind, so that setting a value already in force writes nothing. Saving and restoring keep that
 * memory in step with the reader's own q/Q stack. Text calls open a text object on demand, and
 * calls that may not stand inside one close it first. Opacities go out as resource names and are
 * also recorded in the shared AlphaStates, so the resources can be defined for the whole document.
 * Call finish at the end of a page and reset before the next.
 */
#include "export/pdf/pdf_content.h"

#include <cmath>

namespace sestava::pdf {

ContentStream::ContentStream(AlphaStates& alphas)
    : m_alphas(alphas)
{
    m_out.reserve(64 << 10);
}

void ContentStream::reset()
{
    // Clearing keeps the vector's capacity, so later pages write into memory already allocated.
    // The recorded opacities stay, as they belong to the document.
    m_out.clear();
    // The defaults of State are those a reader starts a page with: opaque black, width 1, solid
    // line, butt cap. Font -1 makes the first setFont write its operator.
    m_state = State{};
    m_saved.clear();
    m_inText = false;
}

void ContentStream::finish()
{
    endText();
    // Balances each q still open; restore takes one entry off per turn, so the loop ends.
    while (!m_saved.empty())
        restore();
}

void ContentStream::beginText()
{
    if (m_inText)
        return;
    m_out.raw("BT\n");
    m_inText = true;
    // BT puts the text line back at the origin, so the first Td offset is an absolute position.
    m_lineX = m_lineY = 0.0;
    m_lineRotated = false;
}

void ContentStream::endText()
{
    if (!m_inText)
        return;
    m_out.raw("ET\n");
    m_inText = false;
}

void ContentStream::save()
{
    endText();
    m_saved.push_back(m_state);
    m_out.raw("q\n");
}

void ContentStream::restore()
{
    endText();
    if (m_saved.empty())
        return;
    // Q brings back the reader's colours, line style and font, so the remembered ones must go back
    // too, or a later setter would skip a change that is needed.
    m_state = m_saved.back();
    m_saved.pop_back();
    m_out.raw("Q\n");
}

void ContentStream::colorOperands(QRgb color)
{
    const int r = qRed(color), g = qGreen(color), b = qBlue(color);
    // The callers repeat this test to pick the operator, and both must agree: one operand goes
    // with g or G, three with rg or RG. Grey 128 is written as 0.502.
    if (r == g && g == b) {
        m_out.real(r / 255.0);
        return;
    }
    m_out.real(r / 255.0).space().real(g / 255.0).space().real(b / 255.0);
}

void ContentStream::setFillColor(QRgb color)
{
    const QRgb old = m_state.fill;
    if (old == color)
        return;
    // Alpha and colour are separate settings in PDF, so each is written only when it changes. An
    // open text object stays open, because both operators are allowed inside it; runs in different
    // colours can share one.
    if (qAlpha(old) != qAlpha(color)) {
        m_alphas.useFill(qAlpha(color));
        m_out.raw("/a").integer(qAlpha(color)).raw(" gs\n");
    }
    if ((old & 0xffffff) != (color & 0xffffff)) {
        const bool grey = qRed(color) == qGreen(color) && qGreen(color) == qBlue(color);
        colorOperands(color);
        m_out.raw(grey ? " g\n" : " rg\n");
    }
    m_state.fill = color;
}

void ContentStream::setStrokeColor(QRgb color)
{
    const QRgb old = m_state.stroke;
    if (old == color)
        return;
    endText();
    if (qAlpha(old) != qAlpha(color)) {
        m_alphas.useStroke(qAlpha(color));
        m_out.raw("/A").integer(qAlpha(color)).raw(" gs\n");
    }
    if ((old & 0xffffff) != (color & 0xffffff)) {
        const bool grey = qRed(color) == qGreen(color) && qGreen(color) == qBlue(color);
        colorOperands(color);
        m_out.raw(grey ? " G\n" : " RG\n");
    }
    m_state.stroke = color;
}

void ContentStream::setLineWidth(double width)
{
    if (m_state.lineWidth == width)
        return;
    endText();
    m_out.real(width).raw(" w\n");
    m_state.lineWidth = width;
}

void ContentStream::setDash(const DashPattern& dash)
{
    if (m_state.dash == dash)
        return;
    endText();
    m_out.ch('[');
    // Lengths 3 and 1 give [3 1] 0 d; a count of 0 gives [] 0 d, a solid line.
    for (int i = 0; i < dash.count; ++i) {
        if (i)
            m_out.space();
        m_out.real(dash.lengths[std::size_t(i)]);
    }
    m_out.raw("] 0 d\n");
    m_state.dash = dash;
}

void ContentStream::setCap(Cap cap)
{
    if (m_state.cap == cap)
        return;
    endText();
    m_out.integer(int(cap)).raw(" J\n");
    m_state.cap = cap;
}

void ContentStream::concat(double a, double b, double c, double d, double e, double f)
{
    // The matrix is not remembered, so it is written on every call and adds to the one in force;
    // only a restore takes it back.
    endText();
    m_out.real(a).space().real(b).space().real(c).space().real(d).space().real(e).space().real(f).raw(" cm\n");
}

void ContentStream::moveTo(double x, double y)
{
    // A path starts here or in rect, which is why lineTo and curveTo need not close the text
    // object. Set colours and line style before the path: PDF allows no state operators between
    // building and painting it.
    endText();
    m_out.real(x).space().real(y).raw(" m\n");
}

void ContentStream::lineTo(double x, double y)
{
    m_out.real(x).space().real(y).raw(" l\n");
}

void ContentStream::curveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    m_out.real(x1).space().real(y1).space().real(x2).space().real(y2).space();
    m_out.real(x3).space().real(y3).raw(" c\n");
}

void ContentStream::rect(double x, double y, double w, double h)
{
    endText();
    m_out.real(x).space().real(y).space().real(w).space().real(h).raw(" re\n");
}

void ContentStream::closePath()
{
    m_out.raw("h\n");
}

void ContentStream::fill(bool evenOdd)
{
    m_out.raw(evenOdd ? "f*\n" : "f\n");
}

void ContentStream::stroke()
{
    m_out.raw("S\n");
}

void ContentStream::fillAndStroke(bool evenOdd)
{
    m_out.raw(evenOdd ? "B*\n" : "B\n");
}

void ContentStream::clip(bool evenOdd)
{
    // The n ends the path without painting, and only then does the new clip apply. It lasts until
    // the matching restore.
    m_out.raw(evenOdd ? "W* n\n" : "W n\n");
}

void ContentStream::opaqueFill()
{
    if (qAlpha(m_state.fill) != 255) {
        m_alphas.useFill(255);
        m_out.raw("/a255 gs\n");
        // Remembering the alpha as 255 makes the next translucent colour write its own again:
        // after a picture, setting 0x80FF0000 once more differs in alpha and sends /a128.
        m_state.fill |= 0xff000000;
    }
}

void ContentStream::drawXObject(std::string_view name)
{
    endText();
    // The fill alpha applies to images too; pictures are drawn opaque.
    opaqueFill();
    m_out.name(name).raw(" Do\n");
}

void ContentStream::shade(std::string_view name)
{
    endText();
    // Like images, shadings take the fill alpha; gradients are opaque.
    opaqueFill();
    m_out.name(name).raw(" sh\n");
}

void ContentStream::setFont(int font, std::string_view resourceName, double sizePt)
{
    // Opened even when the font is unchanged, since the text that follows needs the object. Fonts
    // are compared by number alone, so a number must keep its resource name.
    beginText();
    if (m_state.font == font && m_state.fontSize == sizePt)
        return;
    m_out.name(resourceName).space().real(sizePt).raw(" Tf\n");
    m_state.font = font;
    m_state.fontSize = sizePt;
}

void ContentStream::moveText(double x, double y)
{
    beginText();
    // Td offsets run through the line matrix and would turn with it, so an absolute upright matrix
    // is written instead, which also clears the flag.
    if (m_lineRotated) {
        setTextMatrix(1, 0, 0, 1, x, y);
        return;
    }
    // Relative to the line start as written, so rounding never accumulates.
    const double dx = std::round((x - m_lineX) * 1000.0) / 1000.0;
    const double dy = std::round((y - m_lineY) * 1000.0) / 1000.0;
    m_out.real(dx).space().real(dy).raw(" Td\n");
    // Adds the offset as written, not the exact one: a move to 0.0004 writes 0, and then one to
    // 0.0008 writes 0.001. Taking the exact position as the start would write 0 twice.
    m_lineX += dx;
    m_lineY += dy;
}

void ContentStream::setTextMatrix(double a, double b, double c, double d, double e, double f)
{
    beginText();
    m_out.real(a).space().real(b).space().real(c).space().real(d).space().real(e).space().real(f).raw(" Tm\n");
    m_lineX = std::round(e * 1000.0) / 1000.0;
    m_lineY = std::round(f * 1000.0) / 1000.0;
    // Set for scaling and skewing as well, since they change Td's offsets just as a turn does.
    m_lineRotated = !(a == 1 && b == 0 && c == 0 && d == 1);
}

} // namespace sestava::pdf
