/*
 * Builds the parts of a PDF that describe the document rather than its pages: the Info object, the
 * viewer preferences and the file identifier. writeInfo passes its strings through PdfFile and
 * writes an object of its own, while appendViewerPreferences only adds an entry to a dictionary
 * the caller has open. The date and identifier functions just compute bytes.
 */
#include "export/pdf/pdf_document_info.h"

#include "export/pdf/pdf_bytes.h"
#include "export/pdf/pdf_file.h"

#include <QCryptographicHash>
#include <QTimeZone>

namespace sestava::pdf {

QByteArray pdfDate(const QDateTime& time)
{
    const int offset = time.offsetFromUtc() / 60;
    // The sign is written separately, so both parts come from the absolute value: -210 minutes
    // gives 3 and 30, written as -03'30'.
    const int hours = std::abs(offset) / 60, minutes = std::abs(offset) % 60;
    return "D:" + time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + (offset < 0 ? '-' : '+')
        + QByteArray::number(hours).rightJustified(2, '0') + '\'' + QByteArray::number(minutes).rightJustified(2, '0')
        + '\'';
}

int writeInfo(PdfFile& file, const PdfOptions& options, const page::ReportInfo& report, const QDateTime& created)
{
    const QString title = options.title.isEmpty() ? report.title : options.title;
    PdfBytes info;
    info.raw("<<");
    const std::pair<const char*, const QString*> entries[] = {
        {"/Title", &title}, {"/Author", &options.author}, {"/Subject", &options.subject}, {"/Creator", &options.creator}};
    for (const auto& [key, value] : entries) {
        // An empty value drops the key as well.
        if (value->isEmpty())
            continue;
        info.raw(key);
        file.textString(info, *value);
    }
    info.raw("/Producer");
    file.textString(info, QStringLiteral("Sestava"));
    info.raw("/CreationDate");
    file.byteString(info, pdfDate(created));
    info.raw(">>");
    const int object = file.reserve();
    file.writeObject(object, info);
    return object;
}

void appendViewerPreferences(PdfBytes& catalog, const PdfOptions& options)
{
    // The space keeps the value from running into the key's name; a value that is itself a name,
    // as below, needs none.
    auto flag = [&catalog](const char* key, bool value) { catalog.raw(key).raw(value ? " true" : " false"); };
    catalog.raw("/ViewerPreferences<<");
    flag("/HideToolbar", options.hideToolbar);
    flag("/HideMenubar", options.hideMenubar);
    flag("/HideWindowUI", options.hideWindowUI);
    flag("/FitWindow", options.fitWindow);
    flag("/CenterWindow", options.centerWindow);
    // Off: print at actual size, which labels and forms need.
    catalog.raw(options.printScaling ? "/PrintScaling/AppDefault" : "/PrintScaling/None");
    catalog.raw(">>");
}

QByteArray documentId(const QString& title, const QDateTime& created, std::uint64_t size, int pages)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(title.toUtf8());
    // Milliseconds are finer than the date in Info and tell apart files made within the same
    // second.
    hash.addData(QByteArray::number(created.toMSecsSinceEpoch()));
    hash.addData(QByteArray::number(qulonglong(size)));
    hash.addData(QByteArray::number(pages));
    return hash.result();
}

} // namespace sestava::pdf
