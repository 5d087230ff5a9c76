// Finding text in the preview by keyboard and mouse: Enter, Shift+Enter, F3,
// Esc, and a find bar whose buttons keep their places.
#include "preview_fixture.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace sestava;
using namespace sestava::preview;
using namespace sestava::preview::testing;

namespace {

// One page with three addresses in the same street, one under another.
std::shared_ptr<page::PreparedReport> streetReport()
{
    auto report = std::make_shared<page::PreparedReport>();
    page::PreparedPage p = textPage(*report, QStringLiteral("Tylova 78"));
    // textPage() builds a whole page each time, and only its single item is taken over. The first
    // page thus has lines at 20, 40 and 60 mm, three matches for "Tylova", while the second page
    // has none.
    for (const auto& [text, top] : {std::pair{QStringLiteral("Tylova 138"), 40.0}, {QStringLiteral("Tylova 200"), 60.0}})
        p.items.push_back(textPage(*report, text, {210, 297}, top).items.front());
    report->pages().append(std::move(p));
    report->pages().append(textPage(*report, QStringLiteral("Jiná ulice")));
    report->pages().finish();
    return report;
}

QString status(OpenPreview& p)
{
    return p.child<QLabel>("findStatus")->text();
}

} // namespace

// Each test opens its own preview of streetReport(), so edits, focus and the find position do not
// carry over.
class TestPreviewFind : public QObject {
    Q_OBJECT
private slots:
    void keysWalkTheMatches_data();
    void keysWalkTheMatches();
    void escapeClosesOnlyTheFindBar();
    void closingAfterEditsAsks();
    void buttonsKeepTheirPlaces();
};

void TestPreviewFind::keysWalkTheMatches_data()
{
    // Each key press in the find field, and the match it shows then.
    QTest::addColumn<QList<QKeyCombination>>("keys");
    // One entry for each key press: the test reads both lists by the same index, so they must be
    // equally long.
    QTest::addColumn<QStringList>("shown");
    const QKeyCombination enter(Qt::Key_Return), shiftEnter(Qt::ShiftModifier, Qt::Key_Return);
    const QKeyCombination f3(Qt::Key_F3), shiftF3(Qt::ShiftModifier, Qt::Key_F3);
    // The first press lands on match 1, not 2, as entering the text does not use up a step.
    QTest::newRow("Enter goes on")
        << QList{enter, enter, enter}
        << QStringList{u"výskyt 1 z 3"_s, u"výskyt 2 z 3"_s, u"výskyt 3 z 3"_s};
    QTest::newRow("Shift+Enter goes back")
        << QList{enter, enter, shiftEnter} << QStringList{u"výskyt 1 z 3"_s, u"výskyt 2 z 3"_s, u"výskyt 1 z 3"_s};
    QTest::newRow("F3 and Shift+F3")
        << QList{f3, f3, shiftF3} << QStringList{u"výskyt 1 z 3"_s, u"výskyt 2 z 3"_s, u"výskyt 1 z 3"_s};
    // The keypad sends Key_Enter with its own modifier, a different key from Key_Return, so it
    // needs its own row.
    QTest::newRow("keypad Enter") << QList{QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)}
                                  << QStringList{u"výskyt 1 z 3"_s};
}

void TestPreviewFind::keysWalkTheMatches()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QStringList, shown);
    OpenPreview p(streetReport());
    p.action("find")->trigger();
    auto* text = p.child<QLineEdit>("findText");
    // The lower-case text has to find "Tylova", so the search must ignore case.
    text->setText(QStringLiteral("tylova"));
    for (int i = 0; i < keys.size(); ++i) {
        // Only the end of the status is compared, which leaves room for other words before the
        // count. The window must also survive each key, since Enter could otherwise set off
        // something else in it.
        QTest::keyClick(text, keys[i].key(), keys[i].keyboardModifiers());
        QVERIFY2(status(p).endsWith(shown[i]), qPrintable(QStringLiteral("%1: %2").arg(i).arg(status(p))));
        QVERIFY(p.window.isVisible());
    }
}

