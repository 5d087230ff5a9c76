/*
 * Holds the open files of one export until they can be put in place together. create() opens an
 * output, wraps it in a buffer and hands out the buffer; commit() first flushes each buffer and
 * then finishes each file. The destructor is the other way out: without a completed commit() it
 * drops the files, then the folders made for them. Standard output uses the same buffer but has
 * nothing to put in place.
 */
#include "export/core/export_sink.h"

#include "output/output_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

namespace {

// Collects small writes into large ones: the output underneath checks every
// system write, and exporters write in small pieces.
class BufferedDevice : public QIODevice {
public:
    explicit BufferedDevice(QIODevice& target)
        : m_target(target)
    {
        open(QIODevice::WriteOnly);
    }

    bool flushAll()
    {
        if (m_failed)
            return false;
        // A short write counts as a failure, and the failure sticks: later writes return -1, so no
        // bytes are sent twice or after a gap.
        if (!m_buffer.isEmpty() && m_target.write(m_buffer) != m_buffer.size()) {
            m_failed = true;
            return false;
        }
        m_buffer.clear();
        return true;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failed)
            return -1;
        m_buffer.append(data, size);
        // Reaching 256 KiB sends the whole buffer on, so one large write goes through in a single
        // piece; the rest waits for commit().
        if (m_buffer.size() >= bufferSize && !flushAll())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype bufferSize = 256 * 1024;
    QIODevice& m_target;
    QByteArray m_buffer;
    bool m_failed = false;
};

// buffer refers to the device of file or stdoutFile, so it is declared after them and destroyed
// first. All three are held by pointer, which keeps the devices at their address when the vector
// of files grows.
struct OpenFile {
    QString path;
    std::unique_ptr<output::OutputFile> file; // null for standard output
    std::unique_ptr<QFile> stdoutFile;
    std::unique_ptr<BufferedDevice> buffer;
    bool reserved = false; // opened by reserve(), not yet handed out
};

} // namespace

struct ExportSink::Impl {
    QStringList readFiles;
    const std::atomic<bool>* cancel = nullptr;
    bool standardOutput = false;
    bool refused = false;
    std::vector<OpenFile> files;
    QStringList madeFolders; // made by create(), deepest last
    bool committed = false;

    // Makes the missing folders above `path`, remembering each.
    bool makeParents(const QString& path, QString* error)
    {
        // Walks up to the nearest existing folder: with only /a there, /a/b/c/x.png gives /a/b and
        // /a/b/c, made in that order because mkdir() makes one level. A root is its own parent,
        // which ends the walk when a drive is missing.
        QStringList missing;
        for (QString folder = QFileInfo(path).absolutePath(); !QFileInfo::exists(folder);) {
            missing.prepend(folder);
            const QString parent = QFileInfo(folder).absolutePath();
            if (parent == folder)
                break;
            folder = parent;
        }
        for (const QString& folder : missing) {
            if (!QDir().mkdir(folder)) {
                *error = u"Nelze vytvořit složku „%1“."_s.arg(QDir::toNativeSeparators(folder));
                return false;
            }
            // Noted at once, so that folders made before a later failure are removed too.
            madeFolders << folder;
        }
        return true;
    }
};

ExportSink::ExportSink(QStringList readFiles, const std::atomic<bool>* cancel)
    : d(std::make_unique<Impl>())
{
    d->readFiles = std::move(readFiles);
    d->cancel = cancel;
}

ExportSink::~ExportSink()
{
    if (d->committed)
        return;
    // Files go first and then folders from the deepest up, because rmdir() removes only an empty
    // folder.
    d->files.clear(); // each output drops its unfinished file
    for (auto it = d->madeFolders.crbegin(); it != d->madeFolders.crend(); ++it)
        QDir().rmdir(*it); // only if empty: never what someone else put there
}

void ExportSink::useStandardOutput()
{
    d->standardOutput = true;
}

QIODevice* ExportSink::create(const QString& path, QString* error, bool makeFolders)
{
    d->refused = false;
    OpenFile open;
    open.path = path;
    if (d->standardOutput) {
        if (!d->files.empty()) {
            *error = u"Na standardní výstup lze zapsat jen jeden soubor; tento formát a nastavení jich dělají "
                     "víc. Zadejte soubor volbou -o."_s;
            return nullptr;
        }
        open.stdoutFile = std::make_unique<QFile>();
        if (!open.stdoutFile->open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            *error = u"Nelze psát na standardní výstup."_s;
            return nullptr;
        }
        open.buffer = std::make_unique<BufferedDevice>(*open.stdoutFile);
    } else {
        // Paths are compared in absolute form, so a relative and an absolute spelling of one file
        // meet. A reserved file is handed out once; asking for it again is an error.
        for (OpenFile& other : d->files)
            if (QFileInfo(other.path).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
                if (other.reserved) {
                    other.reserved = false;
                    return other.buffer.get();
                }
                *error = u"Soubor „%1“ by se zapsal dvakrát."_s.arg(QDir::toNativeSeparators(path));
                return nullptr;
            }
        if (makeFolders && !d->makeParents(path, error))
            return nullptr;
        open.file = std::make_unique<output::OutputFile>(path);
        QString why;
        if (!open.file->open(d->readFiles, &why, d->cancel)) {
            d->refused = open.file->refusedAsInput();
            *error = u"Nelze vytvořit soubor „%1“: %2"_s.arg(QDir::toNativeSeparators(path), why);
            return nullptr;
        }
        open.buffer = std::make_unique<BufferedDevice>(open.file->device());
    }
    d->files.push_back(std::move(open));
    return d->files.back().buffer.get();
}

bool ExportSink::reserve(const QString& path, QString* error)
{
    if (!create(path, error))
        return false;
    d->files.back().reserved = true;
    return true;
}

bool ExportSink::commit(QString* error)
{
    // The buffers are all flushed before the first file is finished, so a full disk met here
    // leaves the old files as they were.
    for (OpenFile& open : d->files) {
        if (!open.buffer->flushAll()) {
            const QString why = writeError();
            *error = u"Nelze zapsat „%1“: %2"_s.arg(
                open.file ? QDir::toNativeSeparators(open.path) : u"standardní výstup"_s,
                why.isEmpty() ? u"zápis selhal."_s : why);
            return false;
        }
    }
    for (OpenFile& open : d->files) {
        QString why;
        if (open.file && !open.file->commit(&why)) {
            *error = u"Soubor „%1“ se nepodařilo dokončit: %2"_s.arg(QDir::toNativeSeparators(open.path), why);
            return false;
        }
    }
    d->committed = true;
    return true;
}

QString ExportSink::writeError() const
{
    // Standard output has no OutputFile and so no reason to give; commit() then falls back on its
    // general text.
    for (const OpenFile& open : d->files)
        if (open.file && !open.file->writeError().isEmpty())
            return open.file->writeError();
    return {};
}

bool ExportSink::refusedAsInput() const
{
    return d->refused;
}

QStringList ExportSink::paths() const
{
    QStringList paths;
    for (const OpenFile& open : d->files)
        paths << open.path;
    return paths;
}

} // namespace sestava::exporting
