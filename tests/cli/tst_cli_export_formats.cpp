// Every format of the export registry through the real tool: it writes the
// files it promises and nothing else, lists its settings, refuses a setting it
// does not know, and leaves nothing behind when it cannot write.

#include "cli_process.h"
#include "export/registry/export_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Takes the list of formats from the export registry linked into the test and runs the program for
// each of them, so a newly registered format is covered without a change here. formats_data passes
// on the ids, and the test functions look the exporter up again by id to learn its suffix, its
// settings or whether it writes a file per page. What is expected thus comes from the registry and
// what happened from the program, and the two have to agree. The last test needs a format with
// many files and names jpeg itself.
QString demoReport()
{
    return QStringLiteral(SESTAVA_SOURCE_DIR) + u"/examples/sestavy/zakaznici.sestava"_s;
}

// Must match the page count of the demo report: if that grew to three pages, formats with a file
// per page would write one more file than expected.
constexpr int demoPages = 2;

} // namespace

class TestCliExportFormats : public QObject {
    Q_OBJECT
    // Every registered format, one row each.
    static void formats_data();

private slots:
    // Qt Test finds the rows by the slot's name plus _data, hence a forwarding slot for each test.
    // formats_data stays outside the private slots, so it is not run as a test.
    void writesWhatItPromises_data() { formats_data(); }
    void writesWhatItPromises();
    void listsItsSettings_data() { formats_data(); }
    void listsItsSettings();
    void refusesAnUnknownSetting_data() { formats_data(); }
    void refusesAnUnknownSetting();
    void leavesNothingWhereItCannotWrite_data() { formats_data(); }
    void leavesNothingWhereItCannotWrite();
    void writesOneOfManyFilesOnlyToAFile();
};

void TestCliExportFormats::formats_data()
{
    QTest::addColumn<QString>("id");
    for (const sestava::exporting::Exporter* exporter : sestava::exporting::exporters())
        QTest::newRow(qPrintable(exporter->id())) << exporter->id();
}

void TestCliExportFormats::writesWhatItPromises()
{
    QFETCH(QString, id);
    const auto* exporter = sestava::exporting::findExporter(id);
    QTemporaryDir dir;
    const QString main = dir.filePath(u"vystup."_s + exporter->suffix());
    const CliResult r = runSestava({u"export"_s, demoReport(), u"-f"_s, id, u"-o"_s, main});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Whether a format writes a file per page can depend on its settings. Resolving an empty list
    // gives the defaults, which match the run above because it passes no --option.
    sestava::exporting::ExportOptions defaults;
    QString error;
    QVERIFY(sestava::exporting::resolveOptions(exporter->options(), {}, &defaults, &error));
    QStringList expected;
    // The main name itself is not expected in this case, just the names pageFileName derives from
    // it.
    if (exporter->filePerPage(defaults)) {
        for (int page = 1; page <= demoPages; ++page)
            expected << QFileInfo(sestava::exporting::pageFileName(main, page)).fileName();
    } else {
        expected << QFileInfo(main).fileName();
    }
    // Hidden files are listed too, so a leftover temporary file with a leading dot fails the
    // comparison. Folders are not listed. The listing is sorted by name, which for two pages is
    // also the page order.
    QStringList written = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : written)
        QVERIFY2(QFileInfo(dir.filePath(name)).size() > 0, qPrintable(name));
    // Files beside the main one (pictures of a web page) may follow in a folder of their own.
    QCOMPARE(written, expected);
}

void TestCliExportFormats::listsItsSettings()
{
    QFETCH(QString, id);
    const CliResult r = runSestava({u"export"_s, u"-f"_s, id, u"--help"_s});
    QCOMPARE(r.exitCode, 0);
    const QString help = QString::fromUtf8(r.out) + r.err;
    // The two spaces before and the equals sign after keep a name from matching inside a longer
    // one.
    for (const auto& setting : sestava::exporting::findExporter(id)->options())
        QVERIFY2(help.contains(u"  "_s + setting.name + u'='), qPrintable(setting.name + u"\n"_s + help));
}

void TestCliExportFormats::refusesAnUnknownSetting()
{
    QFETCH(QString, id);
    QTemporaryDir dir;
    const CliResult r = runSestava({u"export"_s, demoReport(), u"-f"_s, id, u"-o"_s, dir.filePath(u"x"_s),
                                    u"--option"_s, u"Neexistuje=1"_s});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(u"„Neexistuje“"_s), qPrintable(r.err));
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestCliExportFormats::leavesNothingWhereItCannotWrite()
{
    QFETCH(QString, id);
    QTemporaryDir dir;
    // The folder neni is not created, so writing fails with exit code 5, and the check for an
    // empty folder also shows that the program did not create it.
    const QString missing = dir.filePath(u"neni/vystup."_s + sestava::exporting::findExporter(id)->suffix());
    const CliResult r = runSestava({u"export"_s, demoReport(), u"-f"_s, id, u"-o"_s, missing});
    QCOMPARE(r.exitCode, 5);
    QVERIFY2(r.err.contains(u"neexistuje"_s), qPrintable(r.err));
    QVERIFY2(QDir(dir.path()).isEmpty(), qPrintable(QDir(dir.path()).entryList().join(u' ')));
}

void TestCliExportFormats::writesOneOfManyFilesOnlyToAFile()
{
    // The output "-" is standard output, a single stream that cannot hold one file per page, so
    // this is a usage fault, exit code 2, and not a failed write.
    const CliResult r = runSestava({u"export"_s, demoReport(), u"-f"_s, u"jpeg"_s, u"-o"_s, u"-"_s});
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(u"víc souborů"_s), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliExportFormats)
#include "tst_cli_export_formats.moc"
