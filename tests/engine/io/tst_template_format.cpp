// The "sestava" file format: exact written form, round trips, bad input,
// migrations and the report object's load.

#include "io/migrations.h"
#include "io/property_codec.h"
#include "io/report_loader.h"
#include "io/report_reader.h"
#include "io/report_writer.h"
#include "model/band.h"
#include "model/data_items.h"
#include "model/dialog_page.h"
#include "model/item_properties.h"
#include "model/report_page.h"
#include "model/style.h"
#include "objects/template_kinds.h"
#include "sample_kind.h"
#include "sample_reports.h"

#include <QDirIterator>
#include <QtTest>

using namespace sestava;

namespace {

// A file that cannot be opened reads as empty, which the comparisons below then show as a
// difference.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every template kept in the source tree that should load without errors:
// the demo reports, benchmarks, and the engine's test data (golden tests,
// this folder's own) except folders of faulty ones named "bad".
QStringList committedTemplates()
{
    // The result feeds the rows of committedTemplatesLoadAndSaveUnchanged, so a template added to
    // one of these folders is tested without touching the code.
    QStringList out;
    const QString root = QStringLiteral(SESTAVA_SOURCE_DIR);
    for (const char* folder : {"examples", "bench", "tests/engine"}) {
        QDirIterator it(root + u'/' + QLatin1String(folder), {QStringLiteral("*.sestava")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.contains(QStringLiteral("/bad/")))
                out << path;
        }
    }
    // QDirIterator promises no order; sorting keeps the rows the same from run to run.
    out.sort();
    return out;
}

// The first line where two texts differ, as "line N: got … expected …"; empty when equal.
QString firstDifference(const QString& actual, const QString& expected)
{
    const QStringList a = actual.split(u'\n');
    const QStringList e = expected.split(u'\n');
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QString al = i < a.size() ? a[i] : QStringLiteral("(konec)");
        const QString el = i < e.size() ? e[i] : QStringLiteral("(konec)");
        // The two texts go into one arg() call, so a %3 inside a template line is not taken for a
        // place marker.
        if (al != el)
            return QStringLiteral("line %1:\n  written: %2\n  file:    %3").arg(i + 1).arg(al, el);
    }
    return {};
}

// Gives the first message that contains the fragment, or null. The result points at an entry of
// the diagnostics, so use it before they are cleared or added to.
const Diagnostic* findDiagnostic(const Diagnostics& diagnostics, const QString& fragment)
{
    for (const Diagnostic& d : diagnostics.items())
        if (d.message.contains(fragment))
            return &d;
    return nullptr;
}

// Moves each stored value of a plain type off its default, so a round trip
// shows that the format reads back what it wrote for that property.
void changeEveryPlainProperty(ReportItem& item)
{
    // Properties of other types, such as colours, fonts and byte arrays, keep their defaults here;
    // buildFullReport is what covers those.
    for (const QMetaProperty& p : storedProperties(*item.metaObject())) {
        const QVariant value = p.read(&item);
        // Tested first, because an enum property needs a value from its own key list and not a
        // number shifted by two.
        if (p.isEnumType()) {
            const QMetaEnum e = p.enumerator();
            // Takes the last key, which differs from the default as long as the default is not
            // listed last. An enum with a single key has nothing to change to.
            if (e.keyCount() > 1)
                p.write(&item, e.value((e.keyCount() - 1)));
        } else if (value.typeId() == QMetaType::Bool) {
            p.write(&item, !value.toBool());
        } else if (value.typeId() == QMetaType::Int) {
            p.write(&item, value.toInt() + 2);
        } else if (value.typeId() == QMetaType::Double) {
            // 1.25 has an exact binary form and a fraction, so a writer that dropped the decimals
            // would be caught.
            p.write(&item, value.toDouble() + 1.25);
        } else if (value.typeId() == QMetaType::QString && qstrcmp(p.name(), "objectName") != 0) {
            // The name is left alone because everyKindRoundTrips sets it and then looks for it in
            // the written text. The added letter is outside ASCII, so the encoding is tested as
            // well.
            p.write(&item, value.toString() + QStringLiteral("Ž"));
        }
    }
}

} // namespace

