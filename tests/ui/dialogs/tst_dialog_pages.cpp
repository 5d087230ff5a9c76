// A template's dialog page as the user meets it, offscreen: typed values
// and Enter or OK filter the report's query, Esc or Cancel open no preview
// and report nothing, Tab follows the template, an empty required value
// keeps the page open, remembered values come back, and the page the
// engine makes for asked variables.

#include "dialogs/dialog_page_window.h"
#include "page/page_dump.h"
#include "preview/preview_window.h"
#include "rep/rep_data_components.h"
#include "rep/rep_dialog_controls.h"
#include "rep/rep_report.h"

#include <QApplication>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace sestava;
using namespace sestava::rep;
using namespace Qt::StringLiterals;

namespace {

// The data the tests rely on: the query is filtered by the controls `Mesto` and `Od`, only `Mesto`
// is required and remembered, and the order of the controls is the expected Tab order. The
// variable with ask="true" brings up a second page after the first is confirmed.
const char* peopleTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="Lide">
  <script>function vyplnit() { Mesto.text = "Praha"; Od.number = 0; }</script>
  <data>
    <connection name="Db" database="lide.sqlite"/>
    <query name="Lide" connection="Db">
      <sql>SELECT jmeno FROM lide WHERE mesto = :mesto AND id >= :od ORDER BY id</sql>
      <parameter name="mesto" expression="Mesto.value"/>
      <parameter name="od" expression="Od.value"/>
    </query>
    <query name="Mesta" connection="Db">
      <sql>SELECT DISTINCT mesto FROM lide ORDER BY mesto</sql>
    </query>
  </data>
  <variable name="nadpis" expression="'Seznam'" description="Nadpis sestavy" ask="true"/>
  <dialog name="Volba" caption="Koho tisknout" width="90" height="40">
    <label name="PopisMesta" left="5" top="5" width="25" caption="Město:"/>
    <edit name="Mesto" left="30" top="5" width="50" description="Město" required="true" remember="true"/>
    <numberEdit name="Od" left="30" top="13" width="30" maximum="100"/>
    <comboBox name="Kde" left="30" top="21" width="50" dataSet="Mesta" keyField="mesto"/>
    <button name="Ok" left="30" top="30" width="20" height="7" caption="OK" role="Ok"/>
    <button name="Zpet" left="55" top="30" width="25" height="7" caption="Storno" role="Cancel"/>
    <button name="Vyplnit" left="5" top="30" width="20" height="7" caption="Praha" onClick="vyplnit"/>
  </dialog>
  <page name="Strana">
    <band name="Hlava" type="ReportTitle" height="8">
      <text name="Titul" width="150" height="6">
        <content>[nadpis]: [Mesto.value]</content>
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

// The next dialog page shown, once it is up; `act` does what the user does.
void onNextPage(std::function<void(dialogs::DialogPageWindow*)> act)
{
    // Call this before the page opens: showing the page blocks, and the queued call runs from an
    // event loop during that time. It looks for a modal page up to 500 times, 10 ms apart, so
    // about 5 seconds. For a second page, call it only after the first has been confirmed, or it
    // would find the first one again.
    QTimer::singleShot(0, [act] {
        for (int i = 0; i < 500; ++i) {
            if (auto* page = qobject_cast<dialogs::DialogPageWindow*>(QApplication::activeModalWidget())) {
                act(page);
                return;
            }
            QTest::qWait(10);
        }
        // QFAIL records the failure and leaves only this lambda, not the test that called
        // onNextPage().
        QFAIL("no dialog page opened");
    });
}

// Types at the cursor and does not clear what is there; select the old text first if it should be
// replaced.
void typeInto(QWidget* widget, const QString& text)
{
    widget->setFocus();
    QTest::keyClicks(widget, text);
}

} // namespace

// Most tests follow one pattern: load the template, queue the user's actions with onNextPage(),
// then call show(), which blocks while those actions run. The result of show() tells whether a
// preview opened and what it contained, and values noted inside the actions are compared
// afterwards.
class TestDialogPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void valuesFilterTheQuery_data();
    void valuesFilterTheQuery();
    void cancelOpensNoPreview_data();
    void cancelOpensNoPreview();
    void tabFollowsTheTemplate();
    void clickRunsTheHandler();
    void requiredValueKeepsThePageOpen();
    void rememberedValueComesBack();
    void withoutTheComponentNoDialogs();

