// The validator: every structural fault of a template, with its item.

#include "io/report_loader.h"
#include "io/validator.h"
#include "model/band.h"
#include "model/data_items.h"
#include "model/dialog_controls.h"
#include "model/report_page.h"
#include "sample_kind.h"
#include "sample_reports.h"

#include <QtTest>

#include <functional>
#include <limits>
#include <map>

using namespace sestava;

namespace {

// Lookup goes through QObject::findChild, which searches the whole tree under the report by object
// name and type T. The name must exist in the sample report: Q_ASSERT stops a debug build on a
// miss, but in a build without asserts a null pointer comes back and the caller dereferences it.
// The report keeps ownership of the item.
template <class T>
T* find(const Report& report, const char* name)
{
    T* item = report.findChild<T*>(QString::fromUtf8(name));
    Q_ASSERT(item);
    return item;
}

// A kind a host might build in code without adding it to the registry.
class StampObject : public test::SampleObject {
    Q_OBJECT
    Q_CLASSINFO("element", "razitko")
public:
    using SampleObject::SampleObject;
};

// A control of kind T on a new dialog page of the report.
template <class T>
T* addControl(Report& report, const char* name)
{
    // Parenting the page to the report and the control to the page hands both to the report, so
    // callers may change the returned control but must not delete it.
    auto* page = new DialogPage(&report);
    page->setName(QStringLiteral("Dotaz"));
    auto* control = new T(page);
    control->setName(QString::fromUtf8(name));
    return control;
}

using Fault = std::function<void(Report&)>;

// Each fault turns the valid full report into one with that fault.
const std::map<QString, Fault>& faults()
{
    // Keys must match the row names in faults_data letter for letter, because the test looks them
    // up with at(), which throws on an unknown key. An entry that has no row there is simply not
    // run.
    static const std::map<QString, Fault> table{
        {QStringLiteral("band in the wrong place"),
         [](Report& r) {
             // The constructor takes the page as parent without asking acceptsChild, which is what
             // lets a group footer sit directly on a page here.
             auto* band = new Band(r.pages()[0]);
             band->setName(QStringLiteral("Osirela"));
             band->type = Band::Type::GroupFooter;
         }},
        {QStringLiteral("kind not registered"),
         [](Report& r) { (new StampObject(find<ReportObject>(r, "Vzorek")->parent()))->setName(QStringLiteral("Razitko")); }},
        {QStringLiteral("unknown data set"), [](Report& r) { find<Band>(r, "Polozka")->dataSet = QStringLiteral("Neni"); }},
        {QStringLiteral("unknown connection"),
         [](Report& r) { find<SqlQueryDataSet>(r, "Faktury")->connection = QStringLiteral("Nikde"); }},
        {QStringLiteral("query without SQL"), [](Report& r) { find<SqlQueryDataSet>(r, "Faktury")->sql = QStringLiteral("  \n"); }},
        {QStringLiteral("connection without database"), [](Report& r) { find<Connection>(r, "Demo")->database.clear(); }},
        {QStringLiteral("relation to unknown data set"),
         [](Report& r) { find<Relation>(r, "FakturaPolozky")->detail = QStringLiteral("Nic"); }},
        {QStringLiteral("relation fields do not pair"),
         [](Report& r) { find<Relation>(r, "FakturaPolozky")->detailFields = QStringLiteral("a, b"); }},
        {QStringLiteral("group without condition"), [](Report& r) { find<Band>(r, "Mesto")->condition.clear(); }},
        {QStringLiteral("group without data"), [](Report& r) { delete find<Band>(r, "Faktura"); }},
        {QStringLiteral("negative band height"), [](Report& r) { find<Band>(r, "Paticka")->height = -1; }},
        {QStringLiteral("data band without data prints once"), [](Report& r) { find<Band>(r, "Rozpis")->rowCount = 0; }},
        {QStringLiteral("object below its band"), [](Report& r) { find<ReportObject>(r, "Vzorek")->top = 10; }},
        {QStringLiteral("object beyond the page"), [](Report& r) { find<ReportObject>(r, "Vzorek")->left = 150; }},
        {QStringLiteral("unknown style"), [](Report& r) { find<ReportObject>(r, "Vzorek")->style = QStringLiteral("Zadny"); }},
        {QStringLiteral("name used twice"), [](Report& r) { find<Band>(r, "Paticka")->setName(QStringLiteral("Vzorek")); }},
        {QStringLiteral("margins leave no room"), [](Report& r) { find<ReportPage>(r, "Obalka")->leftMargin = 230; }},
        {QStringLiteral("custom paper without size"), [](Report& r) { find<ReportPage>(r, "Obalka")->paperHeight = 0; }},
        {QStringLiteral("paper longer than any"), [](Report& r) { find<ReportPage>(r, "Obalka")->paperHeight = 1e308; }},
        {QStringLiteral("negative margin"), [](Report& r) { find<ReportPage>(r, "Obalka")->topMargin = -5; }},
        {QStringLiteral("band higher than any paper"), [](Report& r) { find<Band>(r, "Paticka")->height = 1e308; }},
        {QStringLiteral("label column wider than any paper"), [](Report& r) { find<Band>(r, "Rozpis")->columnWidth = 2e4; }},
        {QStringLiteral("object wider than any paper"), [](Report& r) { find<ReportObject>(r, "Vzorek")->width = 1e308; }},
        {QStringLiteral("object far off the page"), [](Report& r) { find<ReportObject>(r, "Vzorek")->left = -1e9; }},
        {QStringLiteral("object position not a number"),
         [](Report& r) { find<ReportObject>(r, "Vzorek")->top = std::numeric_limits<double>::quiet_NaN(); }},
        {QStringLiteral("band height infinite"),
         [](Report& r) { find<Band>(r, "Paticka")->height = std::numeric_limits<double>::infinity(); }},
        {QStringLiteral("dialog list from unknown data set"),
         [](Report& r) {
             // Setting the key field as well keeps this to one fault; a list without it is the
             // next entry's case.
             auto* list = addControl<DialogComboBox>(r, "Volba");
             list->dataSet = QStringLiteral("Zadna");
             list->keyField = QStringLiteral("id");
         }},
        {QStringLiteral("dialog list without key field"),
         [](Report& r) { addControl<DialogListBox>(r, "Volba")->dataSet = QStringLiteral("Faktury"); }},
        {QStringLiteral("dialog control sets unknown variable"),
         [](Report& r) { addControl<DialogEdit>(r, "Pole")->variable = QStringLiteral("nikde"); }},
        {QStringLiteral("dialog number range reversed"),
         [](Report& r) {
             // With a minimum of 5 and a maximum of 1 no number can fit the range.
             auto* number = addControl<DialogNumberEdit>(r, "Pocet");
             number->minimum = 5;
             number->maximum = 1;
         }},
        {QStringLiteral("dialog control named like an object"), [](Report& r) { addControl<DialogEdit>(r, "Vzorek"); }},
        {QStringLiteral("no pages"),
         [](Report& r) {
             // Deleting a page also removes it from its parent's children, so the report ends up
             // with none.
             for (ReportPage* page : r.pages())
                 delete page;
         }},
    };
    return table;
}

} // namespace