class TestTemplateFormat : public QObject {
    Q_OBJECT
private slots:
    // Runs before the data functions, so templateKinds() already holds SampleObject when
    // everyKindRoundTrips_data lists the kinds, and the <sample> elements in the texts below can
    // be read.
    void initTestCase() { test::registerSampleKind(); }
    void writtenFormIsExact();
    void freshItemsWriteOnlyWhatDiffers();
    void codeBuiltReportRoundTrips();
    void everyKindRoundTrips_data();
    void everyKindRoundTrips();
    void committedTemplatesLoadAndSaveUnchanged_data();
    void committedTemplatesLoadAndSaveUnchanged();
    void badInput_data();
    void badInput();
    void malformedXmlKeepsWhatWasRead();
    void declaredEncodingIsHonoured();
    void propertyElementsDoNotClashWithKinds();
    void migrationStepsApplyInOrder();
    void missingMigrationStepIsAnError();
    void loadFromFileReplacesTheReport();
    void loadFromMissingFileEmptiesTheReport();
    void saveIsAtomicAndReportsFailure();
};

// Pins the text byte for byte: the name comes first among an item's attributes, values at their
// defaults are left out, children are indented by two spaces and an item without content closes
// itself. Any change here alters every saved template.
void TestTemplateFormat::writtenFormIsExact()
{
    Report report;
    report.setName(QStringLiteral("Malá"));
    report.script = QStringLiteral("var a = 1 < 2;");
    // An item is placed by the parent given to its constructor, which also owns it, so the raw
    // pointers need no delete. The order of creation is the order in the file.
    auto* page = new ReportPage(&report);
    page->setName(QStringLiteral("Strana1"));
    auto* header = new Band(page);
    header->setName(QStringLiteral("Hlavicka"));
    header->type = Band::Type::PageHeader;
    auto* data = new Band(page);
    data->setName(QStringLiteral("Data"));
    data->height = 5;
    data->rowCount = 3;
    auto* sample = new test::SampleObject(data);
    sample->setName(QStringLiteral("Popis"));
    sample->count = 2;
    // Covers the characters that must be escaped in an attribute: the quote, the ampersand and
    // both angle brackets.
    sample->label = QStringLiteral("a \"b\" & <c>");
    // An XML parser turns a bare carriage return with line feed into a line feed alone. Written as
    // &#13; the carriage return survives, so the value reads back unchanged.
    sample->note = QStringLiteral("x\r\ny");

    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<sestava version=\"1\" name=\"Malá\">\n"
                                "  <script><![CDATA[var a = 1 < 2;]]></script>\n"
                                "  <page name=\"Strana1\">\n"
                                "    <band name=\"Hlavicka\" type=\"PageHeader\"/>\n"
                                "    <band name=\"Data\" type=\"MasterData\" height=\"5\" rowCount=\"3\">\n"
                                "      <sample name=\"Popis\" count=\"2\" label=\"a &quot;b&quot; &amp; &lt;c&gt;\">\n"
                                "        <note>x&#13;\ny</note>\n"
                                "      </sample>\n"
                                "    </band>\n"
                                "  </page>\n"
                                "</sestava>\n";
    // Compared as strings so that a failure prints readable text with its accents.
    QCOMPARE(QString::fromUtf8(io::serializeReport(report)), QString::fromUtf8(expected));
}

