// Dialog pages in the report run: stored as they were written, shown
// through the host before the fill, their values bound into the query of a
// real SQLite file, their handlers run, and a cancel that gives no report.

#include "../fill/golden_case.h"
#include "io/report_loader.h"
#include "io/report_writer.h"
#include "model/dialog_controls.h"
#include "model/report.h"
#include "page/page_dump.h"
#include "page/prepared_report.h"
#include "run/dialog_host.h"
#include "run/report_run.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace sestava;
using namespace Qt::StringLiterals;

namespace {

// Every control kind with values off their defaults, as the writer puts them.
const QByteArray everyControl = R"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="Dialogy">
  <script>function zmena(s) { Poznamka.text = s; }</script>
  <variable name="od" description="Od data" ask="true"/>
  <dialog name="Volba" caption="Výběr" width="120" height="80" onBeforeShow="zmena" onOk="zmena">
    <label name="Popis" left="5" top="5" caption="Město:"/>
    <edit name="Mesto" left="30" top="5" onChange="zmena" variable="od" description="Město" required="true" remember="true" text="Brno"/>
    <memo name="Poznamka" top="12" text="první&#10;druhý"/>
    <checkButton name="Jen" onClick="zmena" caption="Jen zaplacené" checked="true"/>
    <groupBox name="Razeni" height="20" caption="Řazení">
      <radioButton name="Abecedne" caption="Podle jména" checked="true"/>
      <radioButton name="Cislem" top="8" caption="Podle čísla"/>
    </groupBox>
    <comboBox name="Kdo" dataSet="Lide" keyField="id" shownField="jmeno" key="2"/>
    <listBox name="Barva" key="r">
      <items>r=červená
m=modrá</items>
    </listBox>
    <dateEdit name="Den" date="2024-03-05"/>
    <numberEdit name="Kolik" number="2.5" minimum="-5" maximum="10" decimals="1"/>
    <button name="Ok" caption="OK" role="Ok"/>
    <button name="Zpet" caption="Storno" role="Cancel"/>
  </dialog>
</sestava>
)";

// A list of people filtered by what the dialog gives; the data comes from SQLite.
const QByteArray peopleByCity = R"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="Lide">
  <script><![CDATA[function pripravit() { Mesto.text = "Praha"; }
function zmena() { Vyber.caption = "Město: " + Mesto.text; }
function potvrdit() { vybrano = Mesto.text + "/" + Kdo.value; }]]></script>
  <data>
    <connection name="Db" database="data.sqlite"/>
    <query name="Lide" connection="Db">
      <sql>SELECT id, jmeno, mesto FROM lide WHERE mesto = :mesto ORDER BY id</sql>
      <parameter name="mesto" expression="Mesto.value"/>
    </query>
    <query name="Seznam" connection="Db">
      <sql>SELECT id, jmeno FROM lide ORDER BY jmeno</sql>
    </query>
  </data>
  <variable name="nadpis" expression="'Lidé'" description="Nadpis sestavy" ask="true"/>
  <variable name="kdo"/>
  <variable name="vybrano"/>
  <dialog name="Volba" caption="Koho tisknout" onBeforeShow="pripravit" onOk="potvrdit">
    <label name="Vyber" caption="Město:"/>
    <edit name="Mesto" top="7" description="Město" required="true" onChange="zmena"/>
    <comboBox name="Kdo" top="14" dataSet="Seznam" keyField="id" shownField="jmeno" variable="kdo"/>
    <button name="Ok" caption="OK" role="Ok"/>
  </dialog>
  <page name="Strana">
    <band name="Hlava" type="ReportTitle" height="8">
      <text name="Titul" width="150" height="6">
        <content>[nadpis] – [Vyber.caption] – [vybrano] – kdo [kdo]</content>
      </text>
    </band>
    <band name="Radky" height="6" dataSet="Lide">
      <text name="Jmeno" width="100" height="6">
        <content>[Lide.jmeno]</content>
      </text>
    </band>
  </page>
</sestava>
)";