// Data runs from faults_data through the fault table into faults(): a row names a fault, the table
// supplies the function that breaks a newly built report, and the row's other columns say which
// single diagnostic must come out. A new fault therefore needs both a table entry and a row.
class TestTemplateValidator : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once, before the other slots, so the sample kind is registered by
    // the time a report is validated. StampObject is left out of that registration on purpose for
    // its row.
    void initTestCase() { test::registerSampleKind(); }
    void validReportHasNoFaults();
    void faults_data();
    // Inside the class this slot hides the free function of the same name, so the table has to be
    // reached as ::faults().
    void faults();
    void faultsPointIntoTheLoadedFile();
};

// This is the baseline for the fault rows: they expect exactly one diagnostic, which only proves
// something if the untouched report yields none.
void TestTemplateValidator::validReportHasNoFaults()
{
    Report report;
    test::buildFullReport(report);
    Diagnostics diagnostics;
    // A true result alone would not do, since warnings leave it true; the empty list is checked as
    // well.
    QVERIFY(io::validateReport(report, diagnostics));
    QVERIFY2(diagnostics.isEmpty(), qPrintable(diagnostics.toString()));
}

void TestTemplateValidator::faults_data()
{
    // The fault column repeats the row's tag as a string, because the test function needs it as
    // the key into the table.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<Severity>("severity");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("fragment");
    const auto E = Severity::Error;
    const auto W = Severity::Warning;
    // Fragments hold Czech letters and quotation marks, so the char literals are decoded as UTF-8
    // rather than Latin-1.
    auto row = [](const char* fault, Severity s, const char* object, const char* fragment) {
        QTest::newRow(fault) << QString::fromUtf8(fault) << s << QString::fromUtf8(object) << QString::fromUtf8(fragment);
    };
    row("band in the wrong place", E, "Osirela", "<band> typu GroupFooter „Osirela“ nemůže být uvnitř <page> „Strana1“");
    row("kind not registered", E, "Razitko", "<razitko> „Razitko“ není druh, který šablona zná");
    row("unknown data set", E, "Polozka", "neznámou datovou sadu „Neni“");
    row("unknown connection", E, "Faktury", "neznámé připojení „Nikde“");
    row("query without SQL", E, "Faktury", "nemá text SQL");
    row("connection without database", E, "Demo", "nemá zadanou databázi");
    row("relation to unknown data set", E, "FakturaPolozky", "neznámou datovou sadu „Nic“");
    // The numbers are the field counts of the two sides: the fault sets detailFields to "a, b",
    // which makes 2, against 1 on the master side.
    row("relation fields do not pair", E, "FakturaPolozky", "(1 a 2)");
    row("group without condition", E, "Mesto", "nemá podmínku");
    row("dialog list from unknown data set", E, "Volba", "z neznámé datové sady „Zadna“");
    row("dialog list without key field", E, "Volba", "nemá zadané pole s klíčem");
    row("dialog control sets unknown variable", E, "Pole", "neznámou proměnnou sestavy „nikde“");
    row("dialog number range reversed", E, "Pocet", "nejmenší hodnotu větší než největší");
    row("dialog control named like an object", E, "Vzorek", "je použit dvakrát");
    // Band Faktura is the one deleted, yet the diagnostic belongs to Mesto, the group header left
    // without data.
    row("group without data", E, "Mesto", "neobsahuje datový pás");
    row("negative band height", E, "Paticka", "nesmí být záporná");
    row("data band without data prints once", W, "Rozpis", "nemá datovou sadu ani počet řádků, vytiskne se jednou");
    row("object below its band", W, "Vzorek", "přesahuje výšku pásu");
    row("object beyond the page", W, "Vzorek", "přesahuje šířku");
    row("unknown style", W, "Vzorek", "neznámý styl „Zadny“");
    row("name used twice", E, "Vzorek", "„Vzorek“ je použit dvakrát");
    row("margins leave no room", E, "Obalka", "nenechávají žádné místo");
    row("custom paper without size", E, "Obalka", "musí být kladný");
    // 1e308 is a finite double, so a check for infinity or NaN would let it pass; only a range
    // limit catches it.
    row("paper longer than any", E, "Obalka", "Délka paperHeight prvku <page> „Obalka“ je mimo rozsah, který má papír (1e+308 mm)");
    row("negative margin", E, "Obalka", "Délka topMargin prvku <page> „Obalka“ nesmí být záporná (-5 mm)");
    row("band higher than any paper", E, "Paticka", "Délka height prvku <band> typu PageFooter „Paticka“ je mimo rozsah");
    row("label column wider than any paper", E, "Rozpis", "Délka columnWidth prvku");
    row("object wider than any paper", E, "Vzorek", "Délka width prvku");
    // Left may be negative within the limit, and -1e9 is far outside it, hence an error. A left of
    // 150 merely runs over the page edge and stays a warning.
    row("object far off the page", E, "Vzorek", "Zadejte délku od -10000 mm do 10000 mm");
    // Comparisons with NaN are false, so a test such as "greater than the limit" would miss it;
    // the row holds the validator to rejecting it anyway.
    row("object position not a number", E, "Vzorek", "Délka top prvku");
    row("band height infinite", E, "Paticka", "je mimo rozsah, který má papír (inf mm)");
    // With the pages gone the diagnostic names the report itself, and being a warning it still
    // lets validation succeed.
    row("no pages", W, "Přehled faktur", "nemá žádnou stránku");
}

