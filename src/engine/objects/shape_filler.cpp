/*
 * Turns a shape object into a single page item that covers the object's box, taking the settings
 * afresh at each fill.
 */
#include "objects/shape_filler.h"

#include "objects/frame_output.h"
#include "objects/shape_object.h"

namespace sestava {

namespace {

page::ShapeKind toKind(ShapeObject::Shape shape)
{
    switch (shape) {
    case ShapeObject::Shape::Rectangle: return page::ShapeKind::Rectangle;
    case ShapeObject::Shape::RoundedRectangle: return page::ShapeKind::RoundedRectangle;
    case ShapeObject::Shape::Ellipse: return page::ShapeKind::Ellipse;
    case ShapeObject::Shape::Triangle: return page::ShapeKind::Triangle;
    case ShapeObject::Shape::Diamond: return page::ShapeKind::Diamond;
    }
    // Reached only if shape holds a value outside the enum, which then prints as a rectangle.
    return page::ShapeKind::Rectangle;
}

} // namespace

ShapeFiller::ShapeFiller(const ShapeObject& object)
    : ObjectFiller(object)
    , m_shape(object)
{
}

void ShapeFiller::fill(FillContext&, ObjectOutput& out)
{
    // Plain values, read on every row (a script handler may change them).
    page::ShapeItem item;
    item.box = m_shape.geometry();
    item.object = m_shape.name();
    item.shape = toKind(m_shape.shape);
    // An invalid colour means no fill. It is mapped to 0, fully transparent, because rgba() of an
    // invalid QColor gives opaque black.
    item.fill = m_shape.fill.isValid() ? m_shape.fill.rgba() : 0;
    item.stroke.color = m_shape.color.rgba();
    item.stroke.width = m_shape.lineWidth;
    item.stroke.style = toLineStyle(int(m_shape.lineStyle));
    // An ellipse whose cornerRadius is 2.0 still gets 0.0 here.
    item.cornerRadius = item.shape == page::ShapeKind::RoundedRectangle ? m_shape.cornerRadius : 0.0;
    out.box = item.box;
    out.items.emplace_back(std::move(item));
}

} // namespace sestava
