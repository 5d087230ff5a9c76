// The main window offscreen: its menus built from the catalogue, the print command
// through the report engine's preview, the edit commands, and the standard error
// report for an unreadable catalogue.
#include "app/Unit2.h"
#include "app/standard_error_report.h"
#include "export/registry/export_registry.h"

#include "designer/window/designer_window.h"
#include "modal_watcher.h"
#include "rep/rep_report.h"
#include "test_folders.h"
#include "test_reports.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;
using sestava::rep::TrepReport;
using stitkar2::TForm1;

namespace {

// Gives null when no menu has that object name; the callers use the result without a check, so a
// renamed menu crashes the tests instead of failing a comparison.
QMenu *menuNamed(const TForm1 &form, const QString &name)
{
    return form.findChild<QMenu *>(name);
}

QList<QAction *> printItems(const TForm1 &form)
{
    // This is a copy of the menu's action list, so removing the first entry leaves the menu itself
    // unchanged. The list must not be empty; the separator is there even without a catalogue.
    QList<QAction *> items = menuNamed(form, u"tisknout"_s)->actions();
    items.removeFirst(); // the separator
    return items;
}

// The tag is the zero-based position of the line in the catalogue as it was read at start-up, so
// the first line is tisk_sestavy_0. A position without an item gives null.
QAction *printItem(const TForm1 &form, int tag)
{
    return form.findChild<QAction *>(u"tisk_sestavy_%1"_s.arg(tag));
}

// The window's handlers run from the event queue, after the menu has closed.
void runHandlers(TForm1 &form)
{
    // Delivers the calls queued for the form itself, so a test decides when the handler of a
    // triggered action runs. printRequest counts the previews right after this call and so relies
    // on the preview being closed before it returns.
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
}

// The folder's path ends in a slash, on which the joined paths in these tests depend.
QString peopleDatabase(const ProgramFolder &folder)
{
    return folder.path() + u"sestavy/osoby.sqlite"_s;
}

// Templates titled after their own name, listing the people of the folder's database.
void addPeopleTemplates(const ProgramFolder &folder, const QStringList &names, int people = 3)
{
    // Creates the table osoby, so a second call for the same folder would fail on CREATE TABLE. It
    // runs even when names is empty. With the default of 3 people the last one printed is "Osoba 3
    // Šťastná".
    writePeopleDatabase(peopleDatabase(folder), people);
    for (const QString &name : names)
        folder.addTemplate(name, peopleTemplate(u"Sestava "_s + name, peopleDatabase(folder)));
}

} // namespace

// Drives the real form: a test writes a program folder or takes the examples, builds the form on
// it, triggers an action and runs the queued handler. PreviewCatcher and ModalWatcher record what
// appeared, and both have to exist before the step that may open a window. Actions, menus and the
// report object are found by object name, so those names are part of what is tested.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menusFollowCatalogue();
    void printMenuWithoutCatalogue_data();
    void printMenuWithoutCatalogue();
    void everyCommandHasAnIconWithoutATheme();
    void windowProperties();
    void acceleratorPicksItem_data();
    void acceleratorPicksItem();
    void printRequest_data();
    void printRequest();
    void catalogueChangedAfterStart_data();
    void catalogueChangedAfterStart();
    void sameItemTwicePreparesAnew();
    void demoReportsOneAfterAnother_data();
    void demoReportsOneAfterAnother();
    void newKindDemosPrint_data();
    void newKindDemosPrint();
    void faultyTemplateIsReportedAndNotRun();
    void unreadableCatalogueAtStart();
    void catalogueUnreadableAtRequest_data();
    void catalogueUnreadableAtRequest();
    void editTemplate_data();
    void editTemplate();
};

void TestMainWindow::initTestCase()
{
    // Keep the user's own settings of the report engine out of the tests.
    QStandardPaths::setTestModeEnabled(true);
}

