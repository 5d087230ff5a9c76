/*
 * Stores pages by index behind one mutex, either as shared pointers in a vector or encoded in a
 * temporary file with a small window of decoded pages. append() and replace() encode before they
 * take the lock, then write the bytes, note their place and put the page in the window. page()
 * looks in the window first; otherwise it reads the bytes under the lock, decodes them outside it
 * and caches the result if no replace() or clear() came between. Signals are emitted after the
 * lock is released, so a directly connected slot may call back into the store.
 */
#include "page/page_store.h"

#include "output/write_error.h"
#include "page/page_codec.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace sestava::page {

using PagePtr = std::shared_ptr<const PreparedPage>;

// Everything but `mode` and `windowPages`, which stay as constructed, is guarded by `mutex`. The
// helper methods do not lock: the caller must already hold it.
struct PageStore::Impl {
    struct Slot {
        qint64 offset = 0;
        qint64 size = 0;
    };

    Mode mode;
    int windowPages;
    mutable std::mutex mutex;
    bool finished = false;
    int count = 0;
    // Once set it stays until clear(), and writePage() writes nothing more, so the first failure
    // is the one reported.
    QString error;

    // Memory mode: every page.
    std::vector<PagePtr> pages;

    // File cache mode: where each page lies in the file, and the most
    // recently used decoded pages, oldest first.
    std::unique_ptr<QTemporaryFile> file;
    qint64 fileEnd = 0;
    std::vector<Slot> places;
    // Changes on clear() and replace(), so that a page decoded meanwhile is not cached.
    quint64 generation = 0;
    mutable std::vector<std::pair<int, PagePtr>> window;

    // A window of 0 or less becomes 1, so the newest page can be read even when its write failed.
    Impl(Mode m, int w) : mode(m), windowPages(std::max(1, w)) {}

    // Creates the file at the first write. A non-null `file` is an open one, since a failed
    // attempt resets it; readBytes() relies on this.
    bool openFile()
    {
        if (file)
            return true;
        // An empty temp path (TMPDIR names no folder) would put the file in "/".
        const QString dir = QDir::tempPath();
        file = std::make_unique<QTemporaryFile>(dir + QStringLiteral("/sestava-stranky-XXXXXX"));
        if (dir.isEmpty() || !file->open()) {
            error = QStringLiteral("Nelze vytvořit dočasný soubor pro stránky sestavy v %1 (%2). "
                                   "Zkontrolujte proměnnou TMPDIR a místo na disku, nebo vypněte ukládání "
                                   "stránek do souboru.")
                        .arg(dir.isEmpty() ? qEnvironmentVariable("TMPDIR") : QDir::toNativeSeparators(dir),
                             dir.isEmpty() ? QStringLiteral("složka neexistuje") : file->errorString());
            file.reset();
            return false;
        }
        return true;
    }

    // Writes the encoded page at the end of the file; a failed write leaves
    // the slot empty so that reading it gives nullptr.
    Slot writePage(const QByteArray& bytes)
    {
        if (!error.isEmpty() || !openFile())
            return {};
        // Flushed at once, so a full disk shows at the page that hit it.
        if (!file->seek(fileEnd) || file->write(bytes) != bytes.size() || !file->flush()) {
            // Qt reports a write cut short by a full disk as an unknown error:
            // the disk itself tells.
            const QString folder = QFileInfo(file->fileName()).absolutePath();
            if (file->error() == QFileDevice::ResourceError || QStorageInfo(folder).bytesAvailable() < bytes.size())
                error = QStringLiteral("Stránky sestavy se nevešly do dočasného souboru. %1 Pak sestavu připravte "
                                       "znovu; jinou složku zvolí proměnná TMPDIR.")
                            .arg(output::writeErrorText(ENOSPC, folder));
            else
                error = QStringLiteral("Zápis stránek sestavy do dočasného souboru %1 selhal (%2). "
                                       "Uvolněte místo na disku a sestavu připravte znovu.")
                            .arg(QDir::toNativeSeparators(file->fileName()), file->errorString());
            return {};
        }
        // fileEnd moves only after a complete write: at 1000, a page of 250 bytes gives the slot
        // {1000, 250} and a new end of 1250. Reads move the same file position, hence the seek
        // before each write.
        const Slot slot{fileEnd, bytes.size()};
        fileEnd += bytes.size();
        return slot;
    }

    // Puts the page at the newest end and drops the oldest one beyond windowPages. An entry with
    // the same index goes first, so a page is held once. With windowPages 2 and pages 4, 5 held,
    // remembering 6 leaves 5, 6.
    void remember(int index, PagePtr page) const
    {
        auto it = std::find_if(window.begin(), window.end(), [index](const auto& e) { return e.first == index; });
        if (it != window.end())
            window.erase(it);
        window.emplace_back(index, std::move(page));
        if (int(window.size()) > windowPages)
            window.erase(window.begin());
    }

