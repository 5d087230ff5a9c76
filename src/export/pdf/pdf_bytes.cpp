/*
 * Appends PDF tokens to a growing byte buffer: numbers, names, strings and object references. The
 * writers return the buffer itself, so calls chain into whole operators. No token is followed by a
 * separator, so the caller puts the space between two neighbouring numbers. Text takes one of two
 * forms, a literal string or hex digits, depending on whether it is all printable ASCII.
 */
#include "export/pdf/pdf_bytes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sestava::pdf {

PdfBytes& PdfBytes::integer(std::int64_t v)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room and its error code needs no check.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    m_data.insert(m_data.end(), buf, res.ptr);
    return *this;
}

PdfBytes& PdfBytes::real(double v)
{
    // Thousandths as an integer: faster than a floating-point conversion
    // and exact enough for points (0.001 pt) and colour components.
    // A damaged page can hold any finite number; beyond a PDF reader's
    // integer range (and far from overflowing the thousandths) it is clamped.
    constexpr double limit = 2147483647.0;
    if (!std::isfinite(v))
        v = 0.0;
    v = std::clamp(v, -limit, limit);
    std::int64_t milli = std::llround(v * 1000.0);
    // Caught before the sign is written, so -0.0004 comes out as 0 and not as -0.
    if (milli == 0)
        return ch('0');
    if (milli < 0) {
        ch('-');
        milli = -milli;
    }
    integer(milli / 1000);
    int frac = static_cast<int>(milli % 1000);
    if (frac != 0) {
        char digits[4] = {'.', char('0' + frac / 100), char('0' + frac / 10 % 10), char('0' + frac % 10)};
        int len = 4;
        // At least one digit is not zero here, so the loop stops before the point: 12.5 gives
        // 12500 thousandths, then 12 and .500, cut to .5.
        while (digits[len - 1] == '0')
            --len;
        m_data.insert(m_data.end(), digits, digits + len);
    }
    return *this;
}

PdfBytes& PdfBytes::name(std::string_view n)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    ch('/');
    for (unsigned char c : n) {
        const bool delimiter = c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']'
            || c == '{' || c == '}' || c == '/' || c == '%' || c == '#';
        // The # has to be escaped too, or it would read back as the start of an escape. A space
        // (0x20) becomes #20.
        if (c < 0x21 || c > 0x7e || delimiter) {
            ch('#').ch(hex[c >> 4]).ch(hex[c & 15]);
        } else {
            ch(char(c));
        }
    }
    return *this;
}

PdfBytes& PdfBytes::escapedByte(unsigned char b)
{
    switch (b) {
    case '(':
    case ')':
    case '\\':
        return ch('\\').ch(char(b));
    case '\r':
        // A bare CR inside a string reads back as LF.
        return ch('\\').ch('r');
    default:
        return ch(char(b));
    }
}

PdfBytes& PdfBytes::literalString(std::string_view bytes)
{
    ch('(');
    for (unsigned char b : bytes)
        escapedByte(b);
    return ch(')');
}

static bool isPlainAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QByteArray PdfBytes::textStringBytes(const QString& text)
{
    if (isPlainAscii(text))
        return text.toLatin1();
    QByteArray utf16;
    utf16.reserve(2 + text.size() * 2);
    // The two marker bytes tell a reader that UTF-16BE follows. Each QChar is one UTF-16 unit, so
    // surrogate pairs pass through in order; U+010D becomes 01 0D.
    utf16.append(char(0xfe)).append(char(0xff));
    for (QChar c : text)
        utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    return utf16;
}

PdfBytes& PdfBytes::textString(const QString& text)
{
    const QByteArray bytes = textStringBytes(text);
    if (isPlainAscii(text))
        return literalString(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return hexString(bytes);
}

PdfBytes& PdfBytes::hexString(const QByteArray& bytes)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    ch('<');
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        ch(hex[b >> 4]).ch(hex[b & 15]);
    }
    return ch('>');
}

PdfBytes& PdfBytes::reference(int object)
{
    return integer(object).raw(" 0 R");
}

} // namespace sestava::pdf
