// A saved prepared report from outside: loaded, and its first pages painted
// into an image as the preview would.

#include "fuzz_support.h"

#include "page/prepared_report_file.h"
#include "render/page_painter.h"

#include <algorithm>

using namespace sestava;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startApplication(argc, argv, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::writeScratchFile(QStringLiteral("vstup.pripravena"), fuzz::bytesOf(data, size));
    QString error;
    const std::unique_ptr<page::PreparedReport> report = page::loadPreparedReport(path, &error);
    if (!report)
        return 0;
    const int pages = std::min(report->pages().count(), 4);
    for (int i = 0; i < pages; ++i)
        if (const auto page = report->pages().page(i))
            render::renderPageImage(*page, *report, 12.0);
    return 0;
}
