#pragma once
// Where a finished report is written. A regular file is written beside its
// place, unnamed where the system allows it (O_TMPFILE), and put in place
// only when every byte landed: an error, an interrupt or a kill leaves the
// old file whole and nothing else behind. A symlink is followed and the link
// stays. A device or a FIFO is written straight into, never replaced. An
// output that is the template or a file the report reads is refused.

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace sestava::output {

class OutputFile {
public:
    explicit OutputFile(QString path);
    ~OutputFile(); // drops what commit() did not put in place
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens the output. `readFiles` (the template, the report's data files
    // and pictures) must not be overwritten. A FIFO is opened when its reader
    // comes; `cancel` (may be null) ends that wait. False with a Czech message.
    bool open(const QStringList& readFiles, QString* error, const std::atomic<bool>* cancel = nullptr);
    // True when open() failed because the output is one of the read files.
    bool refusedAsInput() const;

    // Unbuffered: every write goes to the system and is checked.
    QIODevice& device();
    // A name under which another writer (QPrinter opens its file by name)
    // writes into the same place.
    QString writerFileName() const;
    // True for a regular file (written aside, then put in place); false for
    // a device or a FIFO.
    bool isRegularFile() const;

    // Puts the file in place after a last check. False with a Czech message
    // (a full disk named as such).
    bool commit(QString* error);
    // Why the last write failed (Czech); empty when none did.
    QString writeError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sestava::output
