#pragma once
// Small value types used as template properties. Each has one text form,
// used by the file format and later by the designer's inspector.

#include "page/page_items.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QMetaType>
#include <QString>

#include <array>
#include <optional>

namespace sestava {

struct FrameLine {
    bool visible = false;
    double width = 0.26; // mm (about 0.75 pt)
    page::LineStyle style = page::LineStyle::Solid;
    QColor color = Qt::black;
    friend bool operator==(const FrameLine&, const FrameLine&) = default;
};

// The four sides of an object's frame: left, top, right, bottom.
struct Frame {
    std::array<FrameLine, 4> sides{};
    friend bool operator==(const Frame&, const Frame&) = default;

    // Text form: empty for no frame; otherwise one entry per visible side,
    // "left top right bottom" or "all", each "side width style #rrggbb",
    // e.g. "all 0.26 solid #000000" or "top 0.5 dash #ff0000; bottom 0.26 solid #000000".
    QString toString() const;
    static std::optional<Frame> fromString(const QString& text);
};

// Text forms of the other property types used in templates.
namespace text_form {
QString fromNumber(double value);             // shortest form that reads back exactly: "0.26", "10"
std::optional<double> toNumber(const QString& text);
QString fromFont(const QFont& font);          // "Liberation Sans, 10, bold italic underline"
std::optional<QFont> toFont(const QString& text);
QString fromColor(const QColor& color);       // "#rrggbb", "#aarrggbb" with alpha, "" for none
std::optional<QColor> toColor(const QString& text);
QString fromMargins(const QMarginsF& m);      // "left top right bottom" in mm
std::optional<QMarginsF> toMargins(const QString& text);
// The font new text objects and styles start with (Arial 10 pt, as the designer's default).
QFont defaultFont();
} // namespace text_form

} // namespace sestava

Q_DECLARE_METATYPE(sestava::Frame)