void TestMainWindow::menusFollowCatalogue()
{
    const ProgramFolder folder;
    // Four lines: a normal one, an empty one, one with an empty caption and one without a
    // separator. None of them is skipped, which keeps an item's number equal to its line's
    // position: "Jen popisek" is item 3.
    folder.writeCatalogue("\xEF\xBB\xBF&Zákazníci;zakaznici.sestava\r\n\r\n;faktura.sestava\r\nJen popisek\r\n");
    const TForm1 form(folder.path());

    QStringList bar;
    for (const QAction *menu : form.menuBar()->actions())
        bar << menu->text();
    QCOMPARE(bar, (QStringList{u"&upravit"_s, u"&tisknout"_s}));

    const QList<QAction *> edit = menuNamed(form, u"upravit"_s)->actions();
    QCOMPARE(edit.size(), 3);
    QCOMPARE(edit[0]->text(), u"&sestavu"_s);
    // editTemplate finds the command by this object name.
    QCOMPARE(edit[0]->objectName(), u"upravitsestavua"_s);
    QVERIFY(edit[1]->isSeparator());
    QCOMPARE(edit[2]->text(), u"&konfiguraci"_s);
    QCOMPARE(edit[2]->objectName(), u"upravitkonfiguracia"_s);

    QVERIFY(menuNamed(form, u"tisknout"_s)->actions().constFirst()->isSeparator());
    const QList<QAction *> items = printItems(form);
    const QStringList captions{u"&Zákazníci"_s, QString(), QString(), u"Jen popisek"_s};
    QCOMPARE(items.size(), captions.size());
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->text(), captions[i]);
        // The item carries its catalogue position as data; catalogueChangedAfterStart shows that
        // the position, not the caption, decides what is printed.
        QCOMPARE(items[i]->data().toInt(), i);
        QCOMPARE(items[i]->objectName(), u"tisk_sestavy_%1"_s.arg(i));
        QVERIFY(!items[i]->isSeparator());
    }
}

// Three states that count as having no catalogue and must start without a message, unlike a
// catalogue that exists and cannot be opened, which unreadableCatalogueAtStart covers.
void TestMainWindow::printMenuWithoutCatalogue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("katalog chybí") << u"missing"_s;
    QTest::newRow("na místě katalogu je složka") << u"folder"_s;
    QTest::newRow("katalog je neplatný odkaz") << u"broken link"_s;
}

void TestMainWindow::printMenuWithoutCatalogue()
{
    QFETCH(QString, kind);
    const ProgramFolder folder;
    if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(folder.catalogue()));
    else if (kind == u"broken link"_s)
        QVERIFY(QFile::link(folder.path() + u"nikde.txt"_s, folder.catalogue()));

    // The form reads the catalogue while it is being constructed, so the watcher has to come first
    // to see a message from there.
    const ModalWatcher watcher;
    const TForm1 form(folder.path());
    QVERIFY(watcher.messages().isEmpty());
    const QList<QAction *> print = menuNamed(form, u"tisknout"_s)->actions();
    QCOMPARE(print.size(), 1);
    QVERIFY(print[0]->isSeparator());
    // Without a catalogue the open dialog still gets the template folder; after a failed read it
    // does not, as unreadableCatalogueAtStart checks.
    QCOMPARE(form.findChild<QFileDialog *>(u"OpenDialog1"_s)->directory().absolutePath(),
             folder.path() + u"sestavy"_s);
}

