#pragma once
// Prints a line object: horizontal along the box's top, vertical along its
// left side, or a diagonal of the box.

#include "fill/object_filler.h"

namespace sestava {

class LineObject;

class LineFiller : public ObjectFiller {
public:
    explicit LineFiller(const LineObject& object);
    void fill(FillContext& context, ObjectOutput& out) override;

private:
    const LineObject& m_line;
};

} // namespace sestava
