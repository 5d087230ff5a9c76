// Where `sestava export` writes: a device or a FIFO is written into, never
// replaced; a symlink is followed and stays; no output lands on the template
// or on a file the report reads; a full disk is exit 5 and says so.

#include "cli_process.h"
#include "small_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(SESTAVA_TEST_DATA) + u"/output/"_s + name;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isCharDevice(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

QStringList allEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestCliOutput : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The fixture report (a CSV and a picture beside it) copied into a fresh folder.
    QString copyFixture(const QString& folder)
    {
        for (const QString& name : {u"cte_soubory.sestava"_s, u"polozky.csv"_s, u"logo.png"_s})
            if (!QFile::copy(fixture(name), folder + u'/' + name))
                return {};
        return folder + u"/cte_soubory.sestava"_s;
    }

private slots:
    void devices_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("printing");
        QTest::addColumn<int>("exitCode");
        for (const bool printing : {false, true}) {
            const char* how = printing ? "print" : "export";
            QTest::addRow("%s /dev/null", how) << u"/dev/null"_s << printing << 0;
            QTest::addRow("%s /dev/full", how) << u"/dev/full"_s << printing << 5;
        }
    }
    void devices()
    {
        QFETCH(QString, device);
        QFETCH(bool, printing);
        QFETCH(int, exitCode);
        QTemporaryDir folder;
        const QString report = copyFixture(folder.path());
        QVERIFY(!report.isEmpty());
        // A printer takes a PDF file by its suffix: a link named .pdf leads to the device.
        QTemporaryDir links;
        const QString pdfLink = links.filePath(u"zarizeni.pdf"_s);
        QVERIFY(QFile::link(device, pdfLink));
        const CliResult r = runSestava(printing ? QStringList{u"print"_s, report, u"--printer"_s, pdfLink}
                                                : QStringList{u"export"_s, report, u"-o"_s, device});
        // A fault here would leave the machine without the device (root may replace it).
        const bool replaced = !isCharDevice(device);
        if (replaced) {
            ::unlink(QFile::encodeName(device).constData());
            ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666,
                    makedev(1, device == u"/dev/null" ? 3 : 7));
        }
        QVERIFY2(!replaced, "the device was replaced by a file");
        QCOMPARE(r.exitCode, exitCode);
        if (exitCode == 5) {
            QVERIFY2(r.err.contains(u"není místo"_s) && r.err.contains(device), qPrintable(r.err));
        }
        // Nothing left beside the device either.
        QCOMPARE(allEntries(folder.path()), QStringList({u"cte_soubory.sestava"_s, u"logo.png"_s, u"polozky.csv"_s}));
        QCOMPARE(allEntries(links.path()), QStringList{u"zarizeni.pdf"_s});
    }

    void fifo()
    {
        QTemporaryDir folder;
        const QString report = copyFixture(folder.path());
        const QString fifo = folder.filePath(u"roura.pdf"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The reader is a process of its own, so that it can be stopped when no writer comes.
        QProcess reader;
        reader.start(u"cat"_s, {fifo});
        QVERIFY(reader.waitForStarted());
        const CliResult r = runSestava({u"export"_s, report, u"-o"_s, fifo});
        if (!reader.waitForFinished(5000))
            reader.kill();
        const QByteArray received = reader.readAllStandardOutput();
        QCOMPARE(r.exitCode, 0);
        QVERIFY(received.startsWith("%PDF-"));
        QVERIFY(received.trimmed().endsWith("%%EOF"));
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    }

    // Waiting for a FIFO's reader must not make the tool deaf to Ctrl+C or SIGTERM.
    void fifoWithoutReaderCanBeInterrupted()
    {
        QTemporaryDir folder;
        const QString report = copyFixture(folder.path());
        const QString fifo = folder.filePath(u"roura.pdf"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess p;
        p.start(sestavaProgram(), {u"export"_s, report, u"-o"_s, fifo});
        QVERIFY(p.waitForStarted());
        QVERIFY(waitUntilInterruptible(p.processId()));
        QTest::qWait(300); // into the wait for a reader
        QCOMPARE(p.state(), QProcess::Running);
        p.terminate();
        const bool ended = p.waitForFinished(5000);
        if (!ended)
            p.kill();
        QVERIFY2(ended, "the wait for a reader ignored SIGTERM");
        QCOMPARE(p.exitCode(), 130);
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    }

    // The link stays a link; the PDF goes where it points, even when that does not exist yet.
    void symlinkIsFollowed_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("existing target") << true;
        QTest::newRow("dangling link") << false;
    }
    void symlinkIsFollowed()
    {
        QFETCH(bool, targetExists);
        QTemporaryDir folder;
        const QString report = copyFixture(folder.path());
        QVERIFY(QDir(folder.path()).mkdir(u"jinde"_s));
        const QString target = folder.filePath(u"jinde/skutecny.pdf"_s);
        if (targetExists) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("stary") == 5);
        }
        const QString link = folder.filePath(u"odkaz.pdf"_s);
        QVERIFY(QFile::link(u"jinde/skutecny.pdf"_s, link));
        const CliResult r = runSestava({u"export"_s, report, u"-o"_s, link});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(contents(target).startsWith("%PDF-"));
        QCOMPARE(allEntries(folder.filePath(u"jinde"_s)), QStringList{u"skutecny.pdf"_s});
    }

    // Whatever path leads there, the template and the report's own files stay whole.
    void readFilesAreNeverOutputs_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("template") << u"cte_soubory.sestava"_s << u"cte_soubory.sestava"_s << QStringList();
        QTest::newRow("link to the template") << u"odkaz.pdf"_s << u"cte_soubory.sestava"_s << QStringList();
        QTest::newRow("hard link to the template")
            << u"tvrdy.pdf"_s << u"cte_soubory.sestava"_s << QStringList();
        QTest::newRow("CSV data") << u"polozky.csv"_s << u"polozky.csv"_s << QStringList();
        QTest::newRow("picture") << u"./logo.png"_s << u"logo.png"_s << QStringList();
        QTest::newRow("file named by -p") << u"hodnoty.txt"_s << u"hodnoty.txt"_s
                                          << QStringList{u"-p"_s, u"soubor=hodnoty.txt"_s};
    }
    void readFilesAreNeverOutputs()
    {
        QFETCH(QString, output);
        QFETCH(QString, kept);
        QFETCH(QStringList, extra);
        QTemporaryDir folder;
        const QString report = copyFixture(folder.path());
        QVERIFY(QFile::link(u"cte_soubory.sestava"_s, folder.filePath(u"odkaz.pdf"_s)));
        QCOMPARE(::link(QFile::encodeName(report).constData(), QFile::encodeName(folder.filePath(u"tvrdy.pdf"_s)).constData()), 0);
        {
            QFile values(folder.filePath(u"hodnoty.txt"_s));
            QVERIFY(values.open(QIODevice::WriteOnly) && values.write("hodnoty") == 7);
        }
        const QByteArray before = contents(folder.filePath(kept));
        const CliResult r =
            runSestava(QStringList{u"export"_s, u"cte_soubory.sestava"_s, u"-o"_s, output} + extra, folder.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(u"ze kterého sestava čte"_s), qPrintable(r.err));
        QCOMPARE(contents(folder.filePath(kept)), before);
    }

    // The page cache on a full disk: the fill stops there, and says where space is missing.
    void pageCacheOnFullDisk()
    {
        sestava::testing::SmallDisk disk(256);
        if (!disk.skipReason().isEmpty())
            QSKIP(qPrintable(disk.skipReason()));
        QTemporaryDir folder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TMPDIR"_s, disk.path());
        const CliResult r = runSestava({u"export"_s, QStringLiteral(SESTAVA_TEST_DATA) + u"/endless.sestava"_s,
                                        u"-o"_s, folder.filePath(u"nekonecna.pdf"_s)},
                                       {}, env);
        QCOMPARE(r.exitCode, 5);
        QVERIFY2(r.err.contains(u"není místo"_s) && r.err.contains(disk.path()), qPrintable(r.err));
        QVERIFY(allEntries(folder.path()).isEmpty());
    }

    // Qt's PDF printer drops what does not fit; the old file stays whole and nothing is left beside it.
    void printOnFullDisk()
    {
        sestava::testing::SmallDisk disk(256);
        if (!disk.skipReason().isEmpty())
            QSKIP(qPrintable(disk.skipReason()));
        const QString pdf = disk.filePath(u"stitky.pdf"_s);
        {
            QFile old(pdf);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("stary soubor") == 12);
        }
        const CliResult r = runSestava({u"print"_s, QStringLiteral(SESTAVA_SOURCE_DIR) + u"/examples/sestavy/stitky.sestava"_s,
                                        u"--printer"_s, pdf});
        QCOMPARE(r.exitCode, 5);
        QVERIFY2(r.err.contains(u"není místo"_s) && r.err.contains(disk.path()), qPrintable(r.err));
        QCOMPARE(contents(pdf), QByteArray("stary soubor"));
        QCOMPARE(allEntries(disk.path()), QStringList{u"stitky.pdf"_s});
    }

    // A kill gives no chance to clean up: the file being printed must have no name yet.
    void killedPrintLeavesNothing()
    {
        QTemporaryDir folder;
        QProcess p;
        p.setWorkingDirectory(folder.path());
        p.start(sestavaProgram(), {u"print"_s, QStringLiteral(SESTAVA_TEST_DATA) + u"/endless.sestava"_s,
                                   u"--printer"_s, u"nekonecna.pdf"_s});
        QVERIFY(p.waitForStarted());
        // Killed while the PDF is being written, not before it began.
        QVERIFY(waitForOpenFileIn(p.processId(), folder.path()));
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(allEntries(folder.path()), QStringList());
    }

    void printOntoTemplateIsRefused()
    {
        QTemporaryDir folder;
        const QString report = copyFixture(folder.path());
        QVERIFY(QFile::link(u"cte_soubory.sestava"_s, folder.filePath(u"odkaz.pdf"_s)));
        const QByteArray before = contents(report);
        const CliResult r = runSestava({u"print"_s, report, u"--printer"_s, folder.filePath(u"odkaz.pdf"_s)});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(u"ze kterého sestava čte"_s), qPrintable(r.err));
        QCOMPARE(contents(report), before);
    }
};

QTEST_GUILESS_MAIN(TestCliOutput)
#include "tst_cli_output.moc"