// On a desktop with no icon theme: the commands show our own icons; the
// menu bar's titles stay text, as a menu bar shows an icon instead of its text.
void TestMainWindow::everyCommandHasAnIconWithoutATheme()
{
    // The theme name belongs to the whole process. It is swapped just while the form is built and
    // put back before the checks, because a failed check returns at once and would leave it
    // changed for the later tests.
    const QString theme = QIcon::themeName();
    QIcon::setThemeName(u"zadne-tema"_s);
    const ProgramFolder folder;
    folder.writeCatalogue("&Zákazníci;zakaznici.sestava\r\nFaktury;faktura.sestava\r\n");
    const TForm1 form(folder.path());
    QIcon::setThemeName(theme);

    int commands = 0;
    for (const QAction *title : form.menuBar()->actions()) {
        QVERIFY2(title->icon().isNull(), qPrintable(title->text()));
        for (const QAction *action : title->menu()->actions()) {
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            // Rendering the icon is a stronger check than isNull() on the icon: an icon object can
            // exist and still yield no picture.
            QVERIFY2(!action->icon().pixmap(16, 16).isNull(), qPrintable(action->text()));
            ++commands;
        }
    }
    // Two edit commands and two catalogue items. The count keeps the test from passing when the
    // loops find nothing to check.
    QCOMPARE(commands, 4);
}

void TestMainWindow::windowProperties()
{
    const ProgramFolder folder;
    TForm1 form(folder.path());
    form.show();
    // The size and the menu bar's geometry are read after the window has been shown and laid out;
    // before that they need not be final.
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(form.windowTitle(), u"stitkar2"_s);
    QCOMPARE(form.size(), QSize(592, 323));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    // QFontInfo tells which font was actually matched, while font() would repeat the requested
    // one, so this check needs Tahoma to be available where the tests run.
    QCOMPARE(QFontInfo(form.font()).family(), u"Tahoma"_s);
    QCOMPARE(form.font().pointSize(), 8);
    QVERIFY(form.menuBar()->height() >= 26);
    QCOMPARE(form.menuBar()->y(), 0);
}

void TestMainWindow::acceleratorPicksItem_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("templateName");
    QTest::newRow("první písmeno") << Qt::Key_Z << u"zakaznici.sestava"_s;
    // The same letter works on two levels: Alt+T opens the menu "&tisknout", and a second T inside
    // it picks "Dlouhý &text", whose caption begins with another letter.
    QTest::newRow("písmeno uvnitř popisku") << Qt::Key_T << u"dlouhy_text.sestava"_s;
}

void TestMainWindow::acceleratorPicksItem()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, templateName);
    const ProgramFolder folder;
    folder.writeCatalogue("&Zákazníci;zakaznici.sestava\r\nDlouhý &text;dlouhy_text.sestava\r\n");
    addPeopleTemplates(folder, {u"zakaznici.sestava"_s, u"dlouhy_text.sestava"_s});
    TForm1 form(folder.path());
    const PreviewCatcher previews(form);
    form.show();
    // The accelerator reaches the menu bar only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&form));

    QTest::keyClick(&form, Qt::Key_T, Qt::AltModifier);
    // The second key goes to the open popup and not to the form, so the menu must be up before it
    // is sent.
    QTRY_COMPARE(QApplication::activePopupWidget(), menuNamed(form, u"tisknout"_s));
    QTest::keyClick(QApplication::activePopupWidget(), key);
    // runHandlers is not needed here: the waiting macro runs the event loop, which delivers the
    // queued handler and the catcher's timer.
    QTRY_COMPARE(previews.shown().size(), 1);
    QVERIFY(previews.shown()[0].dump.contains(u"\"Sestava "_s + templateName + u'"'));
}

