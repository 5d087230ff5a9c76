// The page store in memory and with the file cache: pages read back equal,
// the decoded window stays bounded, readers run beside the fill, and a broken
// cache gives nullptr instead of a crash.

#include "page/page_codec.h"
#include "page/page_store.h"
#include "sample_pages.h"
#include "small_disk.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace sestava::page;

Q_DECLARE_METATYPE(PageStore::Mode)

namespace {

// Far more than the windows of the tests, so most reads have to go back to the stored pages.
constexpr int pageCount = 300;

// Points QDir::tempPath() (and so the cache file) at `dir` for its lifetime.
class TempPathOverride {
public:
    // The variable belongs to the whole process, so the object must be declared before the store
    // it redirects; it is then destroyed after that store.
    explicit TempPathOverride(const QString& dir) : m_old(qgetenv("TMPDIR")) { qputenv("TMPDIR", dir.toUtf8()); }
    ~TempPathOverride() { qputenv("TMPDIR", m_old); }

private:
    QByteArray m_old;
};

// The store's cache file, found through the open descriptors because Qt may
// create it without a name in the folder (O_TMPFILE).
QString cacheFile(const QString& dir)
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // System is needed to list links whose target no longer exists, which is how a nameless file
    // appears here.
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        // The slash keeps a folder such as /tmp/ab from matching /tmp/a. The descriptor's path is
        // returned, not the target, because it can be opened even when the file has no name.
        if (target.startsWith(dir + u'/'))
            return fds.filePath(fd);
    }
    return {};
}

} // namespace

