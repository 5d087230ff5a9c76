#pragma once
// A growable byte buffer with the PDF token writers the writer needs on its
// hot path: integers and reals through std::to_chars, names, strings.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace sestava::pdf {

class PdfBytes {
public:
    void clear() { m_data.clear(); }
    void reserve(std::size_t n) { m_data.reserve(n); }
    std::size_t size() const { return m_data.size(); }
    const char* data() const { return m_data.data(); }

    PdfBytes& raw(std::string_view s)
    {
        m_data.insert(m_data.end(), s.begin(), s.end());
        return *this;
    }
    PdfBytes& ch(char c)
    {
        m_data.push_back(c);
        return *this;
    }
    PdfBytes& space() { return ch(' '); }
    void insertAt(std::size_t at, char c) { m_data.insert(m_data.begin() + std::ptrdiff_t(at), c); }

    PdfBytes& integer(std::int64_t v);
    // Fixed point with at most three decimals, trailing zeros dropped ("12.5", "0", "-3.125").
    PdfBytes& real(double v);
    // "/Name" with the characters a name may not hold written as #xx.
    PdfBytes& name(std::string_view n);
    // "(...)" with ( ) \ and CR escaped; the bytes are taken as they are.
    PdfBytes& literalString(std::string_view bytes);
    // A text string: ASCII as a literal string, anything else as UTF-16BE hex with a BOM.
    PdfBytes& textString(const QString& text);
    // The bytes of a text string: ASCII as it is, anything else UTF-16BE with a BOM.
    static QByteArray textStringBytes(const QString& text);
    PdfBytes& hexString(const QByteArray& bytes);
    // "n 0 R"
    PdfBytes& reference(int object);

    // Appends raw bytes that an escaped literal string may hold; used for
    // glyph ids inside "( ... )" in content streams.
    PdfBytes& escapedByte(unsigned char b);

private:
    std::vector<char> m_data;
};

} // namespace sestava::pdf