// The column "present" lists the templates created in the folder, "expectedPath" is the path below
// sestavy that the program should arrive at, and "found" chooses between a preview and an error
// message.
void TestMainWindow::printRequest_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("expectedPath");
    QTest::addColumn<bool>("found");

    QTest::newRow("šablona existuje") << QByteArray("&Faktura;faktura.sestava")
                                      << QStringList{u"faktura.sestava"_s} << u"faktura.sestava"_s << true;
    // The catalogue may separate folders with a backslash; the row expects "sklad\zásoby.sestava"
    // to be looked up as "sklad/zásoby.sestava".
    QTest::newRow("podsložka za \\") << QByteArray("Sklad;sklad\\z\xC3\xA1soby.sestava")
                                     << QStringList{u"sklad/zásoby.sestava"_s} << u"sklad/zásoby.sestava"_s << true;
    QTest::newRow("prázdný popisek tiskne pole 1") << QByteArray(";faktura.sestava")
                                                   << QStringList{u"faktura.sestava"_s} << u"faktura.sestava"_s
                                                   << true;
    QTest::newRow("šablona chybí") << QByteArray("&Faktura;chybi.sestava") << QStringList{}
                                   << u"chybi.sestava"_s << false;
    // Creating "sklad/jiná.sestava" makes "sklad" an existing folder, so this row shows that a
    // path which exists but is no file counts as not found.
    QTest::newRow("jméno je složka") << QByteArray("Sklad;sklad") << QStringList{u"sklad/jiná.sestava"_s}
                                     << u"sklad"_s << false;
    // Without field 1 the file name is empty, so the message names the template folder itself,
    // ending in "sestavy/!".
    QTest::newRow("řádka bez pole 1") << QByteArray("Jen popisek") << QStringList{} << QString() << false;
}

void TestMainWindow::printRequest()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, present);
    QFETCH(QString, expectedPath);
    QFETCH(bool, found);
    const ProgramFolder folder;
    folder.writeCatalogue(line + "\r\n");
    addPeopleTemplates(folder, present);
    TForm1 form(folder.path());
    const PreviewCatcher previews(form);
    const ModalWatcher watcher;

    printItem(form, 0)->trigger();
    runHandlers(form);

    const QString path = folder.path() + u"sestavy/"_s + expectedPath;
    if (found) {
        QVERIFY(watcher.messages().isEmpty());
        QCOMPARE(previews.shown().size(), 1);
        const PreviewCatcher::Shown &shown = previews.shown().constFirst();
        // addPeopleTemplates titles a template after its file, so the title proves which file was
        // loaded: "faktura.sestava" gives "Náhled – Sestava faktura.sestava".
        QCOMPARE(shown.title, u"Náhled – Sestava "_s + expectedPath);
        QVERIFY2(shown.dump.contains(u"\"Sestava "_s + expectedPath + u'"'), qPrintable(shown.dump));
        // The third person is the last row of the database, so the data band ran through the whole
        // table.
        QVERIFY(shown.dump.contains(u"\"Osoba 3 Šťastná\""_s));
        // The window's settings: all twelve buttons at 100 %, and an export of
        // each registered format in the menu, in the registry's order, with
        // the mail export where the window makes it: after TIFF.
        QCOMPARE(shown.zoom, 1.0);
        QCOMPARE(shown.visibleButtons,
                 (QStringList{u"print"_s, u"open"_s, u"save"_s, u"export"_s, u"zoom"_s, u"find"_s, u"outline"_s,
                              u"pageSetup"_s, u"tools"_s, u"edit"_s, u"navigatorAction"_s, u"quickExport"_s}));
        QStringList registered;
        for (const sestava::exporting::Exporter *format : sestava::exporting::exporters()) {
            registered << u"export_"_s + format->id();
            if (format->id() == u"tiff")
                registered << u"export_mail"_s;
        }
        QCOMPARE(shown.exportFormats, registered);
    } else {
        QCOMPARE(previews.shown().size(), 0);
        QCOMPARE(watcher.messages().size(), 1);
        const ModalWatcher::Message &message = watcher.messages().constFirst();
        // The message holds the full path, already with forward slashes, directly followed by the
        // exclamation mark.
        QCOMPARE(message.text, u"Soubor s tiskovou sestavou nenalezen "_s + path + u'!');
        QCOMPARE(message.title, u"Chyba"_s);
        QCOMPARE(message.icon, QMessageBox::Critical);
        QCOMPARE(message.buttons, QMessageBox::Ok);
    }
}

