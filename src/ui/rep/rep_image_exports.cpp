/*
 * Ties each picture component to its format id in the registry; the shared base does all the rest
 * through that id.
 */
#include "rep/rep_image_exports.h"

using namespace Qt::StringLiterals;

namespace sestava::rep {

TrepTIFFExport::TrepTIFFExport(QObject* owner) : TrepExportFilter(owner, u"tiff"_s) {}
TrepJPEGExport::TrepJPEGExport(QObject* owner) : TrepExportFilter(owner, u"jpeg"_s) {}
TrepBMPExport::TrepBMPExport(QObject* owner) : TrepExportFilter(owner, u"bmp"_s) {}
TrepGIFExport::TrepGIFExport(QObject* owner) : TrepExportFilter(owner, u"gif"_s) {}

} // namespace sestava::rep
