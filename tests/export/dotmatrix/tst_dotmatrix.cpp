// Dot-matrix text: the bytes of a small report equal the expected files
// (ESC/P set-up, page length, bold and italic, a frame in line-drawing
// characters, Czech in CP852 and Kamenický, form feeds); the code pages
// against their published tables; a raw job through a throw-away CUPS
// queue; and the command-line tool writing a file and standard output.

#include "cli_process.h"
#include "cups/cups_server.h"
#include "export/dotmatrix/code_pages.h"
#include "fixture/export_fixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using namespace Qt::StringLiterals;

namespace {

// The tests build one small two-page report, export it through the txt exporter and look at the
// raw bytes that come out. fillReport lays out the pages, exportText runs the export into a
// temporary directory, and fileBytes reads the result back. The bytes are then held against short
// literal sequences, whole expected files, the document a CUPS server spooled, or the output of
// the command-line tool. The pangram constants tie the same Czech text to both code pages, so the
// encoder is checked apart from the layout.
const QString pangram = u"Příliš žluťoučký kůň úpěl ďábelské ódy ŠČŘŽÝÁÍÉÚŮŤĎŇĚÓ"_s;

// The pangram in each code page, from the published tables.
const QByteArray pangramCp852(
    "\x50\xfd\xa1\x6c\x69\xe7\x20\xa7\x6c\x75\x9c\x6f\x75\x9f\x6b\xec\x20\x6b\x85\xe5\x20\xa3\x70\xd8\x6c\x20\xd4"
    "\xa0\x62\x65\x6c\x73\x6b\x82\x20\xa2\x64\x79\x20\xe6\xac\xfc\xa6\xed\xb5\xd6\x90\xe9\xde\x9b\xd2\xd5\xb7\xe0");
// The letters b, e and d after an escape are written as \x62, \x65 and \x64, because a hex escape
// runs on over every hex digit that follows it.
const QByteArray pangramKamenicky(
    "P\xa9\xa1li\xa8 \x91lu\x9fou\x87k\x98 k\x96\xa4 \xa3p\x88l \x83\xa0\x62\x65lsk\x82 \xa2\x64y "
    "\x9b\x80\x9e\x92\x9d\x8f\x8b\x90\x97\xa6\x86\x85\xa5\x89\x95");

// Two pages of 80 x 50.8 mm (two inches: 12 lines at 6 lpi): a bold
// heading, the pangram, an italic text in a frame; then a page of capitals.
void fillReport(page::PreparedReport& report)
{
    using exporttest::laidOutText;
    using exporttest::TextLook;
    // One line is a sixth of an inch, 4.233 mm, and one column a tenth, 2.54 mm. Boxes given in
    // multiples of these fall on whole character cells; the 80 mm page has room for 31 full
    // columns.
    const double line = 25.4 / 6.0;
    const double column = 2.54;
    page::PreparedPage first;
    first.size = {80, 50.8};
    TextLook bold;
    bold.family = u"Liberation Mono"_s;
    bold.bold = true;
    first.items.push_back(laidOutText(report, {0, 0, 30 * column, line}, u"Faktura č. 7"_s, bold));
    TextLook plain;
    plain.family = u"Liberation Mono"_s;
    plain.sizePt = 7;
    first.items.push_back(laidOutText(report, {0, 2 * line, 31 * column, line}, u"Příliš žluťoučký kůň"_s, plain));
    first.items.push_back(exporttest::framed({0, 4 * line, 20 * column, 3 * line}, 0.3));
    TextLook italic = plain;
    italic.italic = true;
    first.items.push_back(laidOutText(report, {2 * column, 5 * line, 16 * column, line}, u"úpěl ďábelské"_s, italic));
    report.pages().append(first);

    page::PreparedPage second;
    second.size = {80, 50.8};
    second.items.push_back(laidOutText(report, {0, 0, 31 * column, line}, u"ŠČŘŽÝÁÍÉÚŮŤĎŇ"_s, plain));
    report.pages().append(second);
    report.pages().finish();
}

// Fixes the format to txt. The result carries ok and an error text, which the callers print when
// the export fails.
exporttest::Written exportText(const page::PreparedReport& report, const QString& path,
                               const exporting::ExportOptions& given)
{
    return exporttest::exportReport(u"txt"_s, report, path, given);
}

// A file that can't be opened gives an empty array, just like an empty file. That is why
// expectedBytes checks the expected data for emptiness before it compares.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the slots in the order declared here, and calls codePages and expectedBytes once
// for each row of their _data slot.
class TestDotMatrix : public QObject {
    Q_OBJECT
private slots:
    void codePages_data();
    void codePages();
    void expectedBytes_data();
    void expectedBytes();
    void plainTextHasNoControlCodes();
    void rawPrinterJob();
    void commandLine();
};

// The enum travels through the test table as an int, which needs no metatype declaration;
// codePages casts it back.
void TestDotMatrix::codePages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("CP852") << int(exporting::CodePage::Cp852) << pangramCp852;
    QTest::newRow("Kamenický") << int(exporting::CodePage::Kamenicky) << pangramKamenicky;
}

