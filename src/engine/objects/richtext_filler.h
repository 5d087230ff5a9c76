#pragma once
// Prints a rich text object: evaluates its [inserts] as plain text, reads
// the HTML subset and lays the paragraphs, lists and tables out in its box;
// the text grows and is cut between lines and table rows across pages.

#include "fill/object_filler.h"
#include "text/rich_text.h"

namespace sestava {

class RichTextObject;

class RichTextFiller : public ObjectFiller {
public:
    RichTextFiller(const RichTextObject& object, FillCompiler& compiler);

    void fill(FillContext& context, ObjectOutput& out) override;
    void split(ObjectOutput& out, double at, ObjectOutput& rest) const override;

private:
    void compile(FillCompiler& compiler);
    QString evaluate(FillContext& context) const;

    const RichTextObject& m_rich;
    script::CompiledText m_compiled;
    text::Span m_base;
    bool m_broken = false;
    text::RichDocument m_document; // reused row after row
};

} // namespace sestava
