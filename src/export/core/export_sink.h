#pragma once
// Where an export writes its files. Every file is opened through the sink and
// written aside (see output::OutputFile); only when the whole export succeeded
// does commit() put them all in place. Until then, and after any failure or
// cancel, nothing of the export is visible and old files stay whole. A folder
// the sink had to make for a file beside the main one goes again too.

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace sestava::exporting {

class ExportSink {
public:
    // `readFiles`: the template and the files its report reads; no export
    // file may replace one of them. `cancel` (may be null) ends waits.
    explicit ExportSink(QStringList readFiles = {}, const std::atomic<bool>* cancel = nullptr);
    ~ExportSink(); // drops what commit() did not put in place
    ExportSink(const ExportSink&) = delete;
    ExportSink& operator=(const ExportSink&) = delete;

    // Opens `path` for writing (buffered; the sink flushes it on commit).
    // With `makeFolders`, missing folders above it are made (pictures in a
    // folder beside the main file). nullptr with a Czech message naming the
    // file. The device stays the sink's.
    QIODevice* create(const QString& path, QString* error, bool makeFolders = false);
    // Opens `path` now (a wrong output should not cost a long fill); the
    // first create() of the same path hands this file out.
    bool reserve(const QString& path, QString* error);
    // Writes standard output instead of files: create() then returns one
    // device for the first file and refuses any further one.
    void useStandardOutput();

    // Puts every file in place. False with a Czech message; files already
    // put in place stay (each one is whole).
    bool commit(QString* error);

    // Why the last write to a file failed (Czech; a full disk named as such);
    // empty when none did.
    QString writeError() const;
    // True when the last create() failed because the file is one the report reads.
    bool refusedAsInput() const;
    // Paths created so far, in order.
    QStringList paths() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sestava::exporting
