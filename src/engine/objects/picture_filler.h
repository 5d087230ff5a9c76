#pragma once
// Prints a picture object: a file (relative to the template's folder),
// embedded bytes, or an expression giving bytes or a file name, sized to
// the box by clipping, stretching or keeping its aspect.

#include "fill/object_filler.h"

#include <QSet>

#include <optional>

namespace sestava {

class PictureObject;

class PictureFiller : public ObjectFiller {
public:
    PictureFiller(const PictureObject& object, FillCompiler& compiler);

    void fill(FillContext& context, ObjectOutput& out) override;

private:
    void compile(FillCompiler& compiler);
    std::optional<page::ImageId> fromValue(const QVariant& value, FillCompiler& compiler);
    void reportMissing(const QString& source, const QString& reason, FaultKind kind, FillCompiler& compiler);
    // Where the picture goes in the box, and the clip when it overflows.
    void place(page::ImageId image, FillCompiler& compiler, ObjectOutput& out) const;

    const PictureObject& m_picture;
    script::ExprId m_expression = -1;
    std::optional<page::ImageId> m_fixed; // file or embedded picture, resolved once
    // Sources already reported, so a missing file is named once, not per row.
    QSet<QString> m_reported;
};

} // namespace sestava