void TestMainWindow::catalogueChangedAfterStart_data()
{
    QTest::addColumn<QByteArray>("newCatalogue");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("expectedTemplate");

    // The form was built from three lines, so item 2 exists, but the new file has one line and
    // nothing at position 2. Neither a preview nor a message may follow.
    QTest::newRow("zkrácený katalog: nic se nestane") << QByteArray("A;a.sestava\r\n") << 2 << QString();
    // Item 0 still reads "A", yet position 0 now holds "B;b.sestava", so b.sestava is printed.
    QTest::newRow("prohozené řádky: platí nová pozice") << QByteArray("B;b.sestava\r\nA;a.sestava\r\nC;c.sestava\r\n")
                                                        << 0 << u"b.sestava"_s;
}

void TestMainWindow::catalogueChangedAfterStart()
{
    QFETCH(QByteArray, newCatalogue);
    QFETCH(int, tag);
    QFETCH(QString, expectedTemplate);
    const ProgramFolder folder;
    folder.writeCatalogue("A;a.sestava\r\nB;b.sestava\r\nC;c.sestava\r\n");
    addPeopleTemplates(folder, {u"a.sestava"_s, u"b.sestava"_s, u"c.sestava"_s});
    TForm1 form(folder.path());
    const PreviewCatcher previews(form);
    const ModalWatcher watcher;

    // The file changes after the form has built its menu. The handler reads it again on request
    // and takes the line at the item's position.
    folder.writeCatalogue(newCatalogue);
    printItem(form, tag)->trigger();
    runHandlers(form);

    QVERIFY(watcher.messages().isEmpty());
    // Position 2 gives 'A' + 2, the caption "C".
    QCOMPARE(printItem(form, tag)->text(), QString(QChar(u'A' + tag))); // captions stay as read at start-up
    if (expectedTemplate.isEmpty()) {
        QCOMPARE(previews.shown().size(), 0);
    } else {
        QCOMPARE(previews.shown().size(), 1);
        QCOMPARE(previews.shown()[0].title, u"Náhled – Sestava "_s + expectedTemplate);
    }
}

void TestMainWindow::sameItemTwicePreparesAnew()
{
    const ProgramFolder folder;
    folder.writeCatalogue("Osoby;osoby.sestava\r\n");
    addPeopleTemplates(folder, {u"osoby.sestava"_s});
    TForm1 form(folder.path());
    const PreviewCatcher previews(form);
    const ModalWatcher watcher;

    printItem(form, 0)->trigger();
    runHandlers(form);
    // The row is added between the two prints, and the template is the same file both times. The
    // new name can appear in the second preview only if the query runs again.
    addPerson(peopleDatabase(folder), u"Žofie Nová"_s);
    printItem(form, 0)->trigger();
    runHandlers(form);

    QVERIFY(watcher.messages().isEmpty());
    QCOMPARE(previews.shown().size(), 2);
    const PreviewCatcher::Shown &first = previews.shown()[0];
    const PreviewCatcher::Shown &second = previews.shown()[1];
    // Both reports are still held by the catcher, so different pointers mean two separately
    // prepared reports.
    QVERIFY(first.prepared != second.prepared);
    QVERIFY(!first.dump.contains(u"Žofie Nová"_s));
    QVERIFY2(second.dump.contains(u"\"Žofie Nová\""_s), qPrintable(second.dump));
}

void TestMainWindow::demoReportsOneAfterAnother_data()
{
    // The column "first" is a position in the examples' catalogue; the second print takes position
    // 0 in every row.
    QTest::addColumn<int>("first");
    QTest::addColumn<QStringList>("dialogPages");
    // The invoice asks which one to print.
    QTest::newRow("Faktura") << 1 << QStringList{u"Faktura"_s};
    QTest::newRow("Adresní štítky") << 2 << QStringList{};
    QTest::newRow("Dlouhý text") << 3 << QStringList{};
}