void TestDotMatrix::codePages()
{
    QFETCH(int, page);
    QFETCH(QByteArray, expected);
    const auto codePage = exporting::CodePage(page);
    // Both sides are compared as hex, so a mismatch prints as readable byte values instead of raw
    // upper codes.
    QCOMPARE(exporting::encodeText(pangram, codePage).toHex(' '), expected.toHex(' '));
    // Letters the page lacks lose their accent; Czech spacing stays spacing.
    QCOMPARE(exporting::encodeText(u"ŕ\u00a0ß€ł"_s, exporting::CodePage::Cp852), QByteArray("\xea \xe1?\x88"));
    const bool cp852 = codePage == exporting::CodePage::Cp852;
    // The ő has a byte of its own in CP852 but falls back to a plain o in Kamenický. The narrow
    // space, the dash and the Czech quotes become ASCII in both.
    QCOMPARE(exporting::encodeText(u"ő\u202f–„x“"_s, codePage), QByteArray(cp852 ? "\x8b -\"x\"" : "o -\"x\""));
    // The middle dot of "s.r.o. · zapsáno": Kamenický has it, CP852 has no such dot.
    QCOMPARE(exporting::encodeText(u"a · b"_s, codePage), QByteArray(cp852 ? "a - b" : "a \xfa b"));
}

void TestDotMatrix::expectedBytes_data()
{
    QTest::addColumn<QString>("codePage");
    QTest::addColumn<QString>("expectedFile");
    QTest::addColumn<QByteArray>("tableCommand");
    // The length 11 is given because the sequence contains zero bytes, at which a plain C string
    // would end. The two rows differ in a single byte, 0x0a against 0x1c.
    QTest::newRow("CP852") << u"CP852"_s << u"cp852.prn"_s << QByteArray("\x1b(t\x03\x00\x01\x0a\x00\x1bt\x01", 11);
    QTest::newRow("Kamenický") << u"Kamenicky"_s << u"kamenicky.prn"_s
                               << QByteArray("\x1b(t\x03\x00\x01\x1c\x00\x1bt\x01", 11);
}

