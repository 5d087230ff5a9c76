#pragma once
// A zip archive built in memory through libzip, so that the finished archive
// can go to its file through the export sink instead of libzip writing the
// user's file by name.

#include <QByteArray>
#include <QString>

#include <deque>
#include <memory>

namespace sestava::exporting {

class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds a deflated entry (`stored`: kept as it is, for data that is
    // compressed already). False with a Czech message.
    bool add(const QString& name, QByteArray contents, QString* error, bool stored = false);
    // The whole archive; the writer takes no more entries. False with a Czech message.
    bool finish(QByteArray* archive, QString* error);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sestava::exporting
