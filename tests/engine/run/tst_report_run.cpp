// The engine's one way to run a report: its copy of the template, its
// check, and the places its faults name.

#include "../io/sample_reports.h"
#include "io/report_loader.h"
#include "io/report_writer.h"
#include "model/kind_registry.h"
#include "model/report.h"
#include "objects/template_kinds.h"
#include "objects/text_object.h"
#include "page/page_dump.h"
#include "page/prepared_report.h"
#include "run/report_run.h"

#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace sestava;

namespace {

// Every item of the tree with its place in the file, depth first.
QStringList positions(const ReportItem& item)
{
    // An entry is the name with line and column, the parent before its children. Comparing two
    // such lists thus checks the order of the items together with their places.
    QStringList out{QStringLiteral("%1 %2:%3").arg(item.name()).arg(item.sourcePosition().line).arg(item.sourcePosition().column)};
    for (const ReportItem* child : item.childItems<ReportItem>())
        out += positions(*child);
    return out;
}

// The onStart handler changes both the text and the width of Nadpis, so a fill that worked on the
// caller's report would leave "Ze skriptu" and 33 in it.
const QByteArray scriptedTitle = R"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="Titul" onStart="zacni">
  <script>function zacni() { Nadpis.text = "Ze skriptu"; Nadpis.width = 33; }</script>
  <page name="Strana">
    <band name="Titul" type="ReportTitle" height="10">
      <text name="Nadpis" width="100" height="8">
        <content>Původní</content>
      </text>
    </band>
  </page>
</sestava>
)";

} // namespace

class TestReportRun : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the tests, so the sample kind is known by the time a template
    // is built, read or copied.
    void initTestCase() { test::registerSampleKind(); }

    void copyIsTheWholeTemplate()
    {
        Report built;
        test::buildFullReport(built);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plna.sestava"));
        QString error;
        // The report goes through a file first, because a report built in code was not read from
        // anywhere; loading gives its items the positions and the file name that the copy has to
        // keep.
        QVERIFY2(io::saveReport(built, path, &error), qPrintable(error));
        Report loaded;
        Diagnostics diagnostics;
        QVERIFY2(io::loadReport(loaded, path, diagnostics), qPrintable(diagnostics.toString()));

        const std::unique_ptr<Report> copy = copyReport(loaded, templateKinds());
        QVERIFY(copy);
        QCOMPARE(test::treeDifference(loaded, *copy), QString());
        // Positions and the file name are compared on their own, since the serialized bytes at the
        // end do not carry them.
        QCOMPARE(positions(*copy), positions(loaded));
        QCOMPARE(copy->fileName(), loaded.fileName());
        QCOMPARE(io::serializeReport(*copy), io::serializeReport(loaded));
    }

    void copyOfAnUnknownKindFails()
    {
        Report report;
        Diagnostics diagnostics;
        QVERIFY(io::loadReportFromData(report, scriptedTitle, QStringLiteral("titul.sestava"), diagnostics));
        // With an empty registry no item of the template can be made, and the result is null and
        // not a copy with items left out.
        QVERIFY(copyReport(report, KindRegistry({})) == nullptr);
    }

    void fillWorksOnItsOwnCopy()
    {
        Report report;
        Diagnostics loaded;
        QVERIFY(io::loadReportFromData(report, scriptedTitle, QStringLiteral("titul.sestava"), loaded));
        // Points into the caller's report, which keeps ownership, so the checks after the fill see
        // what happened to that report and not to the run's copy.
        auto* title = report.findChild<TextObject*>(QStringLiteral("Nadpis"));
        run::ReportRun run(report, loaded);
        QVERIFY(run.isRunnable());
        // The run took its copy when it was made: later edits are the holder's.
        title->text = QStringLiteral("Upraveno");

        page::PreparedReport out;
        bool ok = false;
        // The fill runs on another thread, as the preview runs it.
        std::thread([&] { ok = run.fill(FillOptions{}, out); }).join();
        QVERIFY2(ok, qPrintable(run.diagnostics().toString()));
        const QString dump = page::dumpPreparedReport(out);
        // The script's change shows in the pages, and stays in the copy.
        QVERIFY2(dump.contains(QStringLiteral("Ze skriptu")) && !dump.contains(QStringLiteral("Upraveno")),
                 qPrintable(dump));
        QCOMPARE(title->text, QStringLiteral("Upraveno"));
        QCOMPARE(title->width, 100.0);

        // The copy is put back after each fill: a second fill gives the same pages.
        page::PreparedReport again;
        // This fill runs on the test's own thread after one on another thread, so the same run has
        // to work from both.
        QVERIFY(run.fill(FillOptions{}, again));
        QCOMPARE(page::dumpPreparedReport(again), dump);
    }

    // An outline text is an expression, or a text with [inserts] as a text
    // object's contents are written.
    void outlineTextForms_data()
    {
        QTest::addColumn<QString>("outlineText");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("expression") << QStringLiteral("'Řádek ' + Line")
                                    << QStringList{QStringLiteral("Řádek 1"), QStringLiteral("Řádek 2")};
        QTest::newRow("insert alone") << QStringLiteral("[Line]") << QStringList{QStringLiteral("1"), QStringLiteral("2")};
        // As a script this does not parse, so it can only be a text with an insert: for the second
        // row it gives "Řádek 2 z 2".
        QTest::newRow("text with an insert") << QStringLiteral("Řádek [Line] z 2")
                                             << QStringList{QStringLiteral("Řádek 1 z 2"), QStringLiteral("Řádek 2 z 2")};
        // The brackets here belong to the script: String(1)[0] is "1", and with the dot it makes
        // "1.". Read as a text with inserts, the [0] would be taken for an insert.
        QTest::newRow("expression that indexes") << QStringLiteral("String(Line)[0] + '.'")
                                             << QStringList{QStringLiteral("1."), QStringLiteral("2.")};
    }

    void outlineTextForms()
    {
        QFETCH(QString, outlineText);
        QFETCH(QStringList, titles);
        Report report;
        Diagnostics loaded;
        // The outline text goes into an attribute in double quotes, so it is escaped first to keep
        // the XML well formed. The band has no data set; rowCount makes its two rows, and Line
        // counts them as 1 and 2.
        const QByteArray xml = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                 "<sestava version=\"1\" name=\"Osnova\"><page name=\"Strana\">"
                                                 "<band name=\"Radek\" type=\"MasterData\" height=\"10\" "
                                                 "rowCount=\"2\" outlineText=\"")
                               + outlineText.toHtmlEscaped().toUtf8()
                               + QByteArrayLiteral("\"><text name=\"Text\" width=\"100\" height=\"8\">"
                                                   "<content>[Line]</content></text></band></page></sestava>\n");
        QVERIFY2(io::loadReportFromData(report, xml, QStringLiteral("osnova.sestava"), loaded), qPrintable(loaded.toString()));
        run::ReportRun run(report, loaded);
        page::PreparedReport out;
        QVERIFY2(run.fill(FillOptions{}, out), qPrintable(run.diagnostics().toString()));
        QStringList shown;
        // The band gives one entry for each row, in the order of the rows, so the titles can be
        // compared as a list.
        for (const page::OutlineEntry& entry : out.outline())
            shown << entry.title;
        QCOMPARE(shown, titles);
    }
};

QTEST_MAIN(TestReportRun)
#include "tst_report_run.moc"
