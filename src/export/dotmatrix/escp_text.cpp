/*
 * Turns character pages into the bytes a printer receives: ESC/P codes with text in the chosen
 * code page, or the text without them. start() gives the set-up that has to come before the first
 * page, then page() is called for the pages in order. The page length is remembered between those
 * calls, so one object serves one output. Text style is not remembered, because each row ends with
 * it switched off.
 */
#include "export/dotmatrix/escp_text.h"

#include <cmath>

namespace sestava::exporting {

namespace {

constexpr char esc = 0x1B;
constexpr char formFeed = 0x0C;

// Box drawing by the directions a cell's lines leave its centre (left,
// right, up, down), single and double.
char32_t boxChar(bool left, bool right, bool up, bool down, bool doubled)
{
    // Left counts 1, right 2, up 4 and down 8. A corner with lines to the right and down has key 2
    // + 8 = 10, which gives U+250C, or U+2554 when doubled. A line leaving the centre one way only
    // gets the full straight character.
    const int key = (left ? 1 : 0) | (right ? 2 : 0) | (up ? 4 : 0) | (down ? 8 : 0);
    static constexpr char32_t single[16] = {
        0,      0x2500, 0x2500, 0x2500, 0x2502, 0x2518, 0x2514, 0x2534,
        0x2502, 0x2510, 0x250C, 0x252C, 0x2502, 0x2524, 0x251C, 0x253C,
    };
    static constexpr char32_t twice[16] = {
        0,      0x2550, 0x2550, 0x2550, 0x2551, 0x255D, 0x255A, 0x2569,
        0x2551, 0x2557, 0x2554, 0x2566, 0x2551, 0x2563, 0x2560, 0x256C,
    };
    return doubled ? twice[key] : single[key];
}

} // namespace

EscpText::EscpText(const DotMatrixSettings& settings)
    : m_settings(settings)
{
}

QByteArray EscpText::start() const
{
    if (!m_settings.escp)
        return {};
    QByteArray out;
    out += esc;
    out += '@';
    // Table 1 becomes the code page and is selected; ESC 6 lets bytes
    // 0x80..0x9F print, where both code pages keep letters.
    const auto id = escpTableId(m_settings.codePage);
    // The length is passed because the data holds a zero byte, at which a plain string would end.
    // The 3 and 0 count the bytes that follow: the table number 1 and the two identification
    // bytes.
    out += QByteArray("\x1B(t\x03\x00\x01", 6);
    out += char(id[0]);
    out += char(id[1]);
    out += QByteArray("\x1Bt\x01", 3);
    // The literal is split because \x takes in every hex digit after it, so an unsplit 6 would
    // become part of the escape. The same holds for the digits and for E and F further down.
    out += QByteArray("\x1B" "6", 2);
    // The pitch has to match the one the exporter gives the grid builder, or the columns would not
    // land where the layout put them.
    switch (m_settings.cpi) {
    case 12:
        out += QByteArray("\x1BM", 2);
        break;
    case 15:
        out += QByteArray("\x1Bg", 2);
        break;
    case 17:
        out += QByteArray("\x1BP\x0F", 3);
        break;
    case 20:
        out += QByteArray("\x1BM\x0F", 3);
        break;
    default:
        out += QByteArray("\x1BP", 2);
        break;
    }
    out += m_settings.lpi == 8 ? QByteArray("\x1B" "0", 2) : QByteArray("\x1B" "2", 2);
    return out;
}

char EscpText::frameChar(std::uint8_t lines) const
{
    const bool left = lines & LineLeft, right = lines & LineRight, up = lines & LineUp, down = lines & LineDown;
    // Corners, tees and crossings all share the plus sign.
    if (!m_settings.graphicFrames) {
        if ((left || right) && !(up || down))
            return '-';
        if ((up || down) && !(left || right))
            return '|';
        return '+';
    }
    // One doubled direction is enough to draw the whole character double; mixed single and double
    // junctions are not told apart.
    const bool doubled = lines & (LineDoubleHorizontal | LineDoubleVertical);
    return encodeChar(boxChar(left, right, up, down, doubled), m_settings.codePage);
}

QByteArray EscpText::page(const CharPage& page, double heightMm)
{
    QByteArray out;
    if (m_settings.escp) {
        // An A4 page of 297 mm at 6 lines per inch gives 70.16, so 70 lines.
        const int lines = std::max(1, int(std::lround(heightMm / 25.4 * m_settings.lpi)));
        // The member starts at -1, which no page can have, so the first page sends its length.
        if (lines != m_pageLength) {
            m_pageLength = lines;
            out += esc;
            out += 'C';
            if (lines <= 127) {
                out += char(lines);
            } else {
                // Longer forms are given in whole inches (at most 22).
                out += '\0';
                // For example, 420 mm at 8 lines per inch is 132 lines, above 127, so the length
                // is sent as 17 inches (16.5 rounded up).
                out += char(std::min(22, int(std::ceil(heightMm / 25.4))));
            }
        }
    }
    // Blank rows at the bottom are left out, since the form feed moves past them anyway. On an
    // entirely blank page lastRow ends at -1 and no rows are written.
    int lastRow = page.rows - 1;
    const auto blank = [&](int row) {
        for (int c = 0; c < page.columns; ++c) {
            const CharCell& cell = page.at(row, c);
            if (cell.ch != 0 || cell.lines != 0)
                return false;
        }
        return true;
    };
    while (lastRow >= 0 && blank(lastRow))
        --lastRow;
    std::uint8_t style = 0;
    const auto setStyle = [&](std::uint8_t wanted) {
        // In plain text this returns before any code is written, so callers need not check the
        // mode.
        if (!m_settings.escp || wanted == style)
            return;
        // Only the attributes that differ are switched: going from bold to bold italic sends just
        // the code for italic on.
        const std::uint8_t changed = wanted ^ style;
        if (changed & CharBold)
            out += (wanted & CharBold) ? QByteArray("\x1B" "E", 2) : QByteArray("\x1B" "F", 2);
        if (changed & CharItalic)
            out += (wanted & CharItalic) ? QByteArray("\x1B" "4", 2) : QByteArray("\x1B" "5", 2);
        if (changed & CharUnderline)
            out += (wanted & CharUnderline) ? QByteArray("\x1B-\x01", 3) : QByteArray("\x1B-\x00", 3);
        style = wanted;
    };
    for (int r = 0; r <= lastRow; ++r) {
        // Blank cells at the end of a row are cut off, so a blank row between others is only a
        // line end.
        int end = page.columns;
        while (end > 0 && page.at(r, end - 1).ch == 0 && page.at(r, end - 1).lines == 0)
            --end;
        for (int c = 0; c < end; ++c) {
            const CharCell& cell = page.at(r, c);
            if (cell.ch != 0) {
                setStyle(cell.flags);
                out += encodeChar(cell.ch, m_settings.codePage);
            } else if (cell.lines) {
                setStyle(0);
                out += frameChar(cell.lines);
            } else {
                // A space keeps only what the next character shares (a
                // styled word ends its style at its end, not at the next
                // frame line), and is never underlined.
                int next = c + 1;
                while (next < end && page.at(r, next).ch == 0 && page.at(r, next).lines == 0)
                    ++next;
                // A frame line ahead counts as no style. Combined with the current style below, a
                // space can switch attributes off but not on: between a bold and a bold italic
                // word it stays bold, and italic starts with the second word.
                const std::uint8_t ahead = next < end && page.at(r, next).ch != 0 ? page.at(r, next).flags : 0;
                setStyle(std::uint8_t(style & ahead & ~CharUnderline));
                out += ' ';
            }
        }
        setStyle(0);
        out += "\r\n";
    }
    out += formFeed;
    return out;
}

} // namespace sestava::exporting
