#pragma once
// Prints a subreport: has the fill lay its page out for the current row and
// places the result; cuts it between pages after one of the page's bands,
// with the data and group headers marked reprintOnNewPage printed again at
// the top of the rest.

#include "fill/object_filler.h"

namespace sestava {

class ReportPage;
class SubreportObject;

class SubreportFiller : public ObjectFiller {
public:
    SubreportFiller(const SubreportObject& object, FillCompiler& compiler);

    void fill(FillContext& context, ObjectOutput& out) override;
    void split(ObjectOutput& out, double at, ObjectOutput& rest) const override;

private:
    void compile(FillCompiler& compiler);
    // The cut of the strip at `position`, and the height of the headers it
    // prints again above the rest; nullptr and 0 where there is none.
    const SubreportStrip::Cut* cutAt(double position) const;
    double headersAt(double position) const;

    const SubreportObject& m_subreport;
    // nullptr when the setting is broken (the compile said why).
    const ReportPage* m_page = nullptr;
    SubreportStrip m_strip;
};

} // namespace sestava
