/*
 * Ties the PDF component to the registry's "pdf" format id.
 */
#include "rep/rep_pdf_export.h"

using namespace Qt::StringLiterals;

namespace sestava::rep {

TrepPDFExport::TrepPDFExport(QObject* owner) : TrepExportFilter(owner, u"pdf"_s) {}

} // namespace sestava::rep
