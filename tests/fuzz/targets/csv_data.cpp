// CSV from outside, decoded as a data set file is and read into rows. The
// first byte picks the separator and whether there is a header row.

#include "fuzz_support.h"

#include "data/csv_reader.h"
#include "data/text_decoding.h"

using namespace sestava;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startApplication(argc, argv, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char16_t separators[] = {u';', u',', u'\t', u'|'};
    data::CsvFormat format;
    format.separator = QChar(separators[data[0] & 3]);
    format.header = (data[0] & 4) == 0;
    const QString encoding = (data[0] & 8) ? QStringLiteral("windows-1250") : QStringLiteral("UTF-8");
    QString text;
    QString error;
    if (!data::decodeText(fuzz::bytesOf(data + 1, size - 1), encoding, text, error))
        return 0;
    data::CompactTable table;
    data::readCsv(text, format, table, error);
    return 0;
}
