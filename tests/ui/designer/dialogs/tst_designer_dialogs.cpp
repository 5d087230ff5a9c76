// The dialog-page editor places, selects and moves controls through the
// document, so each change is undoable.

#include "designer/dialogs/control_item.h"
#include "designer/dialogs/dialog_page_editor.h"
#include "designer/document/designer_document.h"
#include "model/dialog_controls.h"
#include "model/dialog_page.h"
#include "model/report.h"

#include <QGraphicsView>
#include <QTest>

using namespace sestava;
using namespace sestava::designer;

namespace {

// One page with one control, so a count of 1 after an undo means the inserted control is gone.
// `report` must stay above `document`, which is built from it.
struct Fixture {
    Report report;
    DialogPage* page = nullptr;
    DialogEdit* edit = nullptr;
    DesignerDocument document{report};

    Fixture()
    {
        page = new DialogPage(&report);
        page->setName(QStringLiteral("Dialog1"));
        edit = new DialogEdit(page);
        edit->setName(QStringLiteral("Cislo"));
        edit->left = 10.0;
        edit->top = 10.0;
    }
};

} // namespace

class TestDialogPageEditor : public QObject {
    Q_OBJECT
private slots:
    void insertIsOneStep();
    void keyboardAndMouseMoveThroughTheDocument();
};

void TestDialogPageEditor::insertIsOneStep()
{
    Fixture f;
    DialogPageEditor editor(f.document, *f.page);
    // The position is in page units, not pixels, and arrives unchanged in `left` and `top`.
    DialogControl* button = editor.insertControl(QStringLiteral("button"), {20.0, 30.0});
    QVERIFY(button);
    QCOMPARE(button->parent(), f.page);
    QCOMPARE(button->left, 20.0);
    QCOMPARE(button->top, 30.0);
    QVERIFY(editor.itemOf(button));
    QCOMPARE(f.document.selection(), QList<ReportItem*>{button});
    QCOMPARE(f.document.undoStack()->count(), 1);
    f.document.undoStack()->undo();
    QCOMPARE(f.page->childItems<DialogControl>().size(), std::size_t(1));
    // After the undo the test uses `button` only to look up its item and no longer reads from it.
    QVERIFY(!editor.itemOf(button));
}

void TestDialogPageEditor::keyboardAndMouseMoveThroughTheDocument()
{
    Fixture f;
    DialogPageEditor editor(f.document, *f.page);
    editor.resize(600, 500);
    editor.show();
    // Focus and mouse events need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    ControlItem* item = editor.itemOf(f.edit);
    QVERIFY(item);

    item->setSelected(true);
    QCOMPARE(f.document.selection(), QList<ReportItem*>{f.edit});
    editor.view()->setFocus();
    // An arrow key moves by 1 and with Shift by 0.5, so (10, 10) becomes (11, 10.5).
    QTest::keyClick(editor.view(), Qt::Key_Right);
    QTest::keyClick(editor.view(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(f.edit->left, 11.0);
    QCOMPARE(f.edit->top, 10.5);
    // The scene is the page multiplied by `dialogScale`; model and item must agree after each
    // move.
    QCOMPARE(item->pos(), QPointF(11.0, 10.5) * dialogScale);

    QGraphicsView* view = editor.view();
    const QPoint start = view->mapFromScene(item->sceneBoundingRect().center());
    // A drag of 8 units right and 4 down, given in pixels: 11 + 8 = 19 and 10.5 + 4 = 14.5. This
    // holds only while the view itself is not zoomed.
    const QPoint end = start + QPoint(int(8 * dialogScale), int(4 * dialogScale));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(view->viewport(), start + QPoint(5, 5));
    QTest::mouseMove(view->viewport(), end);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, end);
    QTRY_COMPARE(f.edit->left, 19.0);
    QCOMPARE(f.edit->top, 14.5);

    // Two key presses and one drag make 3 steps, however many mouse moves the drag had. The undo
    // above the last checks takes back the drag alone.
    const int steps = f.document.undoStack()->count();
    f.document.undoStack()->undo();
    QCOMPARE(f.edit->left, 11.0);
    QCOMPARE(item->pos(), QPointF(11.0, 10.5) * dialogScale);
    QCOMPARE(steps, 3);
}

QTEST_MAIN(TestDialogPageEditor)
#include "tst_designer_dialogs.moc"
