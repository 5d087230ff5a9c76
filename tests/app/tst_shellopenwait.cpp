// shellopenwait with a real editor process: a desktop of the test's own whose
// default application for text files is a small script that waits and exits.
#include "app/Unit2.h"
#include "app/fce_import_so.h"

#include "modal_watcher.h"
#include "test_folders.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;
using stitkar2::shellopenwait;

// One test desktop serves the whole class, and the tests talk to the editor script through files
// in its root. The script reads "delay" and writes "argument" and "marker"; a test sets the delay,
// calls shellopenwait and then reads the other two.
class TestShellOpenWait : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void waitsForEditor();
    void catalogueCommandOpensCatalogue();
    void failureShowsSystemText_data();
    void failureShowsSystemText();
    void quitEndsWaitAndLeavesEditorRunning();

private:
    // Needs xdg_, so it can be called only once initTestCase has begun filling the desktop.
    QString file(const QString &name) const { return xdg_->root() + u'/' + name; }
    QByteArray read(const QString &name) const;
    void setEditorDelay(const QByteArray &seconds) const;

    std::unique_ptr<XdgDesktop> xdg_;
};

void TestShellOpenWait::initTestCase()
{
    // Has to come first, because the script text below already contains paths made by file(). The
    // delay is read by the script when it runs, so each test can change it without rewriting the
    // script.
    xdg_ = std::make_unique<XdgDesktop>();
    // The editor notes its argument, waits, and leaves a marker as its last act.
    xdg_->write(u"editor.sh"_s, "printf '%s' \"$1\" > '" + QFile::encodeName(file(u"argument"_s))
                                    + "'\nsleep \"$(cat '" + QFile::encodeName(file(u"delay"_s))
                                    + "')\"\necho hotovo > '" + QFile::encodeName(file(u"marker"_s)) + "'\n");
    // Starting the script through /bin/sh means the file needs no execute permission. The document
    // put in place of %f arrives as $1.
    xdg_->write(u"data/applications/testovaci-editor.desktop"_s,
                "[Desktop Entry]\nType=Application\nName=Testovací editor\nExec=/bin/sh \""
                    + QFile::encodeName(file(u"editor.sh"_s)) + "\" %f\n");
    xdg_->write(u"data/applications/rozbity.desktop"_s,
                "[Desktop Entry]\nType=Application\nName=Rozbitý\nExec=/nikde/neni/editor %f\n");
    // image/png is left without an application here; the "typ bez aplikace" row depends on that.
    // text/csv leads to the entry whose program does not exist.
    xdg_->write(u"config/mimeapps.list"_s,
                "[Default Applications]\ntext/plain=testovaci-editor.desktop\ntext/csv=rozbity.desktop\n");
}

void TestShellOpenWait::init()
{
    // A marker left by an earlier test would look like an editor that has finished, so both files
    // go before each test. Removing a file that is not there just returns false.
    QFile::remove(file(u"argument"_s));
    QFile::remove(file(u"marker"_s));
    // waitsForEditor checks for at least 500 ms, so this default and that bound must change
    // together.
    setEditorDelay("0.5");
}

