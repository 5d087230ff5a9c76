/*
 * Holds a line's direction, width, style and colour as plain properties, which its filler reads
 * again on every row. The style is handed on by number, so the order of the Style values must stay
 * that of page::LineStyle.
 */
#pragma once
// A straight line across the object's box.

#include "model/report_object.h"

#include <QColor>

namespace sestava {

class LineObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "line")
public:
    enum class Direction { Horizontal, Vertical, DiagonalDown, DiagonalUp };
    Q_ENUM(Direction)
    enum class Style { Solid, Dash, Dot, DashDot, DashDotDot, Double };
    Q_ENUM(Style)

    Q_PROPERTY(Direction direction MEMBER direction NOTIFY changed)
    Q_PROPERTY(double lineWidth MEMBER lineWidth NOTIFY changed) // mm
    Q_PROPERTY(Style lineStyle MEMBER lineStyle NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER color NOTIFY changed)

    explicit LineObject(QObject* parent = nullptr);

    // Horizontal ignores the object's height and Vertical its width; the diagonals use both.
    Direction direction = Direction::Horizontal;
    double lineWidth = 0.26;
    Style lineStyle = Style::Solid;
    QColor color = Qt::black;

    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

} // namespace sestava