// Each preview prepares its report on a thread of its own; the one after
// it, "Zákazníci podle měst", prints glyphs ("–") the first did not.
void TestMainWindow::demoReportsOneAfterAnother()
{
    QFETCH(int, first);
    QFETCH(QStringList, dialogPages);
    // The examples folder of the source tree serves as the program folder, with the trailing slash
    // the form's paths need. Reordering its catalogue shifts the positions used in these rows.
    TForm1 form(QStringLiteral(SESTAVA_SOURCE_DIR "/examples/"));
    const PreviewCatcher previews(form);
    const ModalWatcher watcher;

    printItem(form, first)->trigger();
    runHandlers(form);
    QTRY_COMPARE(previews.shown().size(), 1);
    printItem(form, 0)->trigger();
    runHandlers(form);
    QTRY_COMPARE(previews.shown().size(), 2);

    QVERIFY(watcher.messages().isEmpty());
    // The list covers both prints, so it also shows that the second report opened no dialog page
    // of its own.
    QCOMPARE(watcher.dialogPages(), dialogPages);
    QCOMPARE(previews.shown()[1].title, u"Náhled – Zákazníci podle měst"_s);
    // The whole dump is searched; left(2000) shortens just the text shown on failure.
    QVERIFY2(previews.shown()[1].dump.contains(u'–'), qPrintable(previews.shown()[1].dump.left(2000)));
}

void TestMainWindow::newKindDemosPrint_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("printed"); // a line of the dump
    // The cross-table kind is offered by its component on the window.
    QTest::newRow("cross-table") << 7 << u"Tržby podle měst a měsíců"_s << u"\"Celkem\""_s;
    // The text to find is taken as it stands in the dump. The row above looks for a printed value
    // in its quotes, this one for the line of an object called Cislo.
    QTest::newRow("subreport") << 8 << u"Zákazníci a jejich faktury"_s << u"text Cislo"_s;
}

void TestMainWindow::newKindDemosPrint()
{
    QFETCH(int, item);
    QFETCH(QString, title);
    QFETCH(QString, printed);
    TForm1 form(QStringLiteral(SESTAVA_SOURCE_DIR "/examples/"));
    const PreviewCatcher previews(form);
    const ModalWatcher watcher;

    printItem(form, item)->trigger();
    runHandlers(form);
    QTRY_COMPARE(previews.shown().size(), 1);
    QVERIFY(watcher.messages().isEmpty());
    QCOMPARE(previews.shown()[0].title, u"Náhled – "_s + title);
    QVERIFY2(previews.shown()[0].dump.contains(printed), qPrintable(previews.shown()[0].dump.left(2000)));
}

void TestMainWindow::faultyTemplateIsReportedAndNotRun()
{
    const ProgramFolder folder;
    folder.writeCatalogue("Vadná;vadna.sestava\r\n");
    // addTemplate returns the path of the written file, which the message must contain together
    // with the line number.
    const QString file = folder.addTemplate(u"vadna.sestava"_s, faultyTemplate());
    TForm1 form(folder.path());
    const PreviewCatcher previews(form);
    const ModalWatcher watcher;

    printItem(form, 0)->trigger();
    runHandlers(form);

    // The faults arrive in a single message box, and no preview follows it.
    QCOMPARE(watcher.messages().size(), 1);
    const ModalWatcher::Message &message = watcher.messages().constFirst();
    QCOMPARE(message.icon, QMessageBox::Critical);
    // In Czech, with the file, the line and the object.
    QVERIFY2(message.text.contains(file + u":5"_s), qPrintable(message.text));
    QVERIFY2(message.text.contains(u"Nadpis"_s), qPrintable(message.text));
    QVERIFY2(message.text.contains(u"Nikam"_s), qPrintable(message.text));
    // As the command-line tool, the program runs no template with faults.
    QVERIFY2(message.text.contains(u"nepřipraví"_s), qPrintable(message.text));
    QCOMPARE(previews.shown().size(), 0);
}