void TestTemplateFormat::freshItemsWriteOnlyWhatDiffers()
{
    // The report already has its data dictionary, yet an empty one leaves no <data> element
    // behind.
    Report report;
    QCOMPARE(io::serializeReport(report),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sestava version=\"1\"/>\n"));

    auto* page = new ReportPage(&report);
    auto* band = new Band(page);
    band->setName(QStringLiteral("Pas1"));
    band->type = Band::Type::ColumnFooter;
    new Style(&report);
    // With a child in it, the data dictionary does get written.
    new Connection(report.data());
    // Taken while the band is still a ColumnFooter. The checks on text further down use this
    // version, not the one after the type changes.
    const QByteArray text = io::serializeReport(report);
    QVERIFY2(text.contains("<band name=\"Pas1\" type=\"ColumnFooter\"/>"), text.constData());
    // The type is written even when it is the default.
    band->type = Band::Type::MasterData;
    QVERIFY(io::serializeReport(report).contains("<band name=\"Pas1\" type=\"MasterData\"/>"));
    // The line breaks are part of the check: they show the indentation and that a page without a
    // name writes no attributes at all.
    QVERIFY2(text.contains("\n  <page>\n"), text.constData());
    QVERIFY2(text.contains("\n  <style/>\n"), text.constData());
    QVERIFY2(text.contains("\n    <connection/>\n"), text.constData());
}

// Goes from objects to text, to objects and back to text. treeDifference names the property that
// got lost, and the comparison of the two texts also catches a change in how or in which order
// things are written.
void TestTemplateFormat::codeBuiltReportRoundTrips()
{
    Report built;
    test::buildFullReport(built);
    const QByteArray text = io::serializeReport(built);

    Report loaded;
    Diagnostics diagnostics;
    QVERIFY2(io::loadReportFromData(loaded, text, QStringLiteral("full"), diagnostics), qPrintable(diagnostics.toString()));
    // Asked separately because a load with mere warnings, such as an unknown attribute, still
    // returns true.
    QVERIFY2(diagnostics.isEmpty(), qPrintable(diagnostics.toString()));
    const QString difference = test::treeDifference(built, loaded);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(io::serializeReport(loaded), text);
}

// One row for each registered kind, so a new kind is covered as soon as it is registered.
void TestTemplateFormat::everyKindRoundTrips_data()
{
    QTest::addColumn<QString>("element");
    for (const ItemKind& kind : templateKinds().kinds())
        QTest::newRow(qPrintable(kind.element)) << kind.element;
}

// Puts one item of the kind, with its plain properties changed, into the first place that takes
// it, then saves, loads and compares. A kind that no place accepts fails the test, and then places
// needs a new entry.
void TestTemplateFormat::everyKindRoundTrips()
{
    QFETCH(QString, element);
    const ItemKind* kind = templateKinds().find(element);
    QVERIFY(kind);

    // One place of each sort where an item may stand.
    Report built;
    auto* query = new SqlQueryDataSet(built.data());
    query->setName(QStringLiteral("Dotaz"));
    auto* page = new ReportPage(&built);
    page->setName(QStringLiteral("Strana"));
    auto* band = new Band(page);
    band->setName(QStringLiteral("Pas"));
    band->type = Band::Type::MasterData;
    band->rowCount = 1;
    auto* dialog = new DialogPage(&built);
    dialog->setName(QStringLiteral("Dialog"));

    // The report makes its own data dictionary and a template may hold just one, so that kind is
    // tested on the existing object instead of a new one.
    ReportItem* item = built.data();
    if (kind->meta != &DataDictionary::staticMetaObject) {
        // Created without a parent, so nothing owns it until setParent() below puts it into the
        // report.
        item = kind->create(nullptr);
        QCOMPARE(item->metaObject(), kind->meta);
    }
    // Must differ from the names of the fixed items above, since a repeated name would be reported
    // as an error.
    item->setName(QStringLiteral("Vzor"));
    // Has to come before the search for a place, as acceptsChild() may depend on a property: a
    // band's type decides whether a page takes it.
    changeEveryPlainProperty(*item);
    if (item != built.data()) {
        const std::vector<ReportItem*> places{&built, built.data(), query, page, band, dialog};
        // The first place in the list that accepts the item wins, from the report itself down to
        // the dialog.
        auto place = std::find_if(places.begin(), places.end(), [&](ReportItem* p) { return p->acceptsChild(*item); });
        QVERIFY2(place != places.end(), "no place in a template takes this kind");
        item->setParent(*place);
    }

    const QByteArray text = io::serializeReport(built);
    QVERIFY2(text.contains("<" + element.toUtf8() + " name=\"Vzor\""), text.constData());
    Report loaded;
    Diagnostics diagnostics;
    QVERIFY2(io::loadReportFromData(loaded, text, element, diagnostics), qPrintable(diagnostics.toString()));
    QVERIFY2(diagnostics.isEmpty(), qPrintable(diagnostics.toString()));
    const QString difference = test::treeDifference(built, loaded);
    QVERIFY2(difference.isEmpty(), qPrintable(difference + u'\n' + QString::fromUtf8(text)));
}

