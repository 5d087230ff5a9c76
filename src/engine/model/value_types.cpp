/*
 * Converts frames, numbers, fonts, colours and margins to text and back. The readers return no
 * value for text they cannot take whole, so a caller can tell bad input from a legitimate empty
 * value such as no frame or no colour. Numbers are the common base: frame widths, font sizes and
 * margins all go through fromNumber and toNumber, and so are written with a decimal point whatever
 * the locale. The frame functions also use the colour pair and a private table of line style
 * names.
 */
#include "model/value_types.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sestava {

namespace {

// The order must match Frame::sides, because both directions use the position in this array as the
// side's index.
constexpr std::array<const char*, 4> kSideNames{"left", "top", "right", "bottom"};

struct StyleName { page::LineStyle style; const char* name; };
// Both lookups below read this one table, so a style added here is written and read alike. Names
// are compared case-sensitively.
constexpr std::array<StyleName, 6> kStyleNames{{
    {page::LineStyle::Solid, "solid"},
    {page::LineStyle::Dash, "dash"},
    {page::LineStyle::Dot, "dot"},
    {page::LineStyle::DashDot, "dashDot"},
    {page::LineStyle::DashDotDot, "dashDotDot"},
    {page::LineStyle::Double, "double"},
}};

QString lineStyleName(page::LineStyle style)
{
    for (const StyleName& s : kStyleNames)
        if (s.style == style)
            return QString::fromLatin1(s.name);
    // Reached only for a style that has no entry in the table.
    return QStringLiteral("solid");
}

std::optional<page::LineStyle> lineStyleFromName(const QString& name)
{
    for (const StyleName& s : kStyleNames)
        if (name == QLatin1String(s.name))
            return s.style;
    return std::nullopt;
}

QString frameLineText(const QString& side, const FrameLine& line)
{
    return side + u' ' + text_form::fromNumber(line.width) + u' ' + lineStyleName(line.style) + u' '
        + text_form::fromColor(line.color);
}

} // namespace

QString Frame::toString() const
{
    // Equality covers visibility too, so checking that the first side is visible is enough to know
    // that all four are. Four equal invisible sides must not become an "all" entry, which would
    // read back as visible.
    const bool allSame = sides[0].visible
        && std::all_of(sides.begin(), sides.end(), [&](const FrameLine& l) { return l == sides[0]; });
    if (allSame)
        return frameLineText(QStringLiteral("all"), sides[0]);
    QStringList parts;
    // Invisible sides are left out, so their width, style and colour are not kept in the text.
    // With no visible side the result is the empty string, which fromString reads as no frame.
    for (std::size_t i = 0; i < sides.size(); ++i)
        if (sides[i].visible)
            parts << frameLineText(QString::fromLatin1(kSideNames[i]), sides[i]);
    return parts.join(QStringLiteral("; "));
}

std::optional<Frame> Frame::fromString(const QString& text)
{
    Frame frame;
    if (text.trimmed().isEmpty())
        return frame;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Entries apply in order and later ones overwrite earlier ones: "all 0.26 solid #000000; top
    // 0.5 dash #ff0000" gives three thin black sides and a red dashed top. A trailing semicolon
    // makes an empty entry, which has no parts and rejects the whole text.
    for (const QString& entry : text.split(u';')) {
        const QStringList parts = entry.trimmed().split(spaces, Qt::SkipEmptyParts);
        if (parts.size() != 4)
            return std::nullopt;
        FrameLine line;
        line.visible = true;
        const std::optional<double> width = text_form::toNumber(parts[1]);
        const std::optional<page::LineStyle> style = lineStyleFromName(parts[2]);
        const std::optional<QColor> color = text_form::toColor(parts[3]);
        // Zero width is accepted, negative is not. The colour needs both checks, because toColor
        // can succeed with an invalid colour that stands for none.
        if (!width || *width < 0.0 || !style || !color || !color->isValid())
            return std::nullopt;
        line.width = *width;
        line.style = *style;
        line.color = *color;
        if (parts[0] == u"all") {
            frame.sides.fill(line);
            continue;
        }
        // The search ends at the array size when no name matches, so an unknown side is caught
        // before it is used as an index.
        std::size_t side = 0;
        while (side < kSideNames.size() && parts[0] != QLatin1String(kSideNames[side]))
            ++side;
        if (side == kSideNames.size())
            return std::nullopt;
        frame.sides[side] = line;
    }
    return frame;
}