void TestMainWindow::unreadableCatalogueAtStart()
{
    const QString unopenable = unopenableSystemFile();
    if (unopenable.isEmpty())
        QSKIP("Systém nemá soubor, který by nešel otevřít ani rootovi.");
    const ProgramFolder folder;
    // A link to a file that exists but refuses to open makes the read itself fail, which is
    // different from a catalogue that is not there.
    QVERIFY(QFile::link(unopenable, folder.catalogue()));

    const ModalWatcher watcher;
    // The error is raised and reported during construction, yet the form has to be completed: the
    // checks below still use its menu and its dialog.
    const TForm1 form(folder.path());

    QCOMPARE(watcher.messages().size(), 1);
    const ModalWatcher::Message &report = watcher.messages().constFirst();
    QCOMPARE(report.icon, QMessageBox::Critical);
    // The standard error report is titled with the application's display name, whereas the message
    // about a template that was not found is titled "Chyba".
    QCOMPARE(report.title, QGuiApplication::applicationDisplayName());
    QVERIFY2(report.text.contains(folder.catalogue()), qPrintable(report.text));
    QFile probe(unopenable);
    probe.open(QIODevice::ReadOnly);
    QVERIFY2(report.text.contains(probe.errorString()), qPrintable(report.text));

    // The separator alone is left in the menu, and the open dialog has not been pointed at the
    // template folder.
    QCOMPARE(menuNamed(form, u"tisknout"_s)->actions().size(), 1);
    QVERIFY(form.findChild<QFileDialog *>(u"OpenDialog1"_s)->directory().absolutePath()
            != folder.path() + u"sestavy"_s);
}

void TestMainWindow::catalogueUnreadableAtRequest_data()
{
    QTest::addColumn<QString>("kind");
    // A catalogue absent at start-up is accepted silently, but one that has disappeared by the
    // time of a print request is an error.
    QTest::newRow("katalog smazán") << u"deleted"_s;
    QTest::newRow("katalog nelze otevřít") << u"unopenable"_s;
}

void TestMainWindow::catalogueUnreadableAtRequest()
{
    QFETCH(QString, kind);
    const ProgramFolder folder;
    folder.writeCatalogue("A;a.sestava\r\n");
    addPeopleTemplates(folder, {u"a.sestava"_s});
    TForm1 form(folder.path());
    const PreviewCatcher previews(form);

    QString reason = QString::fromLocal8Bit(std::strerror(ENOENT));
    // Both rows remove the file first: for "deleted" that is the whole preparation, and for
    // "unopenable" the link could not be created over an existing file.
    QVERIFY(QFile::remove(folder.catalogue()));
    if (kind == u"unopenable"_s) {
        const QString unopenable = unopenableSystemFile();
        if (unopenable.isEmpty())
            QSKIP("Systém nemá soubor, který by nešel otevřít ani rootovi.");
        QVERIFY(QFile::link(unopenable, folder.catalogue()));
        QFile probe(unopenable);
        probe.open(QIODevice::ReadOnly);
        reason = probe.errorString();
    }

    // The watcher starts after the form is complete, so the one message counted below belongs to
    // the print request.
    const ModalWatcher watcher;
    printItem(form, 0)->trigger();
    runHandlers(form); // the exception passes through the application's notify()

    QCOMPARE(previews.shown().size(), 0);
    QCOMPARE(watcher.messages().size(), 1);
    const ModalWatcher::Message &report = watcher.messages().constFirst();
    QCOMPARE(report.icon, QMessageBox::Critical);
    QCOMPARE(report.title, QGuiApplication::applicationDisplayName());
    QVERIFY2(report.text.contains(folder.catalogue()), qPrintable(report.text));
    QVERIFY2(report.text.contains(reason), qPrintable(report.text));
}

