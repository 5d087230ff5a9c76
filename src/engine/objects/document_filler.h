#pragma once
// Prints an embedded document as its preview picture, fitted into the box
// with its proportions kept.

#include "fill/object_filler.h"

#include <optional>

namespace sestava {

class DocumentObject;

class DocumentFiller : public ObjectFiller {
public:
    DocumentFiller(const DocumentObject& object, FillCompiler& compiler);

    void fill(FillContext& context, ObjectOutput& out) override;

private:
    void compile(FillCompiler& compiler);
    void fault(FillCompiler& compiler, const QString& message) const;

    const DocumentObject& m_document;
    std::optional<page::ImageId> m_picture;
};

} // namespace sestava