// Rows are named by the path below the source directory, so the same name selects a template on
// any machine.
void TestTemplateFormat::committedTemplatesLoadAndSaveUnchanged_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& path : committedTemplates())
        QTest::newRow(qPrintable(QDir(QStringLiteral(SESTAVA_SOURCE_DIR)).relativeFilePath(path))) << path;
}

void TestTemplateFormat::committedTemplatesLoadAndSaveUnchanged()
{
    QFETCH(QString, path);
    Report report;
    Diagnostics diagnostics;
    QVERIFY2(io::loadReport(report, path, diagnostics), qPrintable(diagnostics.toString()));
    // Stricter than the load itself: a committed template may not cause even a warning.
    QVERIFY2(diagnostics.isEmpty(), qPrintable(diagnostics.toString()));
    const QByteArray written = io::serializeReport(report);
    // Hand-written templates are brought to the saved form on purpose with
    // SESTAVA_REWRITE_TEMPLATES=1 (then check the diff before committing).
    if (qEnvironmentVariableIntValue("SESTAVA_REWRITE_TEMPLATES") == 1 && written != readAll(path)) {
        QString error;
        QVERIFY2(io::saveReport(report, path, &error), qPrintable(error));
    }
    // The file is read again here, so after a rewrite the comparison is with the new content and
    // passes.
    const QString difference = firstDifference(QString::fromUtf8(written), QString::fromUtf8(readAll(path)));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestTemplateFormat::badInput_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<Severity>("severity");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("fragment");

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sestava version=\"1\">\n";
    const QByteArray page = head + "  <page name=\"P\">\n";
    const QByteArray end = "  </page>\n</sestava>\n";
    // The severity also decides the result of the load: a row marked E must fail, a row marked W
    // must succeed.
    const auto E = Severity::Error;
    const auto W = Severity::Warning;

    QTest::newRow("malformed XML") << page + "    <band name=\"B\">\n  </page>\n</sestava>\n" << E << 5 << 10
                                   << QString() << "platné XML";
    QTest::newRow("not XML") << QByteArray("toto není šablona") << E << 1 << 2 << QString() << "platné XML";
    QTest::newRow("empty file") << QByteArray() << E << 1 << 1 << QString() << "platné XML";
    QTest::newRow("wrong root") << QByteArray("<?xml version=\"1.0\"?>\n<report version=\"1\"/>\n") << E << 2 << 1
                                << QString() << "<report>";
    QTest::newRow("missing version") << QByteArray("<sestava>\n</sestava>\n") << E << 1 << 1 << QString()
                                     << "Chybí verze";
    QTest::newRow("version not a number") << QByteArray("<sestava version=\"jedna\"/>") << E << 1 << 1 << QString()
                                          << "„jedna“";
    // The current format is version 1, so 2 counts as newer. When the version goes up, this row
    // has to move with it.
    QTest::newRow("newer version") << QByteArray("<sestava version=\"2\"/>") << E << 1 << 1 << QString()
                                   << "novější verzí";
    QTest::newRow("version without migration") << QByteArray("<sestava version=\"0\"/>") << E << 1 << 1 << QString()
                                               << "verze 0 už nelze načíst";
    // The unknown element has no item of its own, so the warning names the page around it.
    QTest::newRow("unknown element") << page + "    <widget name=\"W\"/>\n" + end << W << 4 << 5 << "P"
                                     << "Neznámý prvek <widget>";
    QTest::newRow("unknown attribute") << page + "    <band name=\"B\" colour=\"red\"/>\n" + end << W << 4 << 5 << "B"
                                       << "Neznámý atribut „colour“";
    QTest::newRow("bad enum key") << page + "    <band name=\"B\" type=\"Header\"/>\n" + end << E << 4 << 5 << "B"
                                  << "„Header“ atributu „type“";
    // A decimal comma is refused whatever the locale, since the format writes numbers with a
    // point.
    QTest::newRow("bad number") << page + "    <band name=\"B\" height=\"1,5\"/>\n" + end << E << 4 << 5 << "B"
                                << "„1,5“ atributu „height“";
    QTest::newRow("bad integer") << page + "    <band name=\"B\" rowCount=\"3.5\"/>\n" + end << E << 4 << 5 << "B"
                                 << "celé číslo";
    QTest::newRow("bad boolean") << page + "    <band name=\"B\" canGrow=\"ano\"/>\n" + end << E << 4 << 5 << "B"
                                 << "true nebo false";
    QTest::newRow("bad colour") << head + "  <style name=\"S\" textColor=\"red\"/>\n</sestava>\n" << E << 3 << 3 << "S"
                                << "#rrggbb";
    QTest::newRow("bad font") << head + "  <style name=\"S\" font=\"Arial\"/>\n</sestava>\n" << E << 3 << 3 << "S"
                              << "písmo";
    QTest::newRow("bad frame") << head + "  <style name=\"S\" frame=\"all thick\"/>\n</sestava>\n" << E << 3 << 3 << "S"
                               << "rámeček";
    QTest::newRow("bad base64") << page + "    <band name=\"B\">\n      <sample name=\"V\">\n        <bytes>*</bytes>\n"
                                       "      </sample>\n    </band>\n" + end
                                << E << 6 << 9 << "V" << "base64";
    // The element is known and so is its type; what fails is the place, because the allowed
    // parents of a band depend on that type.
    QTest::newRow("band not allowed on page") << page + "    <band name=\"F\" type=\"GroupFooter\"/>\n" + end << E << 4 << 5
                                              << "F" << "nemůže být uvnitř <page> „P“";
    QTest::newRow("kind not allowed there") << page + "    <variable name=\"v\"/>\n" + end << E << 4 << 5 << "v"
                                            << "nemůže být uvnitř";
    QTest::newRow("second data dictionary") << head + "  <data/>\n  <data/>\n</sestava>\n" << E << 4 << 3 << QString()
                                            << "jen jednou";
    // Reported at the second of the two, with the line of the first one in the message.
    QTest::newRow("duplicate sibling name")
        << head + "  <variable name=\"x\"/>\n  <variable name=\"x\"/>\n</sestava>\n" << E << 4 << 3 << "x"
        << "„x“ je použit dvakrát: <variable> „x“ na řádku 3";
    QTest::newRow("duplicate name across the report")
        << head + "  <data>\n    <csv name=\"Data\" file=\"a.csv\"/>\n  </data>\n  <page>\n"
                  "    <band name=\"Data\" dataSet=\"Data\"/>\n  </page>\n</sestava>\n"
        << E << 7 << 5 << "Data" << "<csv> „Data“ na řádku 4 a <band> typu MasterData „Data“";
    QTest::newRow("nested too deep") << head + QByteArray("<x>").repeated(300) << E << 3 << 601 << QString()
                                     << "vnořené hlouběji";
    QTest::newRow("text where none belongs") << page + "    nějaký text\n" + end << W << 3 << 3 << "P" << "Text uvnitř";
}