// The column "choice" is the path picked in the file dialog, with an empty one meaning cancel.
// Non-empty "contents" are written as that template beforehand. "keepsName" tells whether the
// report has the chosen file name when the designer opens.
void TestMainWindow::editTemplate_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("designed");
    QTest::addColumn<bool>("keepsName");
    QTest::addColumn<int>("messages");
    QTest::newRow("vybraná šablona") << u"sestavy/faktura.sestava"_s << QByteArray() << true << true << 0;
    // A typed name with no file behind it still opens the designer, on a new report whose file
    // name is empty.
    QTest::newRow("napsané jméno, které neexistuje") << u"sestavy/nová.sestava"_s << QByteArray() << true << false << 0;
    // The template has an unknown element and its root is never closed. One message is expected,
    // and the designer still opens under the chosen name with whatever was loaded.
    QTest::newRow("vadná šablona") << u"sestavy/vadna.sestava"_s
                                   << QByteArray("<?xml version=\"1.0\"?>\n<sestava version=\"1\">\n"
                                                 "  <page name=\"Stranka1\"><neznamy/></page>\n")
                                   << true << true << 1;
    QTest::newRow("zrušeno") << QString() << QByteArray() << false << false << 0;
}

void TestMainWindow::editTemplate()
{
    QFETCH(QString, choice);
    QFETCH(QByteArray, contents);
    QFETCH(bool, designed);
    QFETCH(bool, keepsName);
    QFETCH(int, messages);
    const ProgramFolder folder;
    addPeopleTemplates(folder, {u"faktura.sestava"_s});
    if (!contents.isEmpty())
        folder.addTemplate(QFileInfo(choice).fileName(), contents);
    TForm1 form(folder.path());
    auto *report = form.findChild<TrepReport *>(u"repReport1"_s);
    QStringList opened;
    // Stays at -1 unless the designer opens, so even the lower bound of 0 used for a faulty
    // template shows that the count was taken.
    int pages = -1;
    connect(report, &TrepReport::designerOpened, this, [&](sestava::designer::DesignerWindow *window) {
        // The file name and the page count are noted inside the signal, which is the state the
        // designer starts with.
        opened.push_back(report->FileName());
        pages = int(report->report().pages().size());
        QVERIFY(window->isModal());
        // The close waits for the event loop, so it comes after this handler has returned and the
        // modal designer is running. Without it the command would not come back to the test.
        QTimer::singleShot(0, window, &QWidget::close);
    });
    const QString chosen = choice.isEmpty() ? QString() : folder.path() + choice;
    // The watcher answers the file dialog with this path; an empty one makes it cancel, so
    // "accepted" is expected to be false in that row.
    const ModalWatcher watcher(chosen);

    form.findChild<QAction *>(u"upravitsestavua"_s)->trigger();
    runHandlers(form);

    QCOMPARE(watcher.fileDialogs().size(), 1);
    QCOMPARE(watcher.fileDialogs()[0].directory, folder.path() + u"sestavy"_s);
    QCOMPARE(watcher.fileDialogs()[0].nameFilters, QStringList{u"sestavy (*.sestava)"_s});
    QCOMPARE(watcher.fileDialogs()[0].accepted, !choice.isEmpty());
    QCOMPARE(opened.size(), designed ? 1 : 0);
    // The engine's own report of a faulty template comes before the designer.
    QCOMPARE(watcher.messages().size(), messages);
    if (designed) {
        // The size check above returns on a mismatch, so opened[0] exists here.
        QCOMPARE(opened[0], keepsName ? chosen : QString());
        // A new report has its page; a faulty one has what loaded.
        QVERIFY(pages >= (contents.isEmpty() ? 1 : 0));
    }
}

int main(int argc, char *argv[])
{
    // The program's own application object: its notify() is the standard error report.
    stitkar2::ErrorReportingApplication application(argc, argv);
    // Declared after the application object and therefore destroyed before it, as QObjects and
    // widgets need the application to outlive them.
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