private:
    // Remembered values go to a file of the test's, never to the user's settings.
    void useTestSettings(TrepReport& report, bool silent = true) const
    {
        report.IniFile = m_dir.filePath(u"nastaveni.ini"_s);
        // Silent by default; the cancel test turns it off so that an error message, if there were
        // one, would really appear.
        report.setSilent(silent);
    }
    // Shows the report; the dump of the preview's pages once prepared, or
    // nullopt when no preview opened.
    std::optional<QString> show(TrepReport& report);

    // Holds the template, the database and the settings file. It is declared first so that it is
    // destroyed, and the folder removed, after the other members.
    QTemporaryDir m_dir;
    QString m_template;
    TrepSQLComponents m_sql{nullptr};
    // Created anew for every test, because dialogs are allowed only while this component exists
    // and one test removes it.
    std::unique_ptr<TrepDialogControls> m_dialogs;
};

void TestDialogPages::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_template = m_dir.filePath(u"lide.sestava"_s);
    QFile file(m_template);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(peopleTemplate);
    file.close();
    {
        // A named connection used only to fill the database. The block around it destroys `db` and
        // `q` before removeDatabase(), which otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"priprava"_s);
        // The template names the database without a folder, so the file is created next to the
        // template.
        db.setDatabaseName(m_dir.filePath(u"lide.sqlite"_s));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(u"CREATE TABLE lide (id INTEGER PRIMARY KEY, jmeno TEXT, mesto TEXT)"_s));
        // Brno has the ids 1, 3 and 5, Praha 2 and 4, so city and lowest id can each be seen to
        // filter on their own.
        for (const char* row : {"(1, 'Adam', 'Brno')", "(2, 'Běta', 'Praha')", "(3, 'Cyril', 'Brno')",
                                "(4, 'Dana', 'Praha')", "(5, 'Emil', 'Brno')"})
            QVERIFY(q.exec(u"INSERT INTO lide VALUES "_s + QString::fromUtf8(row)));
    }
    QSqlDatabase::removeDatabase(u"priprava"_s);
}

void TestDialogPages::init()
{
    m_dialogs = std::make_unique<TrepDialogControls>(nullptr);
    // Without this, a city remembered in one test would already be filled in when the next one
    // opens the page.
    QFile::remove(m_dir.filePath(u"nastaveni.ini"_s));
}

// Blocks until the preview is closed or the dialog is cancelled. When a preview opens, a timer
// waits for it, dumps its pages and closes it. The lambdas hold a reference to the local `dump`,
// which stays valid because ShowReport() returns only after the preview has closed.
std::optional<QString> TestDialogPages::show(TrepReport& report)
{
    std::optional<QString> dump;
    QObject::connect(&report, &TrepReport::previewOpened, &report, [&dump](preview::PreviewWindow* window) {
        // Owned by the window, so it cannot fire after the preview is gone.
        auto* timer = new QTimer(window);
        QObject::connect(timer, &QTimer::timeout, window, [window, timer, &dump] {
            // The preview can open while pages are still being prepared; a dump taken then would
            // be missing the rest.
            const auto prepared = window->preparedReport();
            if (!prepared || !prepared->pages().finished() || !window->isVisible())
                return;
            timer->stop();
            dump = page::dumpPreparedReport(*prepared);
            // Closing the preview is what lets ShowReport() return.
            window->reject();
        });
        timer->start(20);
    });
    report.ShowReport();
    return dump;
}

void TestDialogPages::valuesFilterTheQuery_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Enter") << false;
    QTest::newRow("OK") << true;
}

