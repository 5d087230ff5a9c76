#pragma once
// The export components of the picture formats. They have no settings of
// their own: resolution, colours and the like are the format's options, as
// the user last chose them.

#include "rep/rep_export_filter.h"

namespace sestava::rep {

class TrepTIFFExport : public TrepExportFilter {
    Q_OBJECT
public:
    explicit TrepTIFFExport(QObject* owner);
};

class TrepJPEGExport : public TrepExportFilter {
    Q_OBJECT
public:
    explicit TrepJPEGExport(QObject* owner);
};

class TrepBMPExport : public TrepExportFilter {
    Q_OBJECT
public:
    explicit TrepBMPExport(QObject* owner);
};

class TrepGIFExport : public TrepExportFilter {
    Q_OBJECT
public:
    explicit TrepGIFExport(QObject* owner);
};

} // namespace sestava::rep
