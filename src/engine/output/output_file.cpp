/*
 * Writes a report so that an existing regular file is replaced in one step at the end. open()
 * resolves symlinks, refuses the report's own inputs and directories, and then picks a way by file
 * type: a temporary file in the target's folder, or the FIFO or device itself. Data passes through
 * device(), which remembers the errno of a failed write, and commit() checks that error, syncs,
 * copies the permissions, names the temporary file and renames it over the target. An output
 * destroyed without a commit has its temporary file removed.
 */
#include "output/output_file.h"

#include "output/write_error.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sestava::output {

using namespace Qt::StringLiterals;

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Follows symlinks (a dangling one too) to the file that is to be written.
QString resolvedTarget(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    // Links are followed one at a time, since canonicalFilePath() gives an empty string for a
    // dangling link. The limit of 40 ends a loop of links.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return info.exists() ? info.canonicalFilePath() : current;
        current = info.symLinkTarget();
    }
    return current; // a loop: open() reports it
}

// Device and inode together identify a file, so a hard link or another spelling of the path still
// matches.
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes straight to a file descriptor and keeps errno of a failure.
class DescriptorDevice : public QIODevice {
public:
    int fd = -1;
    int error = 0;
    QString path; // for the message

protected:
    // The device is for writing alone, so a read reports an error.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        qint64 done = 0;
        // One write() may take just part of the data. If 3000 of 8192 bytes go out, the next round
        // starts at offset 3000 with 5192 left; a call interrupted by a signal is repeated.
        while (done < size) {
            const ssize_t n = ::write(fd, data + done, std::size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error = n < 0 ? errno : ENOSPC; // a regular file that takes nothing more is full
                setErrorString(writeErrorText(error, path));
                return -1;
            }
            done += n;
        }
        return done;
    }
};

} // namespace

struct OutputFile::Impl {
    QString path;      // as given, for messages
    QString target;    // the file written, symlinks followed
    QString namedTemp; // the temporary file's name when it has one
    DescriptorDevice device;
    bool regular = false;
    bool refused = false;
    bool committed = false;
    int error = 0; // errno of the last failure

    // Returns false in every case, so that a caller can record the error, fill in the message and
    // return in one statement.
    bool fail(int errorNumber, QString* message)
    {
        error = errorNumber;
        *message = writeErrorText(errorNumber, path == target ? path : target);
        return false;
    }

    bool openTemporary(const QString& folder, QString* message)
    {
#ifdef O_TMPFILE
        // The file has no name yet, so the system discards it if the process dies. The umask still
        // narrows the 0666.
        device.fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (device.fd >= 0)
            return true;
        // These three codes can mean that the kernel or the file system lacks O_TMPFILE, so the
        // named way below is tried. Others, such as a missing folder, are real failures.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(errno, message);
#endif
        // No unnamed files here: a hidden name beside the target.
        for (int attempt = 0; attempt < 100; ++attempt) {
            namedTemp = folder + u"/."_s + QFileInfo(target).fileName() + u'.'
                + QString::number(QRandomGenerator::global()->generate(), 36);
            // O_EXCL makes the open fail if the name is taken, so a foreign file is not
            // overwritten; another random name is then tried.
            device.fd = ::open(QFile::encodeName(namedTemp).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC,
                               0666);
            if (device.fd >= 0)
                return true;
            if (errno != EEXIST)
                break;
        }
        // errno is saved first, because clearing the string may change it.
        const int e = errno;
        namedTemp.clear();
        return fail(e, message);
    }

    // Gives the unnamed temporary file a hidden name, to rename it over the target.
    bool nameTemporary(QString* message)
    {
        // openTemporary already had to use a name, so there is nothing to link.
        if (!namedTemp.isEmpty())
            return true;
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(device.fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = QFileInfo(target).absolutePath() + u"/."_s + QFileInfo(target).fileName() + u'.'
                + QString::number(QRandomGenerator::global()->generate(), 36);
            const QByteArray encoded = QFile::encodeName(name);
            // The entry in /proc is a symlink to the open file. AT_SYMLINK_FOLLOW links the file
            // itself rather than that entry.
            int rc = ::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, encoded.constData(), AT_SYMLINK_FOLLOW);
            if (rc != 0 && errno == ENOENT) // no /proc
                rc = ::linkat(device.fd, "", AT_FDCWD, encoded.constData(), AT_EMPTY_PATH);
            if (rc == 0) {
                namedTemp = name;
                return true;
            }
            if (errno != EEXIST)
                break;
        }
        return fail(errno, message);
    }

    // Closing the QIODevice does not close the descriptor, so that is done separately. Both fields
    // are reset, which makes a second call harmless, as when the destructor runs after a failed
    // commit.
    void drop()
    {
        if (device.isOpen())
            device.close();
        if (device.fd >= 0)
            ::close(device.fd);
        device.fd = -1;
        if (!namedTemp.isEmpty())
            ::unlink(QFile::encodeName(namedTemp).constData());
        namedTemp.clear();
    }
};

OutputFile::OutputFile(QString path) : d(std::make_unique<Impl>())
{
    d->path = std::move(path);
}

OutputFile::~OutputFile()
{
    if (!d->committed)
        d->drop();
}