void TestPreviewFind::escapeClosesOnlyTheFindBar()
{
    OpenPreview p(streetReport());
    p.action("find")->trigger();
    auto* text = p.child<QLineEdit>("findText");
    // Opening the bar must put the focus in the field by itself; the test sets no focus before
    // this check.
    QVERIFY(text->hasFocus());
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(!p.child("findBar")->isVisible());
    QVERIFY(p.window.isVisible());
    // With the focus on a find button, too.
    p.action("find")->trigger();
    // The bar was closed above, so it is opened again before the focus moves to the button.
    p.child("findNext")->setFocus();
    QTest::keyClick(p.child("findNext"), Qt::Key_Escape);
    QVERIFY(!p.child("findBar")->isVisible());
    QVERIFY(p.window.isVisible());
    // Outside the find bar Esc closes the unedited preview at once.
    QTest::keyClick(p.view(), Qt::Key_Escape);
    QVERIFY(!p.window.isVisible());
}

void TestPreviewFind::closingAfterEditsAsks()
{
    OpenPreview p(streetReport());
    p.action("edit")->trigger();
    // The handler is set up before the click, because the click opens the input dialog and returns
    // only after it is closed.
    onNextModal<QInputDialog>([](QInputDialog* d) {
        d->setTextValue(QStringLiteral("Tylova 79"));
        d->accept();
    });
    // The click goes 25 mm right and 24 mm down from the page corner. The first line's box starts
    // at 20, 20 and is 150 by 10 mm, so the point lies 5 and 4 mm inside "Tylova 78". At 4 pixels
    // per mm that would be 100 and 96 pixels.
    const double ppm = p.view()->pixelsPerMm();
    QTest::mouseClick(p.view()->viewport(), Qt::LeftButton, {},
                      p.view()->pageRect(0).topLeft() + QPoint(qRound(25 * ppm), qRound(24 * ppm)));

    // "Stay" keeps the preview and the edit; "close" closes it.
    for (const char* answer : {"Zůstat v náhledu", "Zavřít náhled"}) {
        // The order of the answers matters: "stay" has to come first, as the second answer closes
        // the window. Each round needs its own handler, since onNextModal() serves one dialog.
        QString asked;
        onNextModal<QMessageBox>([&asked, answer](QMessageBox* box) {
            asked = box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromUtf8(answer))
                    b->click();
        });
        QTest::keyClick(p.view(), Qt::Key_Escape);
        QVERIFY2(asked.contains(QStringLiteral("upravili")), qPrintable(asked));
        // The string_view makes this compare the characters; two plain literals would compare as
        // pointers.
        QCOMPARE(p.window.isVisible(), answer == std::string_view("Zůstat v náhledu"));
    }
}

void TestPreviewFind::buttonsKeepTheirPlaces()
{
    OpenPreview p(streetReport());
    p.action("find")->trigger();
    auto* text = p.child<QLineEdit>("findText");
    auto* previous = p.child<QPushButton>("findPrevious");
    auto* next = p.child<QPushButton>("findNext");
    // The places are taken with the bar open and before any search, so a status text that grows
    // later would show up as a shift.
    const QRect before[2] = {previous->geometry(), next->geometry()};
    text->setText(QStringLiteral("slovo, které v sestavě opravdu nikde není"));
    QTest::keyClick(text, Qt::Key_Return);
    QVERIFY(status(p).contains(QStringLiteral("nenalezen")));
    // Pending layout work has to run before the comparison, or the old geometry could still stand
    // and the test would pass without proving anything.
    QApplication::processEvents();
    QCOMPARE(previous->geometry(), before[0]);
    QCOMPARE(next->geometry(), before[1]);
    // Neither button is the window's default: Enter belongs to the field.
    QVERIFY(!previous->autoDefault() && !next->autoDefault());
}

QTEST_MAIN(TestPreviewFind)
#include "tst_preview_find.moc"