// Two people live in each city, so a filter by either one leaves two of the four rows. The names
// rise in the same order as the ids, so ORDER BY id and ORDER BY jmeno both give Adam, Běta,
// Cyril, Dana.
const char* peopleSql = "CREATE TABLE lide (id INTEGER PRIMARY KEY, jmeno TEXT, mesto TEXT);\n"
                        "INSERT INTO lide VALUES (1, 'Adam', 'Brno');\n"
                        "INSERT INTO lide VALUES (2, 'Běta', 'Praha');\n"
                        "INSERT INTO lide VALUES (3, 'Cyril', 'Brno');\n"
                        "INSERT INTO lide VALUES (4, 'Dana', 'Praha');\n";

// Answers each page by a function of the test; counts what it was shown.
class FakeHost : public run::DialogHost {
public:
    using Reply = std::function<Answer(DialogPage&, run::DialogEvents&)>;
    explicit FakeHost(Reply reply) : m_reply(std::move(reply)) {}
    Answer show(DialogPage& page, run::DialogEvents& events) override
    {
        // The page is noted before the reply runs, so one that the test cancels counts as shown
        // too. The page of asked variables is told by its flag and gets a label of its own in the
        // list.
        shown << (page.asksVariables ? u"(proměnné)"_s : page.name());
        return m_reply(page, events);
    }
    QStringList shown;

private:
    // Called inside show, so whatever a test's lambda captures by reference has to outlive the
    // host; the tests declare those locals before it.
    Reply m_reply;
};

// Finds a control by object name and type at any depth, so a radio button inside a group box is
// found from the page. A wrong name or type gives null, and the callers use the result at once, so
// the names passed in have to match the template's.
template <class T>
T* control(DialogPage& page, const QString& name)
{
    return page.findChild<T*>(name);
}

// The texts of the dump's text items, without their positions.
QStringList texts(const page::PreparedReport& prepared)
{
    QStringList out;
    // Keeps what follows the first quote mark of a text line and drops the last character, the
    // closing quote: a line ending in "Adam" gives Adam. Quote marks within the text itself stay,
    // as the search stops at the first. Lines of other items are left out by their prefix.
    for (const QString& line : page::dumpPreparedReport(prepared).split(u'\n'))
        if (const qsizetype quote = line.indexOf(u'"'); quote >= 0 && line.startsWith(u"  text "))
            out << line.mid(quote + 1).chopped(1);
    return out;
}

} // namespace