void TestDialogPages::valuesFilterTheQuery()
{
    QFETCH(bool, byButton);
    TrepReport report(nullptr);
    useTestSettings(report);
    QVERIFY(report.LoadFromFile(m_template));
    QStringList cities;
    onNextPage([&](dialogs::DialogPageWindow* page) {
        QCOMPARE(page->windowTitle(), u"Koho tisknout"_s);
        // The box is filled by the `Mesta` query, so its entries show that data is already
        // available while the dialog is open.
        auto* cityList = page->findChild<QComboBox*>(u"Kde"_s);
        for (int i = 0; i < cityList->count(); ++i)
            cities << cityList->itemText(i);
        typeInto(page->findChild<QLineEdit*>(u"Mesto"_s), u"Brno"_s);
        auto* from = page->findChild<QAbstractSpinBox*>(u"Od"_s);
        from->setFocus();
        // Selects the number already in the box, so that the typed 2 replaces it instead of being
        // added to its digits.
        QTest::keyClick(from, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(from, u"2"_s);
        if (byButton)
            QTest::mouseClick(page->findChild<QPushButton*>(u"Ok"_s), Qt::LeftButton);
        else
            QTest::keyClick(from, Qt::Key_Return);
        // Then the page for the asked variable, with its default.
        onNextPage([](dialogs::DialogPageWindow* asked) {
            QVERIFY(asked->findChild<QLabel*>() != nullptr);
            auto* title = asked->findChild<QLineEdit*>(u"nadpis"_s);
            QCOMPARE(title->text(), u"Seznam"_s);
            // The default is selected so that typing replaces it; the title is then exactly "Jen
            // Brno".
            title->selectAll();
            typeInto(title, u"Jen Brno"_s);
            QTest::keyClick(title, Qt::Key_Return);
        });
    });
    const std::optional<QString> dump = show(report);
    QVERIFY2(dump, qPrintable(report.fillDiagnostics().toString()));
    QCOMPARE(cities, (QStringList{u"Brno"_s, u"Praha"_s}));
    // The title is made of the asked variable and the city, so "[nadpis]: [Mesto.value]" becomes
    // "Jen Brno: Brno".
    QVERIFY2(dump->contains(u"\"Jen Brno: Brno\""_s), qPrintable(*dump));
    // Brno with id 2 or higher leaves ids 3 and 5, Cyril and Emil.
    QVERIFY2(dump->contains(u"\"Cyril\""_s) && dump->contains(u"\"Emil\""_s), qPrintable(*dump));
    // Adam lives in Brno but has id 1, and Běta has id 2 but lives in Praha, so each of them is
    // excluded by a different condition.
    QVERIFY2(!dump->contains(u"\"Adam\""_s) && !dump->contains(u"Běta"_s), qPrintable(*dump));
}

void TestDialogPages::cancelOpensNoPreview_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Esc") << false;
    QTest::newRow("Storno") << true;
}

void TestDialogPages::cancelOpensNoPreview()
{
    QFETCH(bool, byButton);
    TrepReport report(nullptr);
    useTestSettings(report, false);
    QVERIFY(report.LoadFromFile(m_template));
    bool messageShown = false;
    onNextPage([&](dialogs::DialogPageWindow* page) {
        if (byButton)
            QTest::mouseClick(page->findChild<QPushButton*>(u"Zpet"_s), Qt::LeftButton);
        else
            QTest::keyClick(page, Qt::Key_Escape);
        // Anything modal after the page would be an error message.
        QTimer::singleShot(200, [&messageShown] {
            // The window is rejected as well as noted, since a message left open would keep the
            // test from going on.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                messageShown = true;
                static_cast<QDialog*>(modal)->reject();
            }
        });
    });
    QVERIFY(!show(report));
    // Longer than the 200 ms timer above, which writes to the local `messageShown` and must have
    // fired before the check.
    QTest::qWait(300);
    QVERIFY(!messageShown);
    // Cancelling is the user's choice and not a fault, so nothing may be reported and no pages
    // prepared.
    QVERIFY2(report.fillDiagnostics().isEmpty(), qPrintable(report.fillDiagnostics().toString()));
    QVERIFY(!report.preparedReport());
}

void TestDialogPages::tabFollowsTheTemplate()
{
    TrepReport report(nullptr);
    useTestSettings(report);
    QVERIFY(report.LoadFromFile(m_template));
    QStringList order;
    onNextPage([&](dialogs::DialogPageWindow* page) {
        // The name is noted before Tab is pressed, so the first entry is the control that has the
        // focus when the page opens. Five rounds end at `Zpet`; the sixth control is not visited.
        for (int i = 0; i < 5; ++i) {
            QWidget* focus = page->focusWidget();
            // A spin box's focus is its inner line edit.
            while (focus && focus->objectName().isEmpty())
                focus = focus->parentWidget();
            order << (focus ? focus->objectName() : u"?"_s);
            QTest::keyClick(page->focusWidget(), Qt::Key_Tab);
        }
        page->reject();
    });
    QVERIFY(!show(report));
    QCOMPARE(order, (QStringList{u"Mesto"_s, u"Od"_s, u"Kde"_s, u"Ok"_s, u"Zpet"_s}));
}

