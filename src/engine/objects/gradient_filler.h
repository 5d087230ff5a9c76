#pragma once
// Prints a gradient object: the gradient over its box, then its frame.

#include "fill/object_filler.h"

namespace sestava {

class GradientObject;

class GradientFiller : public ObjectFiller {
public:
    explicit GradientFiller(const GradientObject& object);
    void fill(FillContext& context, ObjectOutput& out) override;

private:
    const GradientObject& m_gradient;
};

} // namespace sestava