// Each test loads a report of its own from a template held in memory; what they share is the
// folder with the SQLite file, which initTestCase makes before them. The tests of a run load the
// template, make a ReportRun, ask its dialogs with a fake host or none, then check the outcome,
// the diagnostics or the filled pages.
class TestDialogRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString error;
        // The templates name the database by the relative data.sqlite, so the file goes into the
        // folder that folderOptions later gives as the template folder. The SQL is decoded as
        // UTF-8 because of names such as Běta.
        QVERIFY2(test::makeSqlite(QString::fromUtf8(peopleSql), m_dir.filePath(u"data.sqlite"_s), &error),
                 qPrintable(error));
    }

    void loadSaveGivesTheSameBytes()
    {
        Report report;
        Diagnostics diagnostics;
        QVERIFY2(io::loadReportFromData(report, everyControl, u"dialogy.sestava"_s, diagnostics),
                 qPrintable(diagnostics.toString()));
        // A load can succeed and still leave diagnostics behind; here the list has to be empty.
        QVERIFY2(diagnostics.items().empty(), qPrintable(diagnostics.toString()));
        // The comparison is of bytes, so moving an attribute or changing the indentation in
        // everyControl breaks it even though the report means the same.
        QCOMPARE(io::serializeReport(report), everyControl);

        const std::vector<DialogPage*> pages = report.dialogPages();
        QCOMPARE(pages.size(), std::size_t(1));
        DialogPage& page = *pages.front();
        // Of the thirteen controls, the label, the group box and the two buttons hold no value,
        // which leaves nine. The two radio buttons are among them, so the search goes into the
        // group box.
        QCOMPARE(page.valueControls().size(), std::size_t(9));
        // The line break is written as a character reference in the attribute, because an XML
        // reader turns a plain line break there into a space.
        QCOMPARE(control<DialogMemo>(page, u"Poznamka"_s)->text, u"první\ndruhý"_s);
        QCOMPARE(control<DialogDateEdit>(page, u"Den"_s)->value(), QVariant(QDate(2024, 3, 5)));
        QCOMPARE(control<DialogNumberEdit>(page, u"Kolik"_s)->value(), QVariant(2.5));
        QCOMPARE(control<DialogRadioButton>(page, u"Abecedne"_s)->parent()->objectName(), u"Razeni"_s);
        const auto* colours = control<DialogListBox>(page, u"Barva"_s);
        // Each line of the items is one choice, split at the equals sign: "m=modrá" gives the key
        // m and the text modrá.
        const std::vector<DialogChoice> items = DialogChoiceControl::parseItems(colours->items);
        QCOMPARE(items.size(), std::size_t(2));
        QCOMPARE(items[1].key.toString(), u"m"_s);
        QCOMPARE(items[1].text, u"modrá"_s);
        QVERIFY(report.variable(u"od"_s)->ask);
    }

    // Values from the dialog reach the query as bound parameters, the
    // variables they set and the handlers' work reach the texts.
    void valuesFilterTheQuery_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("Brno") << u"Brno"_s << QStringList{u"Adam"_s, u"Cyril"_s};
        QTest::newRow("Praha") << u"Praha"_s << QStringList{u"Běta"_s, u"Dana"_s};
        // Bound, never pasted into the SQL: the quote is part of the value.
        QTest::newRow("quote stays a value") << u"x' OR '1'='1"_s << QStringList{};
    }
    void valuesFilterTheQuery()
    {
        QFETCH(QString, city);
        QFETCH(QStringList, names);
        Report report;
        Diagnostics loaded;
        QVERIFY(io::loadReportFromData(report, peopleByCity, m_dir.filePath(u"lide.sestava"_s), loaded));
        QStringList listed;
        // QVERIFY in its usual form returns without a value, which does not fit a lambda that
        // returns an Answer. A step that goes wrong therefore answers Cancel, and the check for
        // Answered below fails.
        FakeHost host([&](DialogPage& page, run::DialogEvents& events) {
            if (page.asksVariables) {
                // The editor on this page bears the variable's name. Its new value replaces the
                // default 'Lidé' at the start of the title.
                control<DialogEdit>(page, u"nadpis"_s)->takeValue(u"Výpis"_s);
                return run::DialogHost::Answer::Ok;
            }
            auto* edit = control<DialogEdit>(page, u"Mesto"_s);
            if (edit->text != u"Praha")
                return run::DialogHost::Answer::Cancel; // onBeforeShow did not run
            // The value goes in before the change is told, because zmena reads Mesto.text to build
            // the label's caption, which the title prints. For Brno the caption becomes "Město:
            // Brno".
            edit->takeValue(city);
            if (!events.changed(*edit))
                return run::DialogHost::Answer::Cancel;
            auto* who = control<DialogComboBox>(page, u"Kdo"_s);
            // The choices come from the query Seznam, so its rows have to be read by the time the
            // page is shown.
            for (const DialogChoice& choice : who->choices())
                listed << choice.key.toString() + u'=' + choice.text;
            // Key 3 is Cyril. It reaches the title through the variable kdo and leaves the rows
            // alone, since the query filters by the city.
            who->takeValue(3);
            return run::DialogHost::Answer::Ok;
        });
        run::ReportRun run(report, loaded);
        QVERIFY(run.hasDialogs());
        FillOptions options = folderOptions();
        QCOMPARE(run.askDialogs(&host, options), run::DialogOutcome::Answered);
        QVERIFY2(!run.diagnostics().hasErrors(), qPrintable(run.diagnostics().toString()));
        // The template's own page comes first and the page of asked variables after it.
        QCOMPARE(host.shown, (QStringList{u"Volba"_s, u"(proměnné)"_s}));
        QCOMPARE(listed, (QStringList{u"1=Adam"_s, u"2=Běta"_s, u"3=Cyril"_s, u"4=Dana"_s}));
        QCOMPARE(run.answers().variables.at(u"kdo"_s), QVariant(qlonglong(3)));

        page::PreparedReport out;
        QVERIFY2(run.fill(options, out), qPrintable(run.diagnostics().toString()));
        const QStringList lines = texts(out);
        // For Brno this is "Výpis – Město: Brno – Brno/3 – kdo 3". The part "Brno/3" is put
        // together by potvrdit, the onOk handler, so it also shows that the handler ran after the
        // host had set both controls.
        QCOMPARE(lines.value(0), u"Výpis – Město: %1 – %1/3 – kdo 3"_s.arg(city));
        // For the city with quotes the list is empty while the title still prints: the query
        // compared mesto with the whole string and no row matched.
        QCOMPARE(lines.mid(1), names);
    }

    // A run made again (the template changed in the preview) fills with the
    // first run's answers, without asking.
    void answersCarryOverToANewRun()
    {
        Report report;
        Diagnostics loaded;
        QVERIFY(io::loadReportFromData(report, peopleByCity, m_dir.filePath(u"lide.sestava"_s), loaded));
        FakeHost host([](DialogPage& page, run::DialogEvents&) {
            if (!page.asksVariables)
                control<DialogEdit>(page, u"Mesto"_s)->takeValue(u"Brno"_s);
            return run::DialogHost::Answer::Ok;
        });
        run::ReportRun first(report, loaded);
        FillOptions options = folderOptions();
        QCOMPARE(first.askDialogs(&host, options), run::DialogOutcome::Answered);
        run::ReportRun again(report, loaded);
        // Has to come before the fill: this run does not ask its dialogs, so these answers are
        // where its city comes from.
        again.setAnswers(first.answers());
        page::PreparedReport out;
        QVERIFY2(again.fill(options, out), qPrintable(again.diagnostics().toString()));
        // The two names show that the answer came over: pripravit alone would give Praha with Běta
        // and Dana, and an empty city would give no rows.
        QCOMPARE(texts(out).mid(1), (QStringList{u"Adam"_s, u"Cyril"_s}));

    }

    void cancelGivesNoReportAndNoError_data()
    {
        QTest::addColumn<bool>("onAskedPage");
        QTest::newRow("dialog page") << false;
        QTest::newRow("asked variables") << true;
    }
    void cancelGivesNoReportAndNoError()
    {
        QFETCH(bool, onAskedPage);
        Report report;
        Diagnostics loaded;
        QVERIFY(io::loadReportFromData(report, peopleByCity, m_dir.filePath(u"lide.sestava"_s), loaded));
        FakeHost host([&](DialogPage& page, run::DialogEvents&) {
            // Cancels on the page whose flag matches the row and answers Ok on the other. With
            // false the first page is cancelled and the second is not shown, so the count is 1;
            // with true the first is accepted and the second cancelled, so it is 2.
            return page.asksVariables == onAskedPage ? run::DialogHost::Answer::Cancel : run::DialogHost::Answer::Ok;
        });
        run::ReportRun run(report, loaded);
        QCOMPARE(run.askDialogs(&host, folderOptions()), run::DialogOutcome::Cancelled);
        QVERIFY2(run.diagnostics().items().empty(), qPrintable(run.diagnostics().toString()));
        QCOMPARE(host.shown.size(), onAskedPage ? 2 : 1);
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QByteArray>("replace");
        QTest::addColumn<QByteArray>("with");
        QTest::addColumn<QString>("message");
        // This text is the body of pripravit, so the error is thrown by the page's onBeforeShow
        // handler.
        QTest::newRow("handler throws") << QByteArray("Mesto.text = \"Praha\";")
                                        << QByteArray("throw new Error(\"rozbito\");") << u"rozbito"_s;
        QTest::newRow("list field missing") << QByteArray("shownField=\"jmeno\"") << QByteArray("shownField=\"nic\"")
                                            << u"nemá pole „nic“"_s;
    }
    void failuresAreReported()
    {
        QFETCH(QByteArray, replace);
        QFETCH(QByteArray, with);
        QFETCH(QString, message);
        QByteArray xml = peopleByCity;
        // If the text were not found, the template would stay as it was, the host would answer Ok
        // and the check for Failed below would catch it. The constant itself is not changed, as
        // xml is a copy.
        xml.replace(replace, with);
        Report report;
        Diagnostics loaded;
        // Loading still succeeds with either change, as both faults come out when the dialogs are
        // asked.
        QVERIFY(io::loadReportFromData(report, xml, m_dir.filePath(u"lide.sestava"_s), loaded));
        FakeHost host([](DialogPage&, run::DialogEvents&) { return run::DialogHost::Answer::Ok; });
        run::ReportRun run(report, loaded);
        QCOMPARE(run.askDialogs(&host, folderOptions()), run::DialogOutcome::Failed);
        QVERIFY2(run.diagnostics().toString().contains(message), qPrintable(run.diagnostics().toString()));
        // Both faults arise while the page is being prepared, one in its handler and one in
        // filling its list, so the host is not called.
        QVERIFY(host.shown.isEmpty());
    }

    // A host that allows no dialogs (the program lacks the component).
    void withoutAHostDialogPagesFail()
    {
        Report report;
        Diagnostics loaded;
        QVERIFY(io::loadReportFromData(report, peopleByCity, m_dir.filePath(u"lide.sestava"_s), loaded));
        run::ReportRun run(report, loaded);
        // The template has pages to ask, so a null host ends in Failed with a message and not in a
        // fill with default values.
        QCOMPARE(run.askDialogs(nullptr, folderOptions()), run::DialogOutcome::Failed);
        QVERIFY2(run.diagnostics().toString().contains(u"dialogy šablon nedovoluje"_s),
                 qPrintable(run.diagnostics().toString()));
    }

    // A value given from outside for the variable a control sets is where
    // the control starts; an asked variable's editor matches its type.
    void givenValuesAndAskedEditors()
    {
        QByteArray xml = peopleByCity;
        // The new variables go after kdo, and the editors below come in the order of the file:
        // nadpis, pocet, den. No type is written for them; the number 3 and the expression Date
        // decide which editor each one gets.
        xml.replace("<variable name=\"kdo\"/>", "<variable name=\"kdo\"/>\n  <variable name=\"pocet\" expression=\"3\" "
                                              "ask=\"true\"/>\n  <variable name=\"den\" expression=\"Date\" ask=\"true\"/>");
        Report report;
        Diagnostics loaded;
        QVERIFY(io::loadReportFromData(report, xml, m_dir.filePath(u"lide.sestava"_s), loaded));
        QVariant startKey;
        QStringList editors;
        FakeHost host([&](DialogPage& page, run::DialogEvents&) {
            if (!page.asksVariables) {
                // Read before the test sets anything on the page, so this is the value the control
                // starts with.
                startKey = control<DialogComboBox>(page, u"Kdo"_s)->value();
                control<DialogEdit>(page, u"Mesto"_s)->takeValue(u"Brno"_s);
            } else {
                // The class name comes from the object's own meta-object, so it is the actual
                // class with its namespace, although the pointer is to the base.
                for (DialogValueControl* c : page.valueControls())
                    editors << c->name() + u':' + QString::fromLatin1(c->metaObject()->className());
            }
            return run::DialogHost::Answer::Ok;
        });
        run::ReportRun run(report, loaded);
        FillOptions options = folderOptions();
        // Given as text, while the check below expects the integer 4, so the control has to start
        // from a key of the kind its list holds. Key 4 is Dana.
        options.variables[u"kdo"_s] = u"4"_s;
        QCOMPARE(run.askDialogs(&host, options), run::DialogOutcome::Answered);
        QCOMPARE(startKey, QVariant(qlonglong(4)));
        QCOMPARE(editors, (QStringList{u"nadpis:sestava::DialogEdit"_s, u"pocet:sestava::DialogNumberEdit"_s,
                                       u"den:sestava::DialogDateEdit"_s}));
    }

private:
    FillOptions folderOptions() const
    {
        FillOptions options;
        options.templateFolder = m_dir.path();
        return options;
    }
    // A member, so that the database lasts through all the tests; the folder is deleted with its
    // contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Runs with a QCoreApplication and no windows, which is enough because the fake host stands where
// real dialogs would be.
QTEST_GUILESS_MAIN(TestDialogRun)
#include "tst_dialog_run.moc"