// Page i is built from seed i in nearly every test, so any page can be checked by building it
// again rather than keeping 300 originals.
class TestPageStore : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<PageStore::Mode>("mode");
        QTest::newRow("memory") << PageStore::Mode::Memory;
        QTest::newRow("file cache") << PageStore::Mode::FileCache;
    }
    void roundTrip()
    {
        QFETCH(PageStore::Mode, mode);
        PageStore store(mode, 5);
        // The spy must be connected before the first append, or the count of signals would fall
        // short.
        QSignalSpy added(&store, &PageStore::pageAdded);
        for (int i = 0; i < pageCount; ++i)
            store.append(testing::samplePage(i));
        store.finish();
        QCOMPARE(store.count(), pageCount);
        QCOMPARE(added.count(), pageCount);
        QCOMPARE(added.last().first().toInt(), pageCount - 1);
        QVERIFY(store.finished());
        QVERIFY(store.errorString().isEmpty());

        for (int i = 0; i < pageCount; ++i) {
            const auto page = store.page(i);
            QVERIFY(page);
            QVERIFY2(*page == testing::samplePage(i), qPrintable(QString::number(i)));
        }
        QRandomGenerator random(7);
        for (int k = 0; k < 200; ++k) {
            const int i = int(random.bounded(pageCount));
            QVERIFY(*store.page(i) == testing::samplePage(i));
        }
        QVERIFY(!store.page(-1));
        QVERIFY(!store.page(pageCount));

        // Page 17 is read twice: at once, and again after ten other pages have pushed it out of
        // the window of 5. Page 18 then shows that the replacement left its neighbour alone.
        store.replace(17, testing::samplePage(1000));
        QVERIFY(*store.page(17) == testing::samplePage(1000));
        for (int i = 0; i < 10; ++i)
            store.page(100 + i); // push page 17 out of the window
        QVERIFY(*store.page(17) == testing::samplePage(1000));
        QVERIFY(*store.page(18) == testing::samplePage(18));

        store.clear();
        QCOMPARE(store.count(), 0);
        QVERIFY(!store.page(0));
        // Numbering starts again after clear(), so the page of seed 4 is now page 0.
        store.append(testing::samplePage(4));
        QVERIFY(*store.page(0) == testing::samplePage(4));
    }

    // A page in the window is shared; one pushed out is decoded afresh.
    void windowIsBounded()
    {
        PageStore store(PageStore::Mode::FileCache, 5);
        for (int i = 0; i < 20; ++i)
            store.append(testing::samplePage(i));
        // Holding this pointer keeps the page alive, so a freshly decoded page cannot land at the
        // same address and pass for the old one.
        const auto first = store.page(0);
        QCOMPARE(store.page(0).get(), first.get());
        for (int i = 1; i <= 4; ++i)
            store.page(i);
        QCOMPARE(store.page(0).get(), first.get()); // still among the 5 latest
        // Page 0 was used just before, so it takes five other pages, 5 to 9, to push it out.
        for (int i = 5; i <= 9; ++i)
            store.page(i);
        const auto again = store.page(0);
        QVERIFY(again.get() != first.get());
        QVERIFY(*again == *first);
    }

    void concurrentReader_data() { roundTrip_data(); }
    void concurrentReader()
    {
        QFETCH(PageStore::Mode, mode);
        PageStore store(mode, 5);
        // The reader only counts failures; the checks run on the test's own thread after join().
        std::atomic<bool> done{false};
        std::atomic<int> wrong{0}, read{0};
        std::thread reader([&] {
            QRandomGenerator random(11);
            while (!done.load()) {
                // The count is taken first and the index drawn below it. Pages are only added
                // during this test, so the index stays valid.
                const int n = store.count();
                if (n == 0)
                    continue;
                const int i = int(random.bounded(n));
                const auto page = store.page(i);
                if (!page || !(*page == testing::samplePage(i)))
                    ++wrong;
                // Counted for wrong pages too, otherwise a failure would leave the filling loop
                // waiting forever. That loop wants i / 30 reads, so 9 by page 299.
                ++read;
            }
        });
        for (int i = 0; i < pageCount; ++i) {
            store.append(testing::samplePage(i));
            // Let the reader in now and then, so that reads really interleave.
            while (read.load() < i / 30)
                std::this_thread::yield();
        }
        store.finish();
        // Must be set before join(), as the reader loops until it sees it.
        done = true;
        reader.join();
        QCOMPARE(wrong.load(), 0);
        QVERIFY(read.load() > 0);
    }

    void cacheCannotBeCreated()
    {
        TempPathOverride tmp(QStringLiteral("/nonexistent/sestava-test"));
        PageStore store(PageStore::Mode::FileCache, 2);
        for (int i = 0; i < 5; ++i)
            store.append(testing::samplePage(i));
        QCOMPARE(store.count(), 5);
        QVERIFY(store.errorString().contains(QStringLiteral("dočasný soubor")));
        // The window still holds the latest pages; older ones are lost.
        QVERIFY(!store.page(0));
        QVERIFY(store.page(4));
    }

    // A full disk is named as such, with the folder where space is missing.
    void fullDisk()
    {
        sestava::testing::SmallDisk disk(64);
        if (!disk.skipReason().isEmpty())
            QSKIP(qPrintable(disk.skipReason()));
        TempPathOverride tmp(disk.path());
        PageStore store(PageStore::Mode::FileCache, 2);
        // Stops at the first error; the limit of 5000 ends the loop if none is ever reported.
        for (int i = 0; i < 5000 && store.errorString().isEmpty(); ++i)
            store.append(testing::samplePage(i));
        const QString error = store.errorString();
        QVERIFY2(error.contains(QStringLiteral("není místo")), qPrintable(error));
        QVERIFY2(error.contains(disk.path()), qPrintable(error));
        // The system's reason must be a real one, not a fallback for an unknown error in either
        // language.
        QVERIFY2(!error.contains(QStringLiteral("Neznámá")) && !error.contains(QStringLiteral("Unknown")),
                 qPrintable(error));
    }

    void damagedCacheFile_data()
    {
        QTest::addColumn<QString>("damage");
        // Pages that must come back null. Page 19 is never listed: it was appended last and may
        // still be in the window.
        QTest::addColumn<QList<int>>("lost");
        QTest::newRow("cut in half") << QStringLiteral("truncate") << QList<int>{10, 18};
        QTest::newRow("page 3 overwritten") << QStringLiteral("overwrite") << QList<int>{3};
        QTest::newRow("emptied") << QStringLiteral("empty") << QList<int>{0, 5, 18};
    }
    void damagedCacheFile()
    {
        QFETCH(QString, damage);
        QFETCH(QList<int>, lost);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TempPathOverride tmp(dir.path());
        PageStore store(PageStore::Mode::FileCache, 1);
        for (int i = 0; i < 20; ++i)
            store.append(testing::samplePage(i));
        const QString path = cacheFile(dir.path());
        QVERIFY(!path.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 pageBytes = encodePage(testing::samplePage(0)).size();
        if (damage == u"truncate") {
            QVERIFY(file.resize(file.size() / 2));
        } else if (damage == u"overwrite") {
            // Page 3 starts after the encoded lengths of pages 0 to 2, which holds as long as the
            // cache stores pages back to back in append order. The damage thus begins at the
            // codec's version byte.
            qint64 offset = 0;
            for (int i = 0; i < 3; ++i)
                offset += encodePage(testing::samplePage(i)).size();
            QVERIFY(file.seek(offset));
            QVERIFY(file.write(QByteArray(int(pageBytes / 2), '\xff')) > 0);
        } else {
            QVERIFY(file.resize(0));
        }
        // QFile buffers writes, so closing it makes sure the damage has reached the file before
        // the store reads.
        file.close();
        for (int i : lost)
            QVERIFY2(!store.page(i), qPrintable(QString::number(i)));
        // Damage further on must not cost the pages before it; only the emptied file has lost page
        // 1 as well.
        if (damage != u"empty")
            QVERIFY(*store.page(1) == testing::samplePage(1));
    }
};

QTEST_GUILESS_MAIN(TestPageStore)
#include "tst_page_store.moc"