    PagePtr fromWindow(int index) const
    {
        auto it = std::find_if(window.begin(), window.end(), [index](const auto& e) { return e.first == index; });
        if (it == window.end())
            return nullptr;
        // Copied before the erase, which invalidates `it`. A hit moves to the newest end unless it
        // is there already.
        PagePtr page = it->second;
        if (it + 1 != window.end()) {
            window.erase(it);
            window.emplace_back(index, page);
        }
        return page;
    }

    QByteArray readBytes(const Slot& slot) const
    {
        if (!file || slot.size <= 0 || !file->seek(slot.offset))
            return {};
        QByteArray bytes = file->read(slot.size);
        return bytes.size() == slot.size ? bytes : QByteArray{};
    }
};

PageStore::PageStore(Mode mode, int windowPages)
    : d(std::make_unique<Impl>(mode, windowPages))
{
}

PageStore::~PageStore() = default;

PageStore::Mode PageStore::mode() const
{
    return d->mode;
}

int PageStore::count() const
{
    const std::lock_guard lock(d->mutex);
    return d->count;
}

bool PageStore::finished() const
{
    const std::lock_guard lock(d->mutex);
    return d->finished;
}

QString PageStore::errorString() const
{
    const std::lock_guard lock(d->mutex);
    return d->error;
}

void PageStore::append(PreparedPage page)
{
    int index = 0;
    if (d->mode == Mode::Memory) {
        auto ptr = std::make_shared<const PreparedPage>(std::move(page));
        const std::lock_guard lock(d->mutex);
        d->pages.push_back(std::move(ptr));
        index = d->count++;
    } else {
        const QByteArray bytes = encodePage(page);
        auto ptr = std::make_shared<const PreparedPage>(std::move(page));
        const std::lock_guard lock(d->mutex);
        // A failed write stores its empty slot too, so that places[i] stays page i and the length
        // matches `count`.
        d->places.push_back(d->writePage(bytes));
        index = d->count++;
        d->remember(index, std::move(ptr));
    }
    emit pageAdded(index);
}

void PageStore::replace(int index, PreparedPage page)
{
    if (d->mode == Mode::Memory) {
        auto ptr = std::make_shared<const PreparedPage>(std::move(page));
        const std::lock_guard lock(d->mutex);
        if (index < 0 || index >= d->count)
            return;
        d->pages[std::size_t(index)] = std::move(ptr);
    } else {
        const QByteArray bytes = encodePage(page);
        auto ptr = std::make_shared<const PreparedPage>(std::move(page));
        const std::lock_guard lock(d->mutex);
        if (index < 0 || index >= d->count)
            return;
        // The new bytes go to the end of the file, as their length may differ; the old ones lie
        // there unused.
        d->places[std::size_t(index)] = d->writePage(bytes);
        ++d->generation;
        d->remember(index, std::move(ptr));
    }
    emit pageReplaced(index);
}

std::shared_ptr<const PreparedPage> PageStore::page(int index) const
{
    QByteArray bytes;
    quint64 generation = 0;
    {
        const std::lock_guard lock(d->mutex);
        if (index < 0 || index >= d->count)
            return nullptr;
        if (d->mode == Mode::Memory)
            return d->pages[std::size_t(index)];
        if (PagePtr cached = d->fromWindow(index))
            return cached;
        bytes = d->readBytes(d->places[std::size_t(index)]);
        generation = d->generation;
    }
    // Decode outside the lock so that the fill is not held up by a reader.
    auto decoded = std::make_shared<PreparedPage>();
    if (bytes.isEmpty() || !decodePage(bytes, *decoded))
        return nullptr;
    PagePtr ptr = std::move(decoded);
    const std::lock_guard lock(d->mutex);
    // After a replace() this may be the older page: the caller still gets it, but caching it would
    // hide the new one from later calls. append() leaves existing slots alone, so it does not
    // change the generation.
    if (generation == d->generation)
        d->remember(index, ptr);
    return ptr;
}

void PageStore::clear()
{
    {
        const std::lock_guard lock(d->mutex);
        d->pages.clear();
        d->places.clear();
        ++d->generation;
        d->window.clear();
        // Destroying the QTemporaryFile also removes it from the disk; the next write opens a new
        // one. Pages handed out earlier live on through their shared pointers.
        d->file.reset();
        d->fileEnd = 0;
        d->count = 0;
        d->error.clear();
        d->finished = false;
    }
    emit finishedChanged();
}

void PageStore::finish()
{
    {
        const std::lock_guard lock(d->mutex);
        if (d->finished)
            return;
        d->finished = true;
    }
    emit finishedChanged();
}

} // namespace sestava::page
