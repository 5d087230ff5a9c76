// A template from outside filled from small fixed data (a SQLite file, a
// CSV and a JSON file next to it) and exported to PDF. The fill is cut off
// after a few pages through its own progress and cancel.

#include "fixed_data.h"
#include "fuzz_support.h"

#include "export/pdf/pdf_writer.h"
#include "fill/report_filler.h"
#include "io/report_loader.h"
#include "model/report.h"
#include "page/prepared_report.h"

#include <QBuffer>

#include <atomic>

using namespace sestava;

namespace {

constexpr int pageCap = 8;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startApplication(argc, argv, true);
    fuzz::makeFixedData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Report report;
    Diagnostics diagnostics;
    if (!io::loadReportFromData(report, fuzz::bytesOf(data, size), QStringLiteral("fuzz"), diagnostics))
        return 0;

    std::atomic<bool> cancel = false;
    FillOptions options;
    options.templateFolder = fuzz::scratchFolder();
    options.cancel = &cancel;
    options.progress = [&cancel](int pages) {
        if (pages >= pageCap)
            cancel = true;
    };
    page::PreparedReport out;
    fillReport(report, options, out, diagnostics);

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QString error;
    writePdf(out, pdf, PdfOptions{}, &error);
    return 0;
}