// One body for all rows: the result must follow the severity, and the message with the expected
// fragment must carry the right kind, file, object and place.
void TestTemplateFormat::badInput()
{
    QFETCH(QByteArray, xml);
    QFETCH(Severity, severity);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, object);
    QFETCH(QString, fragment);

    Report report;
    Diagnostics diagnostics;
    // The file name is only a label for the messages; nothing is opened.
    const bool ok = io::loadReportFromData(report, xml, QStringLiteral("vadna.sestava"), diagnostics);
    QCOMPARE(ok, severity != Severity::Error);
    // Searched by fragment, so a row does not break when the same input gives other messages too.
    const Diagnostic* d = findDiagnostic(diagnostics, fragment);
    QVERIFY2(d, qPrintable(diagnostics.toString()));
    QCOMPARE(d->severity, severity);
    QCOMPARE(d->kind, FaultKind::Template);
    QCOMPARE(d->file, QStringLiteral("vadna.sestava"));
    QCOMPARE(d->object, object);
    QCOMPARE(d->line, line);
    QCOMPARE(d->column, column);
}

// The text ends inside the start tag of band C. That tag is never completed, so C is dropped,
// while the variable, the page and band B read before it stay in the report although the load
// fails.
void TestTemplateFormat::malformedXmlKeepsWhatWasRead()
{
    const QByteArray xml = "<sestava version=\"1\">\n  <variable name=\"a\"/>\n  <page name=\"P\">\n"
                           "    <band name=\"B\" type=\"PageHeader\"/>\n    <band name=\"C\"\n";
    Report report;
    Diagnostics diagnostics;
    QVERIFY(!io::loadReportFromData(report, xml, QStringLiteral("x"), diagnostics));
    QCOMPARE(report.variables().size(), 1u);
    QCOMPARE(report.pages().size(), 1u);
    QCOMPARE(report.pages()[0]->bands().size(), 1u);
    QCOMPARE(report.pages()[0]->bands()[0]->type, Band::Type::PageHeader);
}