void TestDotMatrix::expectedBytes()
{
    QFETCH(QString, codePage);
    QFETCH(QString, expectedFile);
    QFETCH(QByteArray, tableCommand);
    page::PreparedReport report;
    fillReport(report);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.prn"_s);
    const exporttest::Written written = exportText(report, path,
                                       {{u"CodePage"_s, codePage}, {u"GraphicFrames"_s, true}, {u"SaveToFile"_s, true}});
    QVERIFY2(written.ok, qPrintable(written.error));
    const QByteArray bytes = fileBytes(path);
    const QString expectedPath = QStringLiteral(SESTAVA_TEST_DATA) + u'/' + expectedFile;
    // The expected file is overwritten before any check, so in this mode the last comparison sets
    // the bytes against themselves, while the literal checks between still test the new output.
    // The file object goes out of scope with the block, which flushes it before it is read again.
    if (qEnvironmentVariableIntValue("SESTAVA_UPDATE_GOLDEN") == 1) {
        QFile out(expectedPath);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    }

    // What any Epson printer needs, whatever the layout: reset, the code
    // page, upper codes printable, 10 cpi, 1/6" lines, a 12-line form.
    QVERIFY(bytes.startsWith(QByteArray("\x1b@", 2) + tableCommand + "\x1b" "6" "\x1bP" "\x1b" "2" "\x1b" "C\x0c"));
    QCOMPARE(bytes.count('\x0c') - 1, 2); // the page length byte is 12 too
    QVERIFY(bytes.endsWith("\x0c"));
    const exporting::CodePage page = codePage == u"CP852"_s ? exporting::CodePage::Cp852 : exporting::CodePage::Kamenicky;
    // Bold is switched on right before the heading and off right after it. The č goes through
    // encodeText since its byte depends on the page: 0x9f in CP852, 0x87 in Kamenický.
    QVERIFY(bytes.contains("\x1b" "EFaktura " + exporting::encodeText(u"č"_s, page) + ". 7\x1b" "F"));
    QVERIFY(bytes.contains(exporting::encodeText(u"Příliš žluťoučký kůň"_s, page)));
    QVERIFY(bytes.contains("\x1b" "4" + exporting::encodeText(u"úpěl ďábelské"_s, page) + "\x1b" "5"));
    // The frame's corners in the page's line-drawing characters.
    QVERIFY(bytes.contains("\r\n\xda\xc4"));
    // The right corner is followed directly by the line end, so no blanks are sent to fill up the
    // row.
    QVERIFY(bytes.contains("\xc4\xbf\r\n"));
    QVERIFY(bytes.contains("\r\n\xc0\xc4"));

    const QByteArray expected = fileBytes(expectedPath);
    QVERIFY2(!expected.isEmpty(), qPrintable(expectedPath));
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
}

void TestDotMatrix::plainTextHasNoControlCodes()
{
    page::PreparedReport report;
    fillReport(report);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"prosty.txt"_s);
    const exporttest::Written written = exportText(report, path, {{u"EscModel"_s, 1}, {u"SaveToFile"_s, true}});
    QVERIFY2(written.ok, qPrintable(written.error));
    const QByteArray bytes = fileBytes(path);
    QVERIFY(!bytes.contains('\x1b'));
    // No CodePage was given, and č comes out as 0x9f, its CP852 byte.
    QVERIFY(bytes.startsWith("Faktura \x9f. 7\r\n"));
    // Without graphic frames the frame is drawn with + - |.
    QVERIFY(bytes.contains("\r\n+----"));
    QVERIFY(bytes.contains("\r\n|"));
    // Here the count needs no correction: without the set-up codes there is no page length byte,
    // just one form feed per page.
    QCOMPARE(bytes.count('\x0c'), 2);
}