QByteArray TestShellOpenWait::read(const QString &name) const
{
    // A missing file reads as empty, which lets a comparison with the marker fail or be retried
    // without a separate check for existence.
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestShellOpenWait::setEditorDelay(const QByteArray &seconds) const
{
    xdg_->write(u"delay"_s, seconds);
}

void TestShellOpenWait::waitsForEditor()
{
    // Neither a shell nor the editor's command line may read anything into the name.
    const QString document = xdg_->write(u"dokumenty/katalog $(touch x); `id` 'a\".txt"_s, "A;a.sestava\r\n");
    // The ticks count only while events are processed, so they show that the wait keeps the event
    // loop running. A 20 ms timer could fire about 25 times in the 0.5 s delay; asking for 5
    // leaves room for a slow machine.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(20);

    QElapsedTimer elapsed;
    elapsed.start();
    shellopenwait(document, QString());

    // The script writes the marker after its sleep, so finding it right after the return proves
    // that the wait lasted to the editor's end.
    QCOMPARE(read(u"marker"_s), QByteArray("hotovo\n"));
    QVERIFY(elapsed.elapsed() >= 500);
    QVERIFY2(ticks >= 5, qPrintable(u"časovač během čekání tikl jen %1krát"_s.arg(ticks)));
    // printf '%s' adds no newline, so the whole file must equal the path, with its quotes,
    // backquotes and $( ) untouched.
    QCOMPARE(QFile::decodeName(read(u"argument"_s)), document);
}

void TestShellOpenWait::catalogueCommandOpensCatalogue()
{
    const ProgramFolder folder;
    folder.writeCatalogue("A;a.sestava\r\n");
    stitkar2::TForm1 form(folder.path());

    form.findChild<QAction *>(u"upravitkonfiguracia"_s)->trigger();
    // Delivers the calls queued for the form at once, as no event loop is running here. The marker
    // is checked straight afterwards, so the command must have waited for the editor by then.
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);

    QCOMPARE(read(u"marker"_s), QByteArray("hotovo\n"));
    QCOMPARE(QFile::decodeName(read(u"argument"_s)), folder.catalogue());
}

void TestShellOpenWait::failureShowsSystemText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents"); // empty: the file does not exist
    QTest::addColumn<QString>("reason");

    // strerror gives the text in the current locale, so the expected reason follows the language
    // of the machine.
    QTest::newRow("soubor chybí") << u"sestavy.txt"_s << QByteArray()
                                  << QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("typ bez aplikace") << u"obrazek.png"_s << QByteArray("\x89PNG\r\n\x1a\n")
                                      << u"není v systému nastavena žádná aplikace"_s;
    QTest::newRow("aplikace nejde spustit") << u"data.csv"_s << QByteArray("a;b\n")
                                            << u"„/nikde/neni/editor“ se nepodařilo spustit"_s;
}

void TestShellOpenWait::failureShowsSystemText()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    const QString document = file(u"selhani/"_s + name);
    if (!contents.isEmpty())
        writeFile(document, contents);
    // Has to exist before the call, because the message appears while shellopenwait is still
    // running.
    const ModalWatcher watcher;

    shellopenwait(document, QString());

    // QCOMPARE leaves the function on a mismatch, so constFirst below is reached only when there
    // is a message.
    QCOMPARE(watcher.messages().size(), 1);
    const ModalWatcher::Message &message = watcher.messages().constFirst();
    QCOMPARE(message.icon, QMessageBox::NoIcon);
    QCOMPARE(message.buttons, QMessageBox::Ok);
    QCOMPARE(message.title, QGuiApplication::applicationDisplayName());
    QVERIFY2(message.text.contains(document), qPrintable(message.text));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
}

void TestShellOpenWait::quitEndsWaitAndLeavesEditorRunning()
{
    // Long enough for the window to close at 300 ms while the editor still sleeps.
    setEditorDelay("2.5");
    const QString document = xdg_->write(u"katalog.txt"_s, "A;a.sestava\r\n");
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bool returned = false;
    QElapsedTimer elapsed;
    // The wait has to start inside exec(), so that the quit arrives while shellopenwait is
    // waiting. The locals captured by reference stay alive because exec() returns in this same
    // function.
    QTimer::singleShot(0, this, [&] {
        elapsed.start();
        shellopenwait(document, QString());
        returned = true;
    });
    // Closing the last window asks the application to quit.
    QTimer::singleShot(300, &window, &QWidget::close);
    QCOMPARE(QCoreApplication::exec(), 0);

    QVERIFY(returned);
    QVERIFY(elapsed.elapsed() < 2500);
    // No marker yet means the editor was still at work when the wait ended. Its later appearance
    // shows that the editor was not killed along with the wait.
    QVERIFY(!QFile::exists(file(u"marker"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(read(u"marker"_s), QByteArray("hotovo\n"), 10000);
}

QTEST_MAIN(TestShellOpenWait)
#include "tst_shellopenwait.moc"
