#pragma once
// A subreport: a page of the template (one marked as a subreport page)
// printed inside this object, in its width, for the row it prints on. The
// page's bands run over their own data sets; a data set whose query
// parameters read the row around the object (":zakaznik" from
// "Zakaznici.id") thus shows that row's details. It is as tall as what its
// page printed, so it grows the band (with canGrow), and it is cut between
// pages after any of its bands but a header, its headers marked
// reprintOnNewPage printed again at the top of the rest.

#include "model/report_object.h"

namespace sestava {

class SubreportObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "subreport")
    // The name of the subreport page.
    Q_PROPERTY(QString page MEMBER page NOTIFY changed)
public:
    explicit SubreportObject(QObject* parent = nullptr);

    QString page;

    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

} // namespace sestava
