/*
 * Holds a shape's settings as Qt properties over public members and hands out the filler that
 * prints them; a new value set through a property emits changed, writing the member directly does
 * not.
 */
#pragma once
// A geometric shape filling the object's box.

#include "model/report_object.h"
#include "objects/line_object.h"

#include <QColor>

namespace sestava {

class ShapeObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "shape")
public:
    enum class Shape { Rectangle, RoundedRectangle, Ellipse, Triangle, Diamond };
    Q_ENUM(Shape)

    Q_PROPERTY(Shape shape MEMBER shape NOTIFY changed)
    Q_PROPERTY(QColor fill MEMBER fill NOTIFY changed)
    Q_PROPERTY(double lineWidth MEMBER lineWidth NOTIFY changed)
    Q_PROPERTY(sestava::LineObject::Style lineStyle MEMBER lineStyle NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER color NOTIFY changed)
    Q_PROPERTY(double cornerRadius MEMBER cornerRadius NOTIFY changed)

    explicit ShapeObject(QObject* parent = nullptr);

    Shape shape = Shape::Rectangle;
    // Invalid by default, which prints as no fill.
    QColor fill;
    double lineWidth = 0.26;
    LineObject::Style lineStyle = LineObject::Style::Solid;
    QColor color = Qt::black;
    // Used only when shape is RoundedRectangle; other shapes print with 0.0.
    double cornerRadius = 2.0;

    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

} // namespace sestava