bool OutputFile::open(const QStringList& readFiles, QString* error, const std::atomic<bool>* cancel)
{
    d->target = resolvedTarget(d->path);
    const QByteArray encoded = QFile::encodeName(d->target);
    struct stat existing {};
    const bool exists = ::stat(encoded.constData(), &existing) == 0;
    // A loop of symlinks is reported here, as stat() cannot reach a file behind it.
    if (!exists && errno == ELOOP)
        return d->fail(ELOOP, error);
    if (exists) {
        // A missing output cannot be one of the inputs, so the comparison runs only for an
        // existing one. An input that stat() cannot find is passed over.
        for (const QString& file : readFiles) {
            struct stat input {};
            if (::stat(QFile::encodeName(file).constData(), &input) == 0 && sameFile(existing, input)) {
                d->refused = true;
                *error = QStringLiteral("Výstup „%1“ je soubor, ze kterého sestava čte („%2“); zvolte jiný soubor.")
                             .arg(shown(d->path), shown(file));
                return false;
            }
        }
        if (S_ISDIR(existing.st_mode)) {
            *error = QStringLiteral("„%1“ je složka; zadejte název souboru.").arg(shown(d->path));
            return false;
        }
    }
    d->device.path = d->target;
    d->regular = !exists || S_ISREG(existing.st_mode);
    if (d->regular) {
        if (!d->openTemporary(QFileInfo(d->target).absolutePath(), error)) {
            *error += QStringLiteral(" Zkontrolujte, že složka existuje a lze do ní zapisovat.");
            return false;
        }
    } else if (S_ISFIFO(existing.st_mode)) {
        // Without a reader the open fails at once (ENXIO): wait for one, so
        // that an interrupt can still end the wait.
        while ((d->device.fd = ::open(encoded.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
            // ENXIO means that no reader has opened the FIFO yet. The loop tries again every 50 ms
            // and looks at the cancel flag between tries; O_NONBLOCK is removed once the open
            // succeeds, so that later writes wait for the reader.
            if (errno != ENXIO && errno != EINTR)
                return d->fail(errno, error);
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                *error = QStringLiteral("Nikdo nečetl z roury „%1“; čekání bylo přerušeno.").arg(shown(d->path));
                return false;
            }
            ::usleep(50 * 1000);
        }
        ::fcntl(d->device.fd, F_SETFL, ::fcntl(d->device.fd, F_GETFL) & ~O_NONBLOCK);
    } else {
        // A device is written as it is.
        do {
            // O_NOCTTY keeps a terminal opened as output from becoming the controlling terminal of
            // the process.
            d->device.fd = ::open(encoded.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        } while (d->device.fd < 0 && errno == EINTR);
        if (d->device.fd < 0)
            return d->fail(errno, error);
    }
    // The descriptor is open already; this just puts the QIODevice into write mode.
    d->device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

bool OutputFile::refusedAsInput() const
{
    return d->refused;
}

QIODevice& OutputFile::device()
{
    return d->device;
}

QString OutputFile::writerFileName() const
{
    // An unnamed temporary file can be reached by name only through its descriptor in /proc, so
    // the name is valid while the descriptor stays open.
    if (!d->namedTemp.isEmpty())
        return d->namedTemp;
    if (d->regular)
        return u"/proc/self/fd/"_s + QString::number(d->device.fd);
    return d->target;
}

bool OutputFile::isRegularFile() const
{
    return d->regular;
}

QString OutputFile::writeError() const
{
    const int e = d->device.error ? d->device.error : d->error;
    return e ? writeErrorText(e, d->target) : QString();
}

bool OutputFile::commit(QString* error)
{
    // Without an open descriptor there is nothing to commit: open() was not called or failed, or
    // an earlier commit() has already closed it.
    if (d->device.fd < 0)
        return d->fail(EBADF, error);
    // A write that failed earlier forbids the replacement, even if the writer ignored the error;
    // the old file stays.
    if (d->device.error) {
        d->error = d->device.error;
        *error = writeErrorText(d->error, d->target);
        d->drop();
        return false;
    }
    if (!d->regular) {
        d->device.close();
        const int rc = ::close(d->device.fd);
        d->device.fd = -1;
        d->committed = true;
        // On Linux the descriptor is released even when close() reports EINTR, so that counts as
        // success and close() is not repeated.
        return rc == 0 || errno == EINTR || d->fail(errno, error);
    }
    // A full disk may show only when the data reaches it.
    if (::fsync(d->device.fd) != 0) {
        // The message is made before drop(), whose own system calls could change errno.
        d->fail(errno, error);
        d->drop();
        return false;
    }
    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(QFile::encodeName(d->target).constData(), &old) == 0)
        ::fchmod(d->device.fd, old.st_mode & 07777);
    if (!d->nameTemporary(error)) {
        d->drop();
        return false;
    }
    // The temporary file lies in the target's folder, hence on the same file system, where
    // rename() swaps the files atomically: other programs see the old file or the complete new
    // one.
    if (::rename(QFile::encodeName(d->namedTemp).constData(), QFile::encodeName(d->target).constData()) != 0) {
        d->fail(errno, error);
        d->drop();
        return false;
    }
    d->namedTemp.clear();
    d->device.close();
    ::close(d->device.fd);
    d->device.fd = -1;
    d->committed = true;
    return true;
}

} // namespace sestava::output
