#pragma once
// Prints a check box: its frame, and the mark when the checked expression
// gives a true value. A value that is neither true nor false is reported
// once and prints unchecked.

#include "fill/object_filler.h"

#include <QSet>

#include <optional>

namespace sestava {

class CheckBoxObject;

class CheckBoxFiller : public ObjectFiller {
public:
    CheckBoxFiller(const CheckBoxObject& object, FillCompiler& compiler);
    void fill(FillContext& context, ObjectOutput& out) override;

    // The value's truth, or nothing when it is neither.
    static std::optional<bool> truth(const QVariant& value);

private:
    void compile(FillCompiler& compiler);
    void addMark(const QRectF& square, FillCompiler& compiler, ObjectOutput& out) const;

    const CheckBoxObject& m_box;
    script::ExprId m_checked = -1;
    QSet<QString> m_reported;
};

} // namespace sestava