// The handler changes other controls; the page shows what it set.
void TestDialogPages::clickRunsTheHandler()
{
    TrepReport report(nullptr);
    useTestSettings(report);
    QVERIFY(report.LoadFromFile(m_template));
    QString shown;
    onNextPage([&](dialogs::DialogPageWindow* page) {
        // Typed first so that the handler has something to overwrite; finding "Praha" afterwards
        // can then only come from the click.
        typeInto(page->findChild<QLineEdit*>(u"Mesto"_s), u"Brno"_s);
        QTest::mouseClick(page->findChild<QPushButton*>(u"Vyplnit"_s), Qt::LeftButton);
        // Read straight after the click, so the handler must have finished before mouseClick()
        // returns.
        shown = page->findChild<QLineEdit*>(u"Mesto"_s)->text();
        QTest::keyClick(page, Qt::Key_Return);
        onNextPage([](dialogs::DialogPageWindow* asked) { asked->accept(); });
    });
    const std::optional<QString> dump = show(report);
    QVERIFY2(dump, qPrintable(report.fillDiagnostics().toString()));
    QCOMPARE(shown, u"Praha"_s);
    // The handler also set the lowest id to 0, so both people from Praha, ids 2 and 4, are
    // printed.
    QVERIFY2(dump->contains(u"\"Běta\""_s) && dump->contains(u"\"Dana\""_s), qPrintable(*dump));
}

void TestDialogPages::requiredValueKeepsThePageOpen()
{
    TrepReport report(nullptr);
    useTestSettings(report);
    QVERIFY(report.LoadFromFile(m_template));
    QString message;
    bool stayedOpen = false;
    onNextPage([&](dialogs::DialogPageWindow* page) {
        QTest::keyClick(page->findChild<QLineEdit*>(u"Mesto"_s), Qt::Key_Return);
        // Noted before reject(), which closes the page in any case.
        stayedOpen = page->isVisible();
        message = page->findChild<QLabel*>(u"chybiHodnota"_s)->text();
        page->reject();
    });
    QVERIFY(!show(report));
    QVERIFY(stayedOpen);
    // The message uses the control's description "Město", not its name "Mesto".
    QCOMPARE(message, u"Vyplňte prosím: Město."_s);
}

void TestDialogPages::rememberedValueComesBack()
{
    TrepReport report(nullptr);
    useTestSettings(report);
    QVERIFY(report.LoadFromFile(m_template));
    const auto confirm = [](dialogs::DialogPageWindow* asked) { asked->accept(); };
    onNextPage([&](dialogs::DialogPageWindow* page) {
        typeInto(page->findChild<QLineEdit*>(u"Mesto"_s), u"Praha"_s);
        QTest::keyClick(page, Qt::Key_Return);
        onNextPage(confirm);
    });
    // The first run has to go through to the preview, so the city was confirmed and not merely
    // typed.
    QVERIFY(show(report));

    QString offered;
    onNextPage([&](dialogs::DialogPageWindow* page) {
        offered = page->findChild<QLineEdit*>(u"Mesto"_s)->text();
        page->reject();
    });
    // Loading the template again replaces the controls, so the city offered next comes from the
    // settings file and not from the old edit.
    QVERIFY(report.LoadFromFile(m_template));
    QVERIFY(!show(report));
    // The city is marked to be remembered; nothing else is kept.
    QCOMPARE(offered, u"Praha"_s);
}

void TestDialogPages::withoutTheComponentNoDialogs()
{
    // Removed before the report is created, so the report never has dialogs available to it.
    m_dialogs.reset();
    TrepReport report(nullptr);
    useTestSettings(report);
    QVERIFY(report.LoadFromFile(m_template));
    // Should a page open after all, it is closed after 500 ms so that show() can return and the
    // check of the diagnostics can fail.
    QTimer::singleShot(500, [] {
        if (auto* page = qobject_cast<dialogs::DialogPageWindow*>(QApplication::activeModalWidget()))
            page->reject();
    });
    QVERIFY(!show(report));
    // The refusal has to give its reason, or the user would see no preview and not know why.
    QVERIFY2(report.fillDiagnostics().toString().contains(u"dialogy šablon nedovoluje"_s),
             qPrintable(report.fillDiagnostics().toString()));
}

QTEST_MAIN(TestDialogPages)
#include "tst_dialog_pages.moc"
