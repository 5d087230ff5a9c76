/*
 * Turns cell looks into the style elements of an XML spreadsheet and hands out the ids that cells
 * refer to them by. Asking for an id looks the look up by key; a new one gets the next number and
 * its XML is appended at once to a growing buffer. The finished element is that buffer wrapped
 * together with a default style, so it has to be fetched after the last id was asked for. The text
 * escaping here also serves the code that writes the cells.
 */
#include "export/xml/xml_styles.h"

#include "export/grid/cell_text.h"

namespace sestava::exporting {

namespace {

// Alpha is masked off and the rest padded to six digits: 0xff00a0ff gives "#00A0FF", where without
// padding the leading zeros would be lost.
QByteArray colourOf(QRgb color)
{
    return '#' + QByteArray::number(color & 0xffffff, 16).rightJustified(6, '0').toUpper();
}

QByteArray lineStyle(page::LineStyle style)
{
    switch (style) {
    case page::LineStyle::Dash:
        return "Dash";
    case page::LineStyle::Dot:
        return "Dot";
    case page::LineStyle::DashDot:
        return "DashDot";
    case page::LineStyle::DashDotDot:
        return "DashDotDot";
    case page::LineStyle::Double:
        return "Double";
    case page::LineStyle::Solid:
        break;
    }
    return "Continuous";
}

// Weight 1 thin, 2 medium, 3 thick, as the sheet draws them.
int weightOf(double width)
{
    // The limits belong to the heavier line: a width of 0.4 gives 2, and 0.9 gives 3.
    return width < 0.4 ? 1 : width < 0.9 ? 2 : 3;
}

// Readers of this format take unescaped spaces, and the dots of a date, as
// nothing: literal characters get a backslash, as the format's own writer
// gives them. Quoted text and escaped characters stay as they are.
QString escapedLiterals(const QString& format)
{
    bool quoted = false;
    bool numeric = false;
    for (const QChar c : format) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'0' || c == u'#'))
            numeric = true;
    }
    QString out;
    quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // An escaped pair is copied whole, so that an escaped quote does not switch the quoted
        // state and an escaped space gets no second backslash. A lone backslash at the end is
        // copied as it is.
        if (c == u'\\' && i + 1 < format.size()) {
            out += c;
            out += format[++i];
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && (c == u' ' || (c == u'.' && !numeric)))
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace

QByteArray xmlEscaped(const QString& text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    // Going byte by byte is sound because the bytes of a multi-byte UTF-8 character are all above
    // the ASCII range and cannot match a case below.
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        // Line breaks and tabs go out as references, since an XML parser turns raw ones in an
        // attribute value into spaces.
        case '\n':
            out += "&#10;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray XmlStyles::id(const CellStyle& given, const QString& numberFormat)
{
    CellStyle style = given;
    // Cleared before the key is made, so that cells differing in nothing but their fill share one
    // style.
    if (!m_background)
        style.fill = 0;
    const QByteArray key = cellLookKey(style, numberFormat);
    if (const auto it = m_ids.constFind(key); it != m_ids.constEnd())
        return *it;
    // The number is taken before the insertion: with two looks known, the third becomes "s3".
    const QByteArray id = "s" + QByteArray::number(m_ids.size() + 1);
    m_ids.insert(key, id);

    QByteArray& x = m_xml;
    x += "  <Style ss:ID=\"" + id + "\">\n";
    x += "   <Alignment ss:Horizontal=\"";
    x += style.hAlign == CellHAlign::Centre ? "Center" : style.hAlign == CellHAlign::Right ? "Right" : "Left";
    x += "\" ss:Vertical=\"";
    x += style.vAlign == CellVAlign::Centre ? "Center" : style.vAlign == CellVAlign::Bottom ? "Bottom" : "Top";
    x += '"';
    if (style.wrap)
        x += " ss:WrapText=\"1\"";
    // A quarter turn is written as 90 or, for 270, as -90; other angles leave the text upright.
    if (style.rotation == 90 || style.rotation == 270)
        x += " ss:Rotate=\"" + QByteArray(style.rotation == 90 ? "90" : "-90") + '"';
    x += "/>\n";
    static const char* const sides[4] = {"Left", "Top", "Right", "Bottom"};
    // Collected apart, so that a cell without visible borders gets no empty Borders element.
    QByteArray borders;
    for (int side = 0; side < 4; ++side) {
        const page::Stroke& b = style.borders[std::size_t(side)];
        if (!b.visible())
            continue;
        borders += "    <Border ss:Position=\"" + QByteArray(sides[side]) + "\" ss:LineStyle=\"" + lineStyle(b.style)
                   + "\" ss:Weight=\"" + QByteArray::number(b.style == page::LineStyle::Double ? 3 : weightOf(b.width))
                   + "\" ss:Color=\"" + colourOf(b.color) + "\"/>\n";
    }
    if (!borders.isEmpty())
        x += "   <Borders>\n" + borders + "   </Borders>\n";
    x += "   <Font";
    if (!style.font.family.isEmpty())
        x += " ss:FontName=\"" + xmlEscaped(style.font.family) + '"';
    if (style.font.sizePt > 0)
        x += " ss:Size=\"" + QByteArray::number(style.font.sizePt, 'g', 4) + '"';
    if (style.font.bold)
        x += " ss:Bold=\"1\"";
    if (style.font.italic)
        x += " ss:Italic=\"1\"";
    if (style.underline)
        x += " ss:Underline=\"Single\"";
    if (style.strikeOut)
        x += " ss:StrikeThrough=\"1\"";
    x += " ss:Color=\"" + colourOf(style.color) + "\"/>\n";
    // A fully transparent fill writes no Interior; a fill cleared above for want of background
    // ends here too.
    if (qAlpha(style.fill) > 0)
        x += "   <Interior ss:Color=\"" + colourOf(style.fill) + "\" ss:Pattern=\"Solid\"/>\n";
    if (!numberFormat.isEmpty())
        x += "   <NumberFormat ss:Format=\"" + xmlEscaped(escapedLiterals(numberFormat)) + "\"/>\n";
    x += "  </Style>\n";
    return id;
}

QByteArray XmlStyles::xml() const
{
    return " <Styles>\n  <Style ss:ID=\"Default\" ss:Name=\"Normal\">\n   <Alignment ss:Vertical=\"Top\"/>\n  </Style>\n"
           + m_xml + " </Styles>\n";
}

} // namespace sestava::exporting