void TestDotMatrix::rawPrinterJob()
{
    // Missing CUPS programs fail the test rather than skip it.
    if (const QString missing = testing::CupsServer::missingPrograms(); !missing.isEmpty())
        QFAIL(qPrintable(missing));
    testing::CupsServer server;
    QVERIFY2(server.start(), qPrintable(server.errorText()));
    QVERIFY2(server.addRawQueue(u"jehlicka"_s), qPrintable(server.errorText()));
    // The export runs inside this process and finds the throw-away server through this variable,
    // so it has to be set before the first print. It stays set for the slots that run later.
    qputenv("CUPS_SERVER", QFile::encodeName(server.address()));

    page::PreparedReport report;
    report.info().title = u"Dodací list"_s;
    fillReport(report);
    QTemporaryDir dir;
    const QString unused = dir.filePath(u"nevznikne.prn"_s);
    const exporttest::Written printed = exportText(report, unused, {{u"Printer"_s, u"jehlicka"_s}});
    QVERIFY2(printed.ok, qPrintable(printed.error));
    QVERIFY(!QFile::exists(unused));
    // The job is spooled after the export has returned, so the job list and the spooled file are
    // read once the queue is idle.
    QVERIFY2(server.waitUntilIdle(10000), qPrintable(server.errorText()));
    QCOMPARE(server.jobNames(u"jehlicka"_s), QStringList{u"Dodací list"_s});

    const QString saved = dir.filePath(u"ulozeno.prn"_s);
    QVERIFY(exportText(report, saved, {{u"SaveToFile"_s, true}}).ok);
    // The printer got exactly the bytes, no driver between.
    const QByteArray received = fileBytes(server.spooledDocument(1));
    QVERIFY2(received == fileBytes(saved), qPrintable(QString::fromLatin1(received.left(64).toHex(' ')) + u'\n' + server.logTail()));

    // From the command line too; the output named there is left alone.
    const QString untouched = dir.filePath(u"stary.prn"_s);
    QFile old(untouched);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("stary obsah") == 11);
    // Closing flushes the 11 bytes to disk before the tool runs.
    old.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child process gets its own environment, with the server address put in explicitly.
    environment.insert(u"CUPS_SERVER"_s, server.address());
    const CliResult cli = runSestava({u"export"_s, QStringLiteral(SESTAVA_SOURCE_DIR) + u"/tests/cli/data/output/cte_soubory.sestava"_s,
                                      u"-f"_s, u"txt"_s, u"-o"_s, untouched, u"--option"_s, u"Printer=jehlicka"_s},
                                     dir.path(), environment);
    QVERIFY2(cli.exitCode == 0, qPrintable(cli.err));
    QVERIFY2(server.waitUntilIdle(10000), qPrintable(server.errorText()));
    QCOMPARE(server.jobNames(u"jehlicka"_s).size(), 2);
    QVERIFY(fileBytes(server.spooledDocument(2)).contains("\xe6roub"));
    QCOMPARE(fileBytes(untouched), QByteArray("stary obsah"));

    // An unknown queue has to make the export fail, with the queue's name in the message.
    const exporttest::Written refused = exportText(report, unused, {{u"Printer"_s, u"neni-takova"_s}});
    QVERIFY(!refused.ok);
    QVERIFY2(refused.error.contains(u"„neni-takova“"_s), qPrintable(refused.error));
}

void TestDotMatrix::commandLine()
{
    const QString templatePath = QStringLiteral(SESTAVA_SOURCE_DIR) + u"/tests/cli/data/output/cte_soubory.sestava"_s;
    QTemporaryDir dir;
    const QString output = dir.filePath(u"polozky.txt"_s);
    // Neither Printer nor SaveToFile is given, and the bytes are expected in the file named by -o.
    CliResult r = runSestava({u"export"_s, templatePath, u"-f"_s, u"txt"_s, u"-o"_s, output});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QByteArray bytes = fileBytes(output);
    QVERIFY(bytes.startsWith("\x1b@"));
    QVERIFY(bytes.contains("\xe6roub")); // Š in CP852

    // A dash as the output name sends the bytes to standard output, which arrives in r.out.
    r = runSestava({u"export"_s, templatePath, u"-f"_s, u"txt"_s, u"-o"_s, u"-"_s, u"--option"_s, u"CodePage=Kamenicky"_s,
                    u"--option"_s, u"EscModel=1"_s});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(r.out.contains("\x9broub")); // Š in Kamenický
    QVERIFY(!r.out.contains('\x1b'));
}

int main(int argc, char** argv)
{
    // Qt's font classes need a GUI application object, so it is created before the test object and
    // outlives it.
    QGuiApplication app(argc, argv);
    TestDotMatrix test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dotmatrix.moc"