// The reader must decode by the encoding the XML declaration names. The literal is split after
// \xf8 because the "e" that follows is a hex digit and would be taken into the escape.
void TestTemplateFormat::declaredEncodingIsHonoured()
{
    // "Přehled" in windows-1250: ř is 0xF8.
    const QByteArray cp1250 = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
                              "<sestava version=\"1\" name=\"P\xf8" "ehled\">\n  <variable name=\"\xe8\xed" "slo\"/>\n</sestava>\n";
    Report report;
    Diagnostics diagnostics;
    QVERIFY2(io::loadReportFromData(report, cp1250, QStringLiteral("x"), diagnostics), qPrintable(diagnostics.toString()));
    QCOMPARE(report.name(), QStringLiteral("Přehled"));
    QCOMPARE(report.variables().at(0)->name(), QStringLiteral("číslo"));
    QCOMPARE(report.variables().at(0)->sourcePosition().line, 3);

    // The same bytes claimed to be UTF-8 are not valid UTF-8.
    QByteArray wrong = cp1250;
    // Changes the declaration alone. The byte 0xF8 cannot occur in UTF-8 at all, so the load must
    // fail instead of putting in replacement characters.
    wrong.replace("windows-1250", "UTF-8");
    QVERIFY(!io::loadReportFromData(report, wrong, QStringLiteral("x"), diagnostics));
    QVERIFY(findDiagnostic(diagnostics, QStringLiteral("nejsou platné v kódování UTF-8")));
}

// Inside an item, a child element is either a property, such as <note>, or a child item, such as
// <band>. Only the element name tells them apart, so no property may use the name of a kind.
void TestTemplateFormat::propertyElementsDoNotClashWithKinds()
{
    std::vector<QString> elements;
    // Report is put in by hand so that properties of the root, such as the script, are checked as
    // well.
    std::vector<const QMetaObject*> metas{&Report::staticMetaObject};
    for (const ItemKind& kind : templateKinds().kinds()) {
        elements.push_back(kind.element);
        metas.push_back(kind.meta);
    }
    for (const QMetaObject* meta : metas)
        for (const QMetaProperty& p : storedProperties(*meta)) {
            // Asks for every stored property, including those usually written as attributes,
            // because a value with a line break may need the element form.
            const QString element = io::propertyElement(*meta, p);
            QVERIFY2(std::find(elements.begin(), elements.end(), element) == elements.end(),
                     qPrintable(element));
        }
}

