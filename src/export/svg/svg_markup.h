#pragma once
// Small pieces of SVG markup shared by the SVG document and HTML's inline
// graphics: numbers, colours, path data, transforms, and text made safe for XML.

#include <QColor>
#include <QPainterPath>
#include <QString>
#include <QTransform>

namespace sestava::exporting::svg {

// Millimetres to three decimals (a micrometre), without trailing zeros.
QString number(double value);
// "#rrggbb"; the alpha goes into an opacity of its own.
QString color(QRgb rgb);
// "0.5" for the alpha of `rgb`; empty when it is opaque.
QString opacity(QRgb rgb);
// Path data ("M1 2L3 4C…Z") of a painter path.
QString pathData(const QPainterPath& path);
// "matrix(a b c d e f)"; empty for the identity.
QString transform(const QTransform& t);

// Characters XML 1.0 does not allow (control characters, lone surrogates)
// replaced by U+FFFD, so that no data can break the document.
QString xmlSafe(const QString& text);

} // namespace sestava::exporting::svg

namespace sestava::exporting::svg {

// The target of a link as an href, or empty when it must not become one:
// only web, mail, telephone and file addresses, and relative ones, are
// kept, so that data cannot plant a script ("javascript:") in the output.
QString linkTarget(const QString& url);

} // namespace sestava::exporting::svg
