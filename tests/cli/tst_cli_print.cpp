// sestava print through the real tool: printing to a PDF file (pages,
// ranges, copies and their order, the template's print options as defaults),
// every failure with its exit code and no file touched, and jobs through a
// real CUPS queue with the report's name. QPrinter's PDF has no text layer,
// so sheets are told apart by their pictures against a reference print of
// the whole report.

#include "cli_process.h"

#include "cups/cups_server.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Blocks for up to a minute and gives whatever the program wrote to its standard output. A program
// that could not start gives an empty string, which the callers notice as a missing page count or
// missing pictures.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from pdfinfo's "Pages:" line; the label has six characters, so the number is
// what follows them. Without such a line the result is -1, which equals no expected count.
int pdfPages(const QString& pdf)
{
    for (const QString& line : toolOutput(u"pdfinfo"_s, {pdf}).split(u'\n'))
        if (line.startsWith(u"Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Every page of the PDF drawn at 36 dpi, in order.
QList<QImage> pageImages(const QString& pdf)
{
    QTemporaryDir work;
    // pdftoppm numbers its files list-1.png, list-2.png and so on, padded with zeros to equal
    // width when there are ten or more pages. Sorting by name therefore gives page order.
    toolOutput(u"pdftoppm"_s, {u"-r"_s, u"36"_s, u"-png"_s, pdf, work.filePath(u"list"_s)});
    QList<QImage> images;
    // Two QImages of different formats compare as unequal even when they look the same, so every
    // page is brought to one format. The pictures are loaded into memory here, before the work
    // folder is deleted on return.
    for (const QString& name : QDir(work.path()).entryList({u"list-*.png"_s}, QDir::Files, QDir::Name))
        images << QImage(work.filePath(name)).convertToFormat(QImage::Format_RGB32);
    return images;
}

QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// initTestCase() makes the database and prints the whole report once as the reference. The later
// cases print variants and compare each sheet with a reference page. Cases without a printer run
// in m_noPrinters; those with a real queue use m_cups and skip when it could not be started.
class CliPrintTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir; // the database and the template variants
    // The index is the page number less one: m_reference[1] is page 2.
    QList<QImage> m_reference; // pages 1..3 of the whole report, printed to PDF
    // No child may see this machine's printers: CUPS is asked at a socket
    // where nothing listens, unless a test starts its own server.
    QProcessEnvironment m_noPrinters = QProcessEnvironment::systemEnvironment();
    sestava::testing::CupsServer m_cups;
    // Empty means that the server runs and has the queue testpdf. Each test that needs the queue
    // has to check this first.
    QString m_cupsProblem; // why the CUPS cases are skipped

    // The fixture with extra attributes on its root (print options), written
    // into `folder`: the test's own beside the database, or another without it.
    QString writeTemplate(const QString& rootAttributes, const QString& folder,
                          const QString& fileName = u"strany.sestava"_s)
    {
        QString text = fileText(QStringLiteral(SESTAVA_TEST_DATA) + u"/print/strany.sestava"_s);
        // The attributes are put right behind the name, giving for example name="Tři strany"
        // printCopies="2". An empty string adds nothing but a space.
        text.replace(u"name=\"Tři strany\""_s, u"name=\"Tři strany\" "_s + rootAttributes);
        // The folder may not exist yet: failures() asks for one without a database, and it is
        // created here.
        QDir().mkpath(folder);
        const QString path = folder + u'/' + fileName;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
            qWarning() << "cannot write" << path;
        // f is closed when the function returns, so the text is on disk before the caller hands
        // the path to the tool.
        return path;
    }

    // Puts the command and the template ahead of the case's own arguments and runs the tool from
    // the test's folder. The environment has no default value, so each caller has to decide which
    // printers the child can see.
    CliResult print(const QString& templatePath, const QStringList& arguments,
                    const QProcessEnvironment& environment)
    {
        return runSestava(QStringList{u"print"_s, templatePath} + arguments, m_dir.path(), environment);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // This has to come before the first print below. The path lies in the test's own folder
        // and nothing creates a socket there.
        m_noPrinters.insert(u"CUPS_SERVER"_s, m_dir.filePath(u"zadny-server.sock"_s));
        {
            // The block ends the lives of the query and the database handle. removeDatabase() must
            // come after that, since Qt warns about a connection still in use, and the file is
            // closed before the tool opens it.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"strany"_s);
            db.setDatabaseName(m_dir.filePath(u"strany.sqlite"_s));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(u"CREATE TABLE strany (cislo INTEGER, nazev TEXT)"_s));
            QVERIFY(q.exec(u"INSERT INTO strany VALUES (1, 'První'), (2, 'Druhá'), (3, 'Třetí')"_s));
        }
        QSqlDatabase::removeDatabase(u"strany"_s);

        const QString pdf = m_dir.filePath(u"reference.pdf"_s);
        // The reference is printed with no extra attributes and no options beyond the output file,
        // so it has each page once and in order.
        const CliResult r = print(writeTemplate({}, m_dir.path()), {u"--printer"_s, pdf}, m_noPrinters);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(qpdfProblems(pdf), QString());
        // The cases index the reference from 0 to 2, so anything but three pages has to stop the
        // whole run here. The page size checked next is 100 × 72 / 25.4 = 283 and 60 × 72 / 25.4 =
        // 170 points.
        QCOMPARE(pdfPages(pdf), 3);
        // Each sheet on the template's paper, 100 × 60 mm.
        QVERIFY2(toolOutput(u"pdfinfo"_s, {pdf}).contains(u"Page size:       283 x 170 pts"_s),
                 qPrintable(toolOutput(u"pdfinfo"_s, {pdf})));
        m_reference = pageImages(pdf);
        QCOMPARE(m_reference.size(), 3);
        // If two pages looked alike, a sheet in the wrong place would still compare as equal, so
        // all three pairs must differ.
        QVERIFY(m_reference[0] != m_reference[1] && m_reference[1] != m_reference[2]
                && m_reference[0] != m_reference[2]);

        m_cupsProblem = sestava::testing::CupsServer::missingPrograms();
        // The queue is added only once the server has started. A failure of either step is kept as
        // the reason for skipping and does not fail this function, so the PDF cases still run on a
        // machine without CUPS.
        if (m_cupsProblem.isEmpty() && !(m_cups.start() && m_cups.addPdfQueue(u"testpdf"_s)))
            m_cupsProblem = m_cups.errorText() + u'\n' + m_cups.logTail();
    }

    void printsToPdf_data()
    {
        QTest::addColumn<QString>("rootAttributes");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<int>>("sheets"); // the reference page of each sheet

        QTest::newRow("whole report") << QString() << QStringList{} << QList<int>{0, 1, 2};
        QTest::newRow("range") << QString() << QStringList{u"--pages"_s, u"2-3"_s} << QList<int>{1, 2};
        // The list is not sorted: "3,1" prints page 3 first, which is {2, 0} in reference indexes.
        QTest::newRow("list in its own order") << QString() << QStringList{u"--pages"_s, u"3,1"_s}
                                                << QList<int>{2, 0};
        QTest::newRow("open range to the end") << QString() << QStringList{u"--pages"_s, u"2-"_s}
                                                << QList<int>{1, 2};
        // Collated copies repeat the whole report, 1 2 3 1 2 3. The next row has each page
        // repeated before the following one, 1 1 2 2 3 3.
        QTest::newRow("copies collated") << QString() << QStringList{u"--copies"_s, u"2"_s}
                                          << QList<int>{0, 1, 2, 0, 1, 2};
        QTest::newRow("copies not collated") << QString() << QStringList{u"--copies"_s, u"2"_s, u"--no-collate"_s}
                                              << QList<int>{0, 0, 1, 1, 2, 2};
        const QString templateOptions = u"printCopies=\"2\" printCollate=\"false\" printPageRange=\"2-3\""_s;
        // Pages 2 and 3, two copies each, not collated: 2 2 3 3, which is {1, 1, 2, 2} counted
        // from zero.
        QTest::newRow("template's options") << templateOptions << QStringList{} << QList<int>{1, 1, 2, 2};
        QTest::newRow("options win over the template")
            << templateOptions << QStringList{u"--copies"_s, u"1"_s, u"--pages"_s, u"1"_s} << QList<int>{0};
        // The options replace the template's values one by one. The copies stay at 2 from the
        // template, while the range and the collation come from the arguments: 1 2 1 2.
        QTest::newRow("--collate wins over the template")
            << templateOptions << QStringList{u"--collate"_s, u"--pages"_s, u"1-2"_s} << QList<int>{0, 1, 0, 1};
        QTest::newRow("--printer wins over the template's printer")
            << u"printerName=\"Kancelar\""_s << QStringList{} << QList<int>{0, 1, 2};
    }

    void printsToPdf()
    {
        QFETCH(QString, rootAttributes);
        QFETCH(QStringList, arguments);
        QFETCH(QList<int>, sheets);
        // A new folder for each row, so the listing at the end shows just what this run left
        // behind.
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString pdf = out.filePath(u"vystup.pdf"_s);
        // Each row overwrites pripad.sestava. The plain strany.sestava from initTestCase() must
        // stay as it is, because the queue tests print it later.
        const CliResult r = print(writeTemplate(rootAttributes, m_dir.path(), u"pripad.sestava"_s),
                                  arguments + QStringList{u"--printer"_s, pdf}, m_noPrinters);
        QVERIFY2(!r.crashed, qPrintable(r.err));
        QVERIFY2(r.exitCode == 0, qPrintable(u"kód %1\n%2"_s.arg(r.exitCode).arg(r.err)));
        // Not a terminal: no progress line, nothing else to say.
        QCOMPARE(r.err, QString());
        QCOMPARE(qpdfProblems(pdf), QString());
        const QList<QImage> images = pageImages(pdf);
        // The sizes must agree before the loop, which indexes both lists by the same i.
        QCOMPARE(images.size(), sheets.size());
        for (qsizetype i = 0; i < sheets.size(); ++i)
            QVERIFY2(images[i] == m_reference[sheets[i]],
                     qPrintable(u"list %1 není strana %2"_s.arg(i + 1).arg(sheets[i] + 1)));
        // Nothing left beside it (no temporary file).
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"vystup.pdf"_s});
    }

    void failures_data()
    {
        QTest::addColumn<QString>("rootAttributes");
        QTest::addColumn<bool>("withDatabase");
        QTest::addColumn<QStringList>("arguments"); // "%out" stands for the output folder
        // In these rows 2 goes with wrong arguments, 3 with wrong print options in the template, 4
        // with a database that is not there and 5 with a printer or file that cannot be used.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("messages"); // each must appear in stderr

        const QStringList toPdf{u"--printer"_s, u"%out/vystup.pdf"_s};
        QTest::newRow("page not a number") << QString() << true << toPdf + QStringList{u"--pages"_s, u"2-x"_s} << 2
                                           << QStringList{u"„x“ není číslo stránky"_s, u"sestava print --help"_s};
        // The page comes from the command line, so the code is 2. The same kind of fault in the
        // template's printPageRange, further down, gives 3.
        QTest::newRow("page beyond the report") << QString() << true << toPdf + QStringList{u"--pages"_s, u"4"_s}
                                                << 2 << QStringList{u"Stránka 4 v sestavě není, sestava má 3 stran."_s};
        QTest::newRow("no copies") << QString() << true << toPdf + QStringList{u"--copies"_s, u"0"_s} << 2
                                   << QStringList{u"--copies"_s, u"„0“"_s};
        QTest::newRow("collate both ways") << QString() << true << toPdf + QStringList{u"--collate"_s, u"--no-collate"_s}
                                           << 2 << QStringList{u"vylučují"_s};
        QTest::newRow("template's range beyond the report")
            << u"printPageRange=\"5-6\""_s << true << toPdf << 3
            << QStringList{u"printPageRange"_s, u"Stránka 5 v sestavě není"_s, u"--pages"_s};
        QTest::newRow("template's copies malformed")
            << u"printCopies=\"mnoho\""_s << true << toPdf << 3
            << QStringList{u"pripad.sestava:2:1: chyba:"_s, u"printCopies"_s};
        // 5000 is a proper number but more than is accepted. The message has to name both the
        // attribute and the option that can replace it.
        QTest::newRow("template's copies too many") << u"printCopies=\"5000\""_s << true << toPdf << 3
                                                    << QStringList{u"5000"_s, u"printCopies"_s, u"--copies"_s};
        // The template is written into a folder of its own, where no strany.sqlite lies beside it.
        QTest::newRow("database missing") << QString() << false << toPdf << 4
                                          << QStringList{u"chyba:"_s, u"strany.sqlite"_s};
        QTest::newRow("PDF folder missing") << QString() << true
                                            << QStringList{u"--printer"_s, u"%out/chybi/vystup.pdf"_s} << 5
                                            << QStringList{u"Nelze vytvořit soubor"_s, u"chybi"_s};
        // These last three rows do not mention %out, so vystup.pdf is not their target; the checks
        // on it still show that nothing was written there.
        QTest::newRow("printer with none installed")
            << QString() << true << QStringList{u"--printer"_s, u"Kancelar"_s} << 5
            << QStringList{u"Tiskárna „Kancelar“ neexistuje."_s, u"žádná tiskárna"_s, u"--printer soubor.pdf"_s};
        QTest::newRow("no printer at all") << QString() << true << QStringList{} << 5
                                           << QStringList{u"žádná tiskárna"_s, u"--printer soubor.pdf"_s};
        QTest::newRow("template's printer with none installed")
            << u"printerName=\"Kancelar\""_s << true << QStringList{} << 5 << QStringList{u"žádná tiskárna"_s};
    }

    // Each failure gives its code and a message, and leaves the file that
    // was there untouched, with nothing beside it.
    void failures()
    {
        QFETCH(QString, rootAttributes);
        QFETCH(bool, withDatabase);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, messages);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString pdf = out.filePath(u"vystup.pdf"_s);
        {
            // The block closes the file, so the old text is on disk before the tool runs and can
            // be compared afterwards.
            QFile old(pdf);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("starý obsah") > 0);
        }
        // QFETCH made a local copy of the list, so filling in the folder does not change the data
        // row.
        arguments.replaceInStrings(u"%out"_s, out.path());
        // bez_dat lies inside the output folder, but the listing at the end takes in files only,
        // so this folder does not upset it.
        const QString folder = withDatabase ? m_dir.path() : out.filePath(u"bez_dat"_s);
        const CliResult r = print(writeTemplate(rootAttributes, folder, u"pripad.sestava"_s), arguments, m_noPrinters);
        QVERIFY2(!r.crashed, qPrintable(r.err));
        QVERIFY2(r.exitCode == exitCode, qPrintable(u"kód %1, čekán %2\n%3"_s.arg(r.exitCode).arg(exitCode).arg(r.err)));
        // Only parts of the message are asked for, and each one must be there, so the wording
        // around them is free to change.
        for (const QString& message : messages)
            QVERIFY2(r.err.contains(message), qPrintable(u"„%1“ chybí v:\n%2"_s.arg(message, r.err)));
        QCOMPARE(fileText(pdf), u"starý obsah"_s);
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"vystup.pdf"_s});
    }

    void unknownPrinterListsInstalledOnes()
    {
        if (!m_cupsProblem.isEmpty())
            QSKIP(qPrintable(m_cupsProblem));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"CUPS_SERVER"_s, m_cups.address());
        // Uses the template that initTestCase() wrote. The environment is a fresh copy of the
        // system's one with CUPS_SERVER set, not m_noPrinters, so the child sees the test's queue.
        const CliResult r = print(m_dir.filePath(u"strany.sestava"_s), {u"--printer"_s, u"Kancelar"_s}, env);
        QVERIFY2(r.exitCode == 5, qPrintable(r.err));
        QVERIFY2(r.err.contains(u"Tiskárna „Kancelar“ neexistuje."_s), qPrintable(r.err));
        QVERIFY2(r.err.contains(u"Dostupné tiskárny:\n  testpdf"_s), qPrintable(r.err));
    }

    // The template's printer is a default from the author's computer; where it
    // is not installed the job goes to this computer's default, with a warning.
    void missingTemplatePrinterGivesWayToDefault()
    {
        if (!m_cupsProblem.isEmpty())
            QSKIP(qPrintable(m_cupsProblem));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"CUPS_SERVER"_s, m_cups.address());
        env.insert(u"PRINTER"_s, u"testpdf"_s); // the user's default printer
        // The queue tests share one output file. Without this, a PDF left by an earlier job could
        // be counted as this one's.
        QFile::remove(m_cups.outputFile(u"testpdf"_s));
        // No --printer is passed: the template's printer is tried and found missing, and the
        // default takes over. One page is asked for, so the queue has to deliver a PDF of one
        // page.
        const CliResult r = print(writeTemplate(u"printerName=\"Kancelar\""_s, m_dir.path(), u"pripad.sestava"_s),
                                  {u"--pages"_s, u"3"_s}, env);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.err.contains(u"varování: Tiskárna „Kancelar“ ze šablony tu není nainstalovaná; tisknu na "
                                "výchozí tiskárnu „testpdf“."_s),
                 qPrintable(r.err));
        // The tool finishes once the job is handed over, while the queue writes its file on its
        // own time. Reading before it is idle could find no file or half of one.
        QVERIFY2(m_cups.waitUntilIdle(10000), qPrintable(m_cups.errorText()));
        QCOMPARE(pdfPages(m_cups.outputFile(u"testpdf"_s)), 1);
    }

    void printsThroughQueueByName()
    {
        if (!m_cupsProblem.isEmpty())
            QSKIP(qPrintable(m_cupsProblem));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"CUPS_SERVER"_s, m_cups.address());
        QFile::remove(m_cups.outputFile(u"testpdf"_s));
        // Page 2 in two copies has to arrive as two sheets, both showing m_reference[1].
        const CliResult r = print(m_dir.filePath(u"strany.sestava"_s),
                                  {u"--printer"_s, u"testpdf"_s, u"--pages"_s, u"2"_s, u"--copies"_s, u"2"_s}, env);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(m_cups.waitUntilIdle(10000), qPrintable(m_cups.errorText()));
        const QString pdf = m_cups.outputFile(u"testpdf"_s);
        QVERIFY2(QFile::exists(pdf), qPrintable(m_cups.logTail()));
        const QList<QImage> images = pageImages(pdf);
        QCOMPARE(images.size(), 2);
        // The test queue has no 100 × 60 mm paper: it puts the page, unscaled,
        // in the top-left corner of its A4 sheet.
        const QImage& second = m_reference[1];
        // Both pictures are drawn at the same resolution, so cutting the reference's width and
        // height out of the larger sheet is enough to compare them pixel by pixel.
        for (const QImage& sheet : images)
            QVERIFY(sheet.copy(QRect(QPoint(0, 0), second.size())) == second);
    }

    // The queue shows the report's name, or the template's file name when the
    // report has none.
    void jobsAreNamedByTheReport_data()
    {
        QTest::addColumn<QString>("rootName");
        QTest::addColumn<QString>("jobName");
        // The value replaces the whole attribute together with the space before it. The null
        // string of the next row therefore removes the name altogether, and the job takes the
        // file's name without its suffix.
        QTest::newRow("report's name") << u" name=\"Tři strany\""_s << u"Tři strany"_s;
        QTest::newRow("nameless report") << QString() << u"bez-nazvu"_s;
    }

    void jobsAreNamedByTheReport()
    {
        if (!m_cupsProblem.isEmpty())
            QSKIP(qPrintable(m_cupsProblem));
        QFETCH(QString, rootName);
        QFETCH(QString, jobName);
        QString text = fileText(QStringLiteral(SESTAVA_TEST_DATA) + u"/print/strany.sestava"_s);
        text.replace(u" name=\"Tři strany\""_s, rootName);
        // Both rows use this file name, so the first one also shows that the report's name wins
        // over it.
        const QString path = m_dir.filePath(u"bez-nazvu.sestava"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) > 0);
        // f stays in scope until the end of the test, so it has to be closed here for the tool to
        // read the whole text.
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"CUPS_SERVER"_s, m_cups.address());
        const CliResult r = print(path, {u"--printer"_s, u"testpdf"_s, u"--pages"_s, u"1"_s}, env);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(m_cups.waitUntilIdle(10000), qPrintable(m_cups.errorText()));
        const QStringList names = m_cups.jobNames(u"testpdf"_s);
        QVERIFY2(!names.isEmpty(), qPrintable(m_cups.errorText()));
        // Jobs of the earlier tests are in the same queue, so the last name in the list is the one
        // compared.
        QCOMPARE(names.last(), jobName);
    }
};

// The test itself needs no windows; it runs programs and compares pictures in memory, for which a
// core application is enough.
QTEST_GUILESS_MAIN(CliPrintTest)
#include "tst_cli_print.moc"
