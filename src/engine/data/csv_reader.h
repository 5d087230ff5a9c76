#pragma once
// CSV as RFC 4180 reads it: fields split by the separator, double quotes
// around a field that holds separators, quotes ("" inside) or line breaks,
// CRLF or LF line ends. Every row must have as many fields as the first.
// Fields are text; without a header row the fields are named Pole1, Pole2...

#include "data/compact_table.h"

#include <QString>

namespace sestava::data {

struct CsvFormat {
    QChar separator = u';';
    bool header = true;
};

// False with the reason and its place ("řádek 3, znak 7: ...") in `error`.
bool readCsv(const QString& text, const CsvFormat& format, CompactTable& table, QString& error);

} // namespace sestava::data