void TestTemplateFormat::migrationStepsApplyInOrder()
{
    // A fake format history: version 1 named the band height "size",
    // version 2 wrote band types in lower case.
    std::vector<QString> applied;
    // A std::function and not a plain lambda, since it has to call itself through the captured
    // reference to go down the tree.
    std::function<void(io::XmlElement&)> renameSize = [&](io::XmlElement& e) {
        if (e.name == u"band")
            if (const QString* size = e.attribute(QStringLiteral("size"))) {
                // Copied first, because size points at the attribute that the next line removes.
                const QString value = *size;
                e.removeAttribute(QStringLiteral("size"));
                e.setAttribute(QStringLiteral("height"), value);
            }
        for (io::XmlElement& c : e.children)
            renameSize(c);
    };
    std::function<void(io::XmlElement&)> capitalise = [&](io::XmlElement& e) {
        if (const QString* type = e.attribute(QStringLiteral("type")))
            e.setAttribute(QStringLiteral("type"), type->left(1).toUpper() + type->mid(1));
        for (io::XmlElement& c : e.children)
            capitalise(c);
    };
    // Listed in the wrong order, so the steps must be chosen by the version they start from and
    // not by their position. Each step leads one version up.
    const std::vector<io::Migration> steps{
        {2, [&](io::XmlElement& root, Diagnostics&) { applied.push_back(QStringLiteral("2→3")); capitalise(root); }},
        {1, [&](io::XmlElement& root, Diagnostics&) { applied.push_back(QStringLiteral("1→2")); renameSize(root); }},
    };

    io::XmlElement root;
    io::XmlParseError error;
    QVERIFY(io::parseXmlTree("<sestava version=\"1\"><page><band type=\"pageHeader\" size=\"12\"/></page></sestava>",
                             root, error));
    Diagnostics diagnostics;
    // From 1 to 3 takes two steps: size="12" becomes height="12", then "pageHeader" becomes
    // "PageHeader".
    QVERIFY(io::migrate(root, 1, 3, steps, diagnostics));
    QCOMPARE(applied, (std::vector<QString>{QStringLiteral("1→2"), QStringLiteral("2→3")}));
    // Neither step touches the version, so migrate() itself must set it.
    QCOMPARE(*root.attribute(QStringLiteral("version")), QStringLiteral("3"));

    Report report;
    // Read straight from the tree, because the loader would turn down version 3 as newer than it
    // knows.
    io::readReportTree(report, root, templateKinds(), diagnostics);
    QVERIFY2(diagnostics.isEmpty(), qPrintable(diagnostics.toString()));
    const Band* band = report.pages().at(0)->bands().at(0);
    QCOMPARE(band->type, Band::Type::PageHeader);
    QCOMPARE(band->height, 12.0);
}

// The step from 1 to 2 exists and the one from 2 to 3 does not, so the message must name version
// 2, where the chain breaks, and not the version of the file.
void TestTemplateFormat::missingMigrationStepIsAnError()
{
    io::XmlElement root;
    io::XmlParseError error;
    QVERIFY(io::parseXmlTree("<sestava version=\"1\"/>", root, error));
    Diagnostics diagnostics;
    const std::vector<io::Migration> steps{{1, [](io::XmlElement&, Diagnostics&) {}}};
    QVERIFY(!io::migrate(root, 1, 3, steps, diagnostics));
    QVERIFY(findDiagnostic(diagnostics, QStringLiteral("verze 2 už nelze načíst")));
}