void TestTemplateValidator::faults()
{
    QFETCH(QString, fault);
    QFETCH(Severity, severity);
    QFETCH(QString, object);
    QFETCH(QString, fragment);

    // A new report for each row, because the fault changes or deletes parts of it for good.
    Report report;
    test::buildFullReport(report);
    ::faults().at(fault)(report);
    Diagnostics diagnostics;
    // The return value follows errors alone: it must be true for the warning rows and false for
    // the error rows.
    QCOMPARE(io::validateReport(report, diagnostics), severity != Severity::Error);
    // Exactly the one fault, so that no check reports what another already did.
    QCOMPARE(diagnostics.items().size(), 1u);
    // Indexing is in bounds here because a failed size comparison above has already left the
    // function.
    const Diagnostic& d = diagnostics.items()[0];
    QVERIFY2(d.message.contains(fragment), qPrintable(d.message));
    QCOMPARE(d.severity, severity);
    QCOMPARE(d.object, object);
    QCOMPARE(d.kind, FaultKind::Template);
}

void TestTemplateValidator::faultsPointIntoTheLoadedFile()
{
    // The directory and the file in it are removed when this object goes out of scope, so it has
    // to outlive the load.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chyby.sestava"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<sestava version=\"1\">\n"
               "  <page>\n"
               "    <band name=\"Data\" dataSet=\"Zakaznici\"/>\n"
               "    <band name=\"Skupina\" type=\"GroupHeader\">\n"
               "      <band name=\"Radky\" rowCount=\"2\"/>\n"
               "    </band>\n"
               "  </page>\n"
               "</sestava>\n");
    // Closing flushes the buffered bytes to disk before the loader opens the same path.
    file.close();

    Report report;
    Diagnostics diagnostics;
    // Loading succeeds despite both faults, since they are the validator's to find. Both calls
    // share one list, so the count of 2 also shows that loading added nothing.
    QVERIFY2(io::loadReport(report, path, diagnostics), qPrintable(diagnostics.toString()));
    QVERIFY(!io::validateReport(report, diagnostics));
    QCOMPARE(diagnostics.items().size(), 2u);
    const Diagnostic& unknownSet = diagnostics.items()[0];
    QCOMPARE(unknownSet.file, QDir::toNativeSeparators(path));
    QCOMPARE(unknownSet.object, QStringLiteral("Data"));
    QCOMPARE(unknownSet.line, 4);
    QCOMPARE(unknownSet.column, 5);
    // The order is part of the check: Data comes before Skupina, as in the file.
    const Diagnostic& noCondition = diagnostics.items()[1];
    QCOMPARE(noCondition.object, QStringLiteral("Skupina"));
    QCOMPARE(noCondition.line, 5);
}

QTEST_MAIN(TestTemplateValidator)
#include "tst_template_validator.moc"
