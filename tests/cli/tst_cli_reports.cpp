// The demo reports through the real tool: the PDF each one gives (read back
// with poppler and checked by qpdf), output to stdout and to the default
// file, check on good and faulty templates, and dump against the engine's own.

#include "cli_process.h"

#include "fill/report_filler.h"
#include "io/report_loader.h"
#include "model/report.h"
#include "page/page_dump.h"
#include "page/prepared_report.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString demoFolder()
{
    return QStringLiteral(SESTAVA_SOURCE_DIR) + u"/examples/sestavy"_s;
}

// Templates are used where they lie in the source tree, beside the demo database; nothing is
// copied for the test.
QString demoFile(const QString& name)
{
    return demoFolder() + u'/' + name;
}

// "1 234,50" with plain spaces, as pdfText() gives it.
QString money(double value)
{
    // The Czech locale groups thousands with a no-break space, plain or narrow depending on the
    // locale data. Both become ordinary spaces, so 1234.5 gives "1 234,50" either way.
    QLocale cs(QLocale::Czech);
    return cs.toString(value, 'f', 2).replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
}

// A result of -1 means that pdfinfo gave no page count. It fails both the exact comparisons and
// the "at least 2" checks of the callers.
int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start(u"pdfinfo"_s, {pdf});
    p.waitForFinished();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(u"Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

// The expected values come from the demo database by SQL run here, apart from the tool, and are
// then looked for in the text of the exported PDF. The tests need the connection from
// initTestCase(), and exportPdf() puts their files into m_out.
class CliReportsTest : public QObject {
    Q_OBJECT

    QSqlDatabase m_db;
    QTemporaryDir m_out;

    // Rows of a query on the demo database, each row's columns joined by '|'.
    QStringList rows(const QString& sql)
    {
        // A query that fails is reported and gives an empty list. Callers split each row at '|'
        // again, so a column with that character in its value would shift those after it.
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            qWarning() << sql << q.lastError().text();
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join(u'|');
        }
        return out;
    }

    // Exports a demo template to a PDF of the same base name: zakaznici.sestava gives
    // zakaznici.pdf. Any failure is written as a warning and returned as an empty path, so callers
    // test just for that before they read the file.
    QString exportPdf(const QString& templateName, const QStringList& extra = {})
    {
        const QString pdf = m_out.filePath(QFileInfo(templateName).completeBaseName() + u".pdf"_s);
        // Rows of one test can export to the same path, as both invoices do. Without the removal,
        // the earlier PDF could pass for the result of a run that wrote nothing.
        QFile::remove(pdf);
        const CliResult r = runSestava(QStringList{u"export"_s, demoFile(templateName), u"-o"_s, pdf} + extra);
        if (r.exitCode != 0 || !QFile::exists(pdf)) {
            qWarning().noquote() << "export" << templateName << "exit" << r.exitCode << r.err;
            return {};
        }
        // A zero exit code does not prove a well-formed file, so qpdf has to accept it before any
        // text is read from it.
        if (const QString problems = qpdfProblems(pdf); !problems.isEmpty()) {
            qWarning().noquote() << "qpdf --check" << templateName << problems;
            return {};
        }
        return pdf;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_out.isValid());
        QVERIFY2(QFile::exists(demoFile(u"demo.sqlite"_s)), "the build makes the demo database");
        m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"demo"_s);
        m_db.setDatabaseName(demoFile(u"demo.sqlite"_s));
        // Connection options take effect when the connection is opened, so they must be set before
        // open(). Read-only access keeps the test from altering the demo data, and a missing file
        // is not created as an empty database.
        m_db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        QVERIFY(m_db.open());
    }

    // demo_data.sql is kept for reading: it must be what the generator makes.
    void demoDataScriptIsCurrent()
    {
        QProcess p;
        // Both outputs go to the temporary folder, so the database and the script in the source
        // tree stay as they are.
        p.start(u"/usr/bin/python3"_s, {demoFile(u"make_demo_db.py"_s), m_out.filePath(u"demo.sqlite"_s),
                                        u"--sql"_s, m_out.filePath(u"demo_data.sql"_s)});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QFile made(m_out.filePath(u"demo_data.sql"_s));
        QFile kept(demoFile(u"demo_data.sql"_s));
        QVERIFY(made.open(QIODevice::ReadOnly) && kept.open(QIODevice::ReadOnly));
        // The comparison is byte for byte, so a change in spacing or row order counts as well. The
        // text shown on failure is the command that brings the script up to date.
        QVERIFY2(made.readAll() == kept.readAll(), "run make_demo_db.py demo.sqlite --sql demo_data.sql");
    }

    void customersByCity()
    {
        const QString pdf = exportPdf(u"zakaznici.sestava"_s);
        QVERIFY(!pdf.isEmpty());
        const QString text = pdfText(pdf);
        const int pages = pdfPages(pdf);
        // With a single page the two checks below would look for the same text; from two pages on
        // they cover the first and the last page.
        QVERIFY(pages >= 2);
        QVERIFY(text.contains(u"Strana 1 z %1"_s.arg(pages)));
        // One arg() call fills both places of the same marker: with 3 pages it gives "Strana 3 z
        // 3".
        QVERIFY(text.contains(u"Strana %1 z %1"_s.arg(pages)));
        // Every city's count and turnover as SQL sums them up.
        const QStringList cities = rows(u"SELECT mesto, COUNT(*), SUM(obrat) FROM ("
                                        "SELECT z.mesto, ROUND(COALESCE(SUM(p.mnozstvi * p.cena_bez_dph * (100 + p.sazba_dph) / 100.0), 0), 2) AS obrat "
                                        "FROM zakaznici z LEFT JOIN faktury f ON f.zakaznik = z.id "
                                        "LEFT JOIN polozky p ON p.faktura = f.cislo GROUP BY z.id) GROUP BY mesto"_s);
        // The query rounds the turnover of each customer first and then adds the customers up by
        // city, so the order of rounding is part of the expected value. The LEFT JOINs keep
        // customers without an invoice, who count as people and add 0 through COALESCE.
        QCOMPARE(cities.size(), 8);
        for (const QString& row : cities) {
            // The columns are the city, its number of customers and its turnover.
            const QStringList c = row.split(u'|');
            const QString footer = c[0] + u" – počet zákazníků: "_s + c[1];
            QVERIFY2(text.contains(footer), qPrintable(footer));
            QVERIFY2(text.contains(money(c[2].toDouble())), qPrintable(c[0] + u' ' + money(c[2].toDouble())));
        }
        QVERIFY(text.contains(u"Celkem zákazníků: 60"_s));
        QVERIFY(text.contains(u"Květinářství Kučera s.r.o."_s));
    }

    void invoice_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("number");
        // Without arguments the template's own invoice number applies; the next row shows that -p
        // replaces it.
        QTest::newRow("default invoice") << QStringList{} << u"FA-2024-001"_s;
        QTest::newRow("-p cislo") << QStringList{u"-p"_s, u"cislo=FA-2024-007"_s} << u"FA-2024-007"_s;
    }
    void invoice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, number);
        const QString pdf = exportPdf(u"faktura.sestava"_s, arguments);
        QVERIFY(!pdf.isEmpty());
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(u"Faktura "_s + number));
        const QString customer = rows(u"SELECT z.jmeno FROM faktury f JOIN zakaznici z ON z.id = f.zakaznik "
                                      "WHERE f.cislo = '%1'"_s.arg(number)).value(0);
        QVERIFY2(text.contains(customer), qPrintable(customer));
        const QString where = u" FROM polozky WHERE faktura = '%1'"_s.arg(number);
        // Each item of the invoice is looked up by its description, so one that was dropped or cut
        // short is named in the failure.
        for (const QString& item : rows(u"SELECT popis"_s + where))
            QVERIFY2(text.contains(item), qPrintable(item));
        // VAT per rate from the rate's base, and the total to pay.
        double total = 0;
        for (const QString& row : rows(u"SELECT sazba_dph, ROUND(SUM(mnozstvi * cena_bez_dph), 2)"_s + where + u" GROUP BY sazba_dph"_s)) {
            const QStringList c = row.split(u'|');
            const double base = c[1].toDouble();
            // Base times percent is the tax in hundredths, so rounding to a whole number rounds
            // the tax to two decimals. A base of 1234.50 at 21 gives 25924.5, rounded to 25925,
            // which is 259.25.
            const double vat = std::round(base * c[0].toInt()) / 100.0;
            // The total adds values that are already rounded, so it equals the sum of the figures
            // printed per rate. Rounding once at the end could differ by a hundredth.
            total += base + vat;
            QVERIFY2(text.contains(money(base)), qPrintable(money(base)));
            QVERIFY2(text.contains(money(vat)), qPrintable(c[0] + u"% "_s + money(vat)));
        }
        QVERIFY2(text.contains(money(total) + u" Kč"_s), qPrintable(money(total)));
        QVERIFY(text.contains(u"Strana 1 z 1"_s));
    }

    void labels()
    {
        const QString pdf = exportPdf(u"stitky.sestava"_s);
        QVERIFY(!pdf.isEmpty());
        // 60 / 24 = 2.5, so a third sheet is needed for the last 12 labels.
        QCOMPARE(pdfPages(pdf), 3); // 60 addresses, 24 labels a sheet
        const QString text = pdfText(pdf);
        // Three labels side by side on the first row, filled across then down.
        const QStringList first = rows(u"SELECT jmeno FROM zakaznici ORDER BY psc, jmeno LIMIT 3"_s);
        // The first 13 lines of the text are taken as the first row of labels. All three names
        // must be within them, and their positions must rise from left to right. Filling down
        // first would put the second and third name further down the page.
        const QString row = text.section(u'\n', 0, 12);
        for (const QString& name : first)
            QVERIFY2(row.contains(name), qPrintable(name + u"\n"_s + row));
        QVERIFY(row.indexOf(first[0]) < row.indexOf(first[1]));
        QVERIFY(row.indexOf(first[1]) < row.indexOf(first[2]));
    }

    // Run headless, charts print as text and paths; the bars' labels are the
    // month sums of the demo data.
    void charts()
    {
        const QString pdf = exportPdf(u"trzby_grafy.sestava"_s);
        QVERIFY(!pdf.isEmpty());
        QString text = pdfText(pdf);
        for (const QString& title : {u"Tržby bez DPH podle měsíců"_s, u"Tržby podle sazeb DPH"_s, u"Podle měst"_s,
                                     u"Kč bez DPH"_s, u"Skutečnost"_s, u"Měsíc"_s, u"21 %"_s})
            QVERIFY2(text.contains(title), qPrintable(title + u"\n"_s + text));
        // Only the first ten characters of a city are looked for, so a longer name that the chart
        // shortens after them still passes.
        for (const QString& city : rows(u"SELECT DISTINCT mesto FROM zakaznici"_s))
            QVERIFY2(text.contains(city.left(10)), qPrintable(city));
        // This comes after the titles have been checked, because they contain spaces themselves.
        // With all spaces gone a label such as "12 345" becomes "12345", the form
        // QString::number() gives below.
        text.remove(u' ').remove(QChar(0x00a0)).remove(QChar(0x202f));
        // The first seven characters of the date are its year and month, so there is one sum for
        // each month that has invoices.
        const QStringList sums = rows(u"SELECT ROUND(SUM(p.mnozstvi * p.cena_bez_dph)) FROM polozky p "
                                      "JOIN faktury f ON f.cislo = p.faktura GROUP BY substr(f.datum, 1, 7)"_s);
        QVERIFY(sums.size() >= 6);
        for (const QString& sum : sums)
            QVERIFY2(text.contains(QString::number(qRound64(sum.toDouble()))), qPrintable(sum + u"\n"_s + text));
        QProcess images;
        images.start(u"pdfimages"_s, {u"-list"_s, pdf});
        QVERIFY(images.waitForFinished(30000));
        // pdfimages prints two header lines, the column names and a rule, and then one line for
        // each picture. Two line ends therefore mean that the charts were not put in as bitmaps.
        QCOMPARE(QString::fromUtf8(images.readAllStandardOutput()).count(u'\n'), 2); // the header only
    }

    void longText()
    {
        const QString pdf = exportPdf(u"dlouhy_text.sestava"_s);
        QVERIFY(!pdf.isEmpty());
        const int pages = pdfPages(pdf);
        QVERIFY(pages >= 2);
        QString text = pdfText(pdf);
        QVERIFY(text.contains(u"Příliš žluťoučký kůň úpěl ďábelské ódy."_s));
        QVERIFY(text.contains(u"Strana 1 z %1"_s.arg(pages)));
        // The text went on to the last page, with nothing lost on the way.
        const QString lastPage = text.section(u'\f', pages - 1, pages - 1);
        QVERIFY2(lastPage.contains(u"kam patří."_s), qPrintable(lastPage));
    }

    void toStdout()
    {
        QTemporaryDir cwd;
        // The tool runs in an empty folder, so a file it wrote in addition to its standard output
        // would show in the listing at the end.
        const CliResult r = runSestava({u"export"_s, demoFile(u"dlouhy_text.sestava"_s), u"-o"_s, u"-"_s}, cwd.path());
        QCOMPARE(r.exitCode, 0);
        // Any message mixed into the standard output before or after the document would break one
        // of these two checks. The trim is for the line end that may follow %%EOF.
        QVERIFY(r.out.startsWith("%PDF-1."));
        QVERIFY(r.out.trimmed().endsWith("%%EOF"));
        QFile saved(cwd.filePath(u"stdout.pdf"_s));
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.write(r.out);
        // The data has to be on disk before qpdf and the text reader open the file by name.
        saved.close();
        QCOMPARE(qpdfProblems(saved.fileName()), QString());
        QVERIFY(pdfText(saved.fileName()).contains(u"Jak se z dat stane papír"_s));
        QCOMPARE(QDir(cwd.path()).entryList(QDir::Files), QStringList{u"stdout.pdf"_s});
    }

    void defaultOutputFile()
    {
        QTemporaryDir cwd;
        // Without -o the PDF takes the template's base name and goes to the current folder, not to
        // the one where the template lies.
        const CliResult r = runSestava({u"export"_s, demoFile(u"stitky.sestava"_s)}, cwd.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QDir(cwd.path()).entryList(QDir::Files), QStringList{u"stitky.pdf"_s});
    }

    void outputError()
    {
        const QString target = m_out.filePath(u"neni/slozka/vystup.pdf"_s);
        const CliResult r = runSestava({u"export"_s, demoFile(u"stitky.sestava"_s), u"-o"_s, target});
        QCOMPARE(r.exitCode, 5);
        QVERIFY2(r.err.contains(u"vystup.pdf"_s), qPrintable(r.err));
        // Not even the first of the missing folders may appear: the tool reports the path and does
        // not create it.
        QVERIFY(!QFileInfo::exists(m_out.filePath(u"neni"_s)));
    }

    // Ctrl+C or a SIGTERM stops the run and leaves no file, not even a temporary one.
    void interruptedExportLeavesNothing()
    {
        QTemporaryDir cwd;
        QProcess p;
        p.setWorkingDirectory(cwd.path());
        // The output name is relative, so the file and anything written beside it would land in
        // cwd, where the last check looks.
        p.start(sestavaProgram(), {u"export"_s, QStringLiteral(SESTAVA_TEST_DATA) + u"/endless.sestava"_s,
                                   u"-o"_s, u"nekonecna.pdf"_s});
        QVERIFY(p.waitForStarted());
        // Until the tool has its signal handling in place, SIGTERM would end it by the system's
        // default action, and the exit status below would be that of a crash.
        QVERIFY(waitUntilInterruptible(p.processId()));
        QCOMPARE(p.state(), QProcess::Running);
        // On Unix this sends SIGTERM. The process must be seen running just before it, or the test
        // would prove nothing about an interrupted export.
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        // A normal exit shows that the tool handled the signal and ended by itself. Its code is
        // 130, the shell's 128 + 2 for Ctrl+C, and SIGTERM gives the same one here.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 130);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(u"Přerušeno"_s));
        // Hidden entries are included so that a temporary file with a leading dot is found. The
        // entries "." and ".." must be left out, as no folder would count as empty with them.
        QVERIFY(QDir(cwd.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void checkDemoReports_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* name : {"zakaznici.sestava", "faktura.sestava", "stitky.sestava", "dlouhy_text.sestava",
                                 "stitky_zbozi.sestava", "faktury_sazby.sestava", "poukazky.sestava",
                                 "trzby_grafy.sestava", "dopisy.sestava",
                                 "cenik_s_prilohou.sestava"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void checkDemoReports()
    {
        QFETCH(QString, file);
        const CliResult r = runSestava({u"check"_s, demoFile(file)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // A warning does not have to change the exit code, so it is looked for in the text as
        // well.
        QVERIFY2(!r.err.contains(u"varování"_s), qPrintable(r.err));
        QVERIFY(r.err.contains(u"je v pořádku"_s));
    }

    // check goes on past the first fault and lists every one.
    void checkListsEveryDiagnostic()
    {
        const CliResult r = runSestava({u"check"_s, QStringLiteral(SESTAVA_TEST_DATA) + u"/several_faults.sestava"_s});
        QCOMPARE(r.exitCode, 3);
        // Every named object must turn up, wherever it stands in the template. A check that
        // stopped at its first fault could not name all four.
        for (const QString& place : {u"Soucet"_s, u"Podil"_s, u"Radky"_s, u"Poznamka"_s})
            QVERIFY2(r.err.contains(place), qPrintable(place + u"\n"_s + r.err));
        // A lower bound, so a template that gains another fault does not break the test. The next
        // line asks for at least one warning among the errors.
        QVERIFY2(r.err.count(u"chyba: "_s) >= 3, qPrintable(r.err));
        QVERIFY2(r.err.contains(u"varování: "_s), qPrintable(r.err));
    }

    void dumpEqualsEngineDump_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("parameters");
        QTest::newRow("customers") << u"zakaznici.sestava"_s << QStringList{};
        QTest::newRow("invoice with -p") << u"faktura.sestava"_s << QStringList{u"cislo=FA-2024-042"_s};
    }
    // Fills the same template twice, once in the tool's process and once with the engine in this
    // one, and expects the same dump to the last character.
    void dumpEqualsEngineDump()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, parameters);
        QStringList arguments{u"dump"_s, demoFile(file)};
        sestava::FillOptions options;
        for (const QString& p : parameters) {
            arguments << u"-p"_s << p;
            // The text is split at the first '=': "cislo=FA-2024-042" gives cislo and FA-2024-042,
            // and any further '=' stays in the value. The tool and the engine thus get the same
            // parameter.
            options.variables[p.section(u'=', 0, 0)] = p.section(u'=', 1);
        }
        const CliResult r = runSestava(arguments);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        sestava::Report report;
        sestava::Diagnostics diagnostics;
        QVERIFY(sestava::io::loadReport(report, demoFile(file), diagnostics));
        // loadReport() gets the path but not these options, so the template's folder has to be set
        // by hand before the report is filled.
        options.templateFolder = demoFolder();
        sestava::page::PreparedReport prepared;
        QVERIFY2(sestava::fillReport(report, options, prepared, diagnostics), qPrintable(diagnostics.toString()));
        const QString engineDump = sestava::page::dumpPreparedReport(prepared);
        // Two empty dumps would be equal too, so the engine's has to begin with a page before the
        // comparison means anything.
        QVERIFY(engineDump.startsWith(u"page 1 "_s));
        QCOMPARE(QString::fromUtf8(r.out), engineDump);
    }
};

// Unlike the other two tests, this one fills a report inside its own process, so it uses the main
// function that also creates a GUI application when Qt Gui is linked.
QTEST_MAIN(CliReportsTest)
#include "tst_cli_reports.moc"
