/*
 * Stateless conversions of numbers, colours, paths and transforms into SVG text, and filters for
 * strings and link addresses that come from report data.
 */
#include "export/svg/svg_markup.h"

#include <QStringList>
#include <QUrl>

#include <cmath>

namespace sestava::exporting::svg {

QString number(double value)
{
    // SVG has no notation for NaN or infinity.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString text = QString::number(value, 'f', 3);
    // Zeros go first, then a point left bare: "12.500" gives "12.5" and "3.000" gives "3". A value
    // of -0.0002 passes through "-0.000" and "-0" and ends as "0".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == u"-0")
        return QStringLiteral("0");
    return text;
}

QString color(QRgb rgb)
{
    // The mask drops the alpha, and padding to six digits keeps pure blue as "#0000ff" instead of
    // "#ff".
    return QStringLiteral("#%1").arg(rgb & 0xffffff, 6, 16, QChar(u'0'));
}

QString opacity(QRgb rgb)
{
    const int alpha = qAlpha(rgb);
    // Alpha 128 gives 128 / 255, written "0.502".
    return alpha == 255 ? QString() : QString::number(alpha / 255.0, 'f', 3);
}

QString pathData(const QPainterPath& path)
{
    QString d;
    d.reserve(path.elementCount() * 12);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += u'M';
            break;
        case QPainterPath::LineToElement:
            d += u'L';
            break;
        case QPainterPath::CurveToElement:
            d += u'C';
            break;
        // Qt stores a cubic curve as one CurveTo element and two data elements; the letter is
        // written once and spaces join the rest: "C1 2 3 4 5 6".
        case QPainterPath::CurveToDataElement:
            d += u' ';
            break;
        }
        d += number(e.x);
        d += u' ';
        d += number(e.y);
    }
    return d;
}

QString transform(const QTransform& t)
{
    if (t.isIdentity())
        return {};
    if (t.type() == QTransform::TxTranslate)
        return QStringLiteral("translate(%1 %2)").arg(number(t.dx()), number(t.dy()));
    // Qt's order m11 m12 m21 m22 dx dy is SVG's a to f, so nothing needs transposing.
    return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
        .arg(number(t.m11()), number(t.m12()), number(t.m21()), number(t.m22()), number(t.dx()), number(t.dy()));
}

QString xmlSafe(const QString& text)
{
    const auto allowed = [](char16_t c) {
        return (c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && c != 0xFFFE && c != 0xFFFF;
    };
    QString out = text;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = out[i].unicode();
        // A proper pair is one character above U+FFFF and is stepped over whole; a half without
        // its partner is replaced below.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(out[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c) || !allowed(c))
            out[i] = QChar(0xFFFD); // detaches only when something is replaced
    }
    return out;
}

QString linkTarget(const QString& url)
{
    const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    if (!parsed.isValid() || url.trimmed().isEmpty())
        return {};
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                        QStringLiteral("ftp"), QStringLiteral("tel"), QStringLiteral("file")};
    const QString scheme = parsed.scheme().toLower();
    if (!scheme.isEmpty() && !allowed.contains(scheme))
        return {};
    // Encoding turns a space into "%20", for example, so the result fits into an href.
    return xmlSafe(QString::fromUtf8(parsed.toEncoded()));
}

} // namespace sestava::exporting::svg