// The target first holds the full report with everything set, so anything the load fails to reset
// shows up. The second half loads a faulty file over the result.
void TestTemplateFormat::loadFromFileReplacesTheReport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sestava.sestava"));
    {
        Report source;
        source.setName(QStringLiteral("Ze souboru"));
        // A value that differs from the default shows that the setting comes from the file and not
        // from the reset.
        source.previewThumbnailsVisible = true;
        new ReportPage(&source);
        QString error;
        QVERIFY2(io::saveReport(source, path, &error), qPrintable(error));
    }

    Report report;
    test::buildFullReport(report);
    report.setFileName(QStringLiteral("/jinde/stara.sestava"));
    Diagnostics diagnostics;
    QVERIFY(io::loadFromFile(report, path, diagnostics));
    QVERIFY2(diagnostics.isEmpty(), qPrintable(diagnostics.toString()));
    QCOMPARE(report.fileName(), path);
    QCOMPARE(report.name(), QStringLiteral("Ze souboru"));
    QCOMPARE(report.previewThumbnailsVisible, true);
    // Whatever the template does not set is back at its default.
    QCOMPARE(report.printCopies, 1);
    QCOMPARE(report.previewOutlineVisible, false);
    QCOMPARE(report.previewPageCacheSize, 50);
    QVERIFY(report.script.isEmpty());
    QVERIFY(report.variables().empty());
    QVERIFY(report.styles().empty());
    QVERIFY(report.data()->children().isEmpty());
    QCOMPARE(report.pages().size(), 1u);

    // A faulty template keeps what was read and reports the fault.
    QFile faulty(path);
    // WriteOnly on its own empties the file first, so nothing of the saved template is left behind
    // the new text.
    QVERIFY(faulty.open(QIODevice::WriteOnly));
    faulty.write("<sestava version=\"1\" printCopies=\"dvě\">\n  <variable name=\"v\"/>\n</sestava>\n");
    faulty.close();
    diagnostics.clear();
    // Returns true although an error is recorded, unlike loadReport and loadReportFromData. A
    // caller has to look at the diagnostics to learn about faults in the template.
    QVERIFY(io::loadFromFile(report, path, diagnostics));
    QCOMPARE(report.variables().size(), 1u);
    // The page from the first load is gone, so a faulty template also replaces the report and is
    // not added to it.
    QVERIFY(report.pages().empty());
    QCOMPARE(diagnostics.items().size(), 1u);
    QCOMPARE(diagnostics.items()[0].file, QDir::toNativeSeparators(path));
    QVERIFY(diagnostics.items()[0].message.contains(QStringLiteral("printCopies")));
}

// For loadFromFile a missing file is no fault: it returns false without any message and leaves an
// empty report with no file name. A caller tells this from a faulty template by the result.
void TestTemplateFormat::loadFromMissingFileEmptiesTheReport()
{
    QTemporaryDir dir;
    Report report;
    test::buildFullReport(report);
    report.setFileName(QStringLiteral("/jinde/stara.sestava"));
    Diagnostics diagnostics;
    QVERIFY(!io::loadFromFile(report, dir.filePath(QStringLiteral("neni.sestava")), diagnostics));
    QVERIFY(diagnostics.isEmpty());
    QVERIFY(report.fileName().isEmpty());
    QVERIFY(report.name().isEmpty());
    QVERIFY(report.pages().empty());
    QCOMPARE(report.printCopies, 1);
    // A folder is not a template file.
    QVERIFY(!io::loadFromFile(report, dir.path(), diagnostics));

    // The plain load calls a missing file an error.
    QVERIFY(!io::loadReport(report, dir.filePath(QStringLiteral("neni.sestava")), diagnostics));
    // Unlike loadFromFile, loadReport gives a reason, so whoever calls it can show the message as
    // it is.
    QVERIFY(findDiagnostic(diagnostics, QStringLiteral("nelze otevřít")));
}

// The file must hold exactly what serializeReport gives, and a failed save must return false with
// a message naming the file.
void TestTemplateFormat::saveIsAtomicAndReportsFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.sestava"));
    Report report;
    test::buildFullReport(report);
    QString error;
    QVERIFY2(io::saveReport(report, path, &error), qPrintable(error));
    QCOMPARE(readAll(path), io::serializeReport(report));
    // The saved file is the only one in the folder, so no temporary file may be left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.sestava")});

    // The folder "chybi" does not exist, and saving must not create it.
    QVERIFY(!io::saveReport(report, dir.filePath(QStringLiteral("chybi/b.sestava")), &error));
    QVERIFY2(error.contains(QStringLiteral("nelze uložit")) && error.contains(QStringLiteral("b.sestava")),
             qPrintable(error));
}

// The .moc include below brings in the meta-object code that a Q_OBJECT class defined in a source
// file needs in order to link.
QTEST_MAIN(TestTemplateFormat)
#include "tst_template_format.moc"
