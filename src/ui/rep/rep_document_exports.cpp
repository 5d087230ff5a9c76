#include "rep/rep_document_exports.h"

using namespace Qt::StringLiterals;

namespace sestava::rep {

TrepHTMLExport::TrepHTMLExport(QObject* owner) : TrepExportFilter(owner, u"html"_s) {}
TrepXLSExport::TrepXLSExport(QObject* owner) : TrepExportFilter(owner, u"xlsx"_s) {}
TrepXMLExport::TrepXMLExport(QObject* owner) : TrepExportFilter(owner, u"xml"_s) {}
TrepDOCXExport::TrepDOCXExport(QObject* owner) : TrepExportFilter(owner, u"docx"_s) {}
TrepSVGExport::TrepSVGExport(QObject* owner) : TrepExportFilter(owner, u"svg"_s) {}
TrepDotMatrixExport::TrepDotMatrixExport(QObject* owner) : TrepExportFilter(owner, u"txt"_s) {}

} // namespace sestava::rep
