#pragma once
// The document-level dictionaries: Info, the viewer preferences and the file ID.

#include "export/pdf/pdf_options.h"
#include "page/prepared_report.h"

#include <QByteArray>
#include <QDateTime>

namespace sestava::pdf {

class PdfBytes;
class PdfFile;

// "D:20240305143000+01'00'"
QByteArray pdfDate(const QDateTime& time);

// Writes the Info dictionary and returns its object.
int writeInfo(PdfFile& file, const PdfOptions& options, const page::ReportInfo& report, const QDateTime& created);

// "/ViewerPreferences<<...>>" with the six settings as given.
void appendViewerPreferences(PdfBytes& catalog, const PdfOptions& options);

// 16 bytes that differ between files (title, time, size and pages mixed).
QByteArray documentId(const QString& title, const QDateTime& created, std::uint64_t size, int pages);

} // namespace sestava::pdf