namespace text_form {

QString fromNumber(double value)
{
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0
    // The shortest form of a double takes at most 24 characters, so the buffer suffices. to_chars
    // writes no terminating zero, hence the explicit length. It may pick an exponent when that is
    // shorter: 100000 becomes "1e+05", which toNumber reads back.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

std::optional<double> toNumber(const QString& text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    double value = 0.0;
    const char* end = latin.constData() + latin.size();
    const auto result = std::from_chars(latin.constData(), end, value);
    // from_chars stops at the first character it cannot use, so the end must be compared to reject
    // "10mm" or "0,26". It also accepts "inf" and "nan", which the finite check turns away, and
    // reports an error for overflow such as "1e999".
    if (latin.isEmpty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString fromFont(const QFont& font)
{
    // Fonts sized in pixels are kept in points at 96 dpi.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    QString out = font.family() + QStringLiteral(", ") + fromNumber(points);
    QStringList flags;
    if (font.bold())
        flags << QStringLiteral("bold");
    if (font.italic())
        flags << QStringLiteral("italic");
    if (font.underline())
        flags << QStringLiteral("underline");
    if (font.strikeOut())
        flags << QStringLiteral("strikeout");
    if (!flags.isEmpty())
        out += QStringLiteral(", ") + flags.join(u' ');
    return out;
}

std::optional<QFont> toFont(const QString& text)
{
    // The text is taken apart from the end, so a family name may itself contain commas: "A, B, 10,
    // bold" gives up the flags, then the size, and what is left joins back to "A, B".
    QStringList parts = text.split(u',');
    if (parts.size() < 2)
        return std::nullopt;
    // The flags part is optional and is the only one that is not a number.
    QStringList flags;
    // With only two parts the last must be the size, so "Arial, bold" fails as a size instead of
    // losing its family name.
    if (!toNumber(parts.last()) && parts.size() >= 3)
        flags = parts.takeLast().split(u' ', Qt::SkipEmptyParts);
    const std::optional<double> size = toNumber(parts.takeLast());
    const QString family = parts.join(u',').trimmed();
    if (!size || *size <= 0.0 || family.isEmpty())
        return std::nullopt;

    QFont font(family);
    font.setPointSizeF(*size);
    for (const QString& flag : flags) {
        if (flag == u"bold")
            font.setBold(true);
        else if (flag == u"italic")
            font.setItalic(true);
        else if (flag == u"underline")
            font.setUnderline(true);
        else if (flag == u"strikeout")
            font.setStrikeOut(true);
        else
            return std::nullopt;
    }
    return font;
}

QString fromColor(const QColor& color)
{
    if (!color.isValid())
        return {};
    // Alpha is written only when the colour is not opaque: opaque red is "#ff0000",
    // half-transparent red "#80ff0000" with alpha first.
    return color.alpha() == 255 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}

std::optional<QColor> toColor(const QString& text)
{
    // Empty text succeeds with an invalid colour, meaning none; only malformed text gives no
    // value.
    if (text.isEmpty())
        return QColor();
    // Limits input to the two forms fromColor writes. QColor::fromString alone would also take
    // colour names and short forms such as "#f00".
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
    if (!hex.match(text).hasMatch())
        return std::nullopt;
    return QColor::fromString(text);
}

QString fromMargins(const QMarginsF& m)
{
    return fromNumber(m.left()) + u' ' + fromNumber(m.top()) + u' ' + fromNumber(m.right()) + u' '
        + fromNumber(m.bottom());
}

std::optional<QMarginsF> toMargins(const QString& text)
{
    // Repeated spaces are skipped, but exactly four numbers are required. Their signs are not
    // checked here.
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> v = toNumber(parts[i]);
        if (!v)
            return std::nullopt;
        values[i] = *v;
    }
    return QMarginsF(values[0], values[1], values[2], values[3]);
}

QFont defaultFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.0);
    return font;
}

} // namespace text_form

} // namespace sestava
