#pragma once
// Prints a shape object filling its box.

#include "fill/object_filler.h"

namespace sestava {

class ShapeObject;

class ShapeFiller : public ObjectFiller {
public:
    explicit ShapeFiller(const ShapeObject& object);
    void fill(FillContext& context, ObjectOutput& out) override;

private:
    const ShapeObject& m_shape;
};

} // namespace sestava
