// A template from outside: read, checked and written; what was read and
// written must read again without errors and write the same bytes.

#include "fuzz_support.h"

#include "io/report_loader.h"
#include "io/report_writer.h"
#include "io/validator.h"
#include "model/report.h"

using namespace sestava;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startApplication(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Report report;
    Diagnostics read;
    const bool loaded = io::loadReportFromData(report, fuzz::bytesOf(data, size), QStringLiteral("fuzz"), read);
    Diagnostics checked;
    io::validateReport(report, checked);
    const QByteArray written = io::serializeReport(report);
    if (!loaded)
        return 0;

    Report again;
    Diagnostics reread;
    if (!io::loadReportFromData(again, written, QStringLiteral("written"), reread))
        fuzz::fail("a template read without errors, once written, does not read again",
             reread.toString() + QStringLiteral("\n") + QString::fromUtf8(written));
    if (io::serializeReport(again) != written)
        fuzz::fail("read -> write -> read -> write changes the bytes", QString::fromUtf8(written));
    return 0;
}
