// The designer on real templates, offscreen: edits through the canvas and
// the document, undo, saving, the unsaved-changes question, a full disk and
// the recovery copy.

#include "../../support/small_disk.h"

#include "designer/canvas/object_item.h"
#include "designer/canvas/page_scene.h"
#include "designer/canvas/page_view.h"
#include "designer/document/designer_document.h"
#include "designer/file/template_file.h"
#include "designer/window/designer_window.h"
#include "io/report_loader.h"
#include "io/report_writer.h"
#include "model/band.h"
#include "model/kind_registry.h"
#include "model/report.h"
#include "model/report_object.h"
#include "model/report_page.h"
#include "objects/template_kinds.h"
#include "rep/rep_designer.h"
#include "io/report_writer.h"
#include "io/template_cipher.h"
#include "designer/data/data_tree.h"
#include "designer/inspector/property_inspector.h"
#include "designer/inspector/report_tree.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace sestava;
using namespace sestava::designer;

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened. A comparison with
// non-empty content therefore also fails when the file is missing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clicks the button with `text` on the next message box with object name `name`.
void answerNextBox(const QString& name, const QString& text, QStringList* seen = nullptr)
{
    // Must be called before the action that opens the box, because that action blocks until the
    // box is closed; the timer then fires inside the box's own event loop. It keeps polling every
    // 10 ms until it finds the button, so an unanswered timer lives on until the application
    // object goes.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, text, seen] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // The object name must match exactly. An empty `name` therefore matches a box that was
            // given no object name.
            if (!box || !box->isVisible() || box->objectName() != name)
                continue;
            // The text is noted before the button is looked up, so a visible box without the
            // wanted button would be noted again on every tick. A list of exactly one entry means
            // one box, answered at once.
            if (seen)
                seen->push_back(box->text());
            for (QAbstractButton* button : box->buttons())
                if (button->text() == text) {
                    // The timer is stopped before the click so that an event loop started by the
                    // click cannot fire it again. deleteLater() keeps the timer, and the lambda
                    // running on it, alive until this call is over.
                    timer->deleteLater();
                    timer->stop();
                    button->click();
                    return;
                }
        }
    });
    timer->start();
}

// A private copy of an example template, loaded into `report`, with a second temporary folder for
// recovery copies. Tests can save over `path` without changing the source tree, and both folders
// vanish with the fixture. The report is declared last, so it is destroyed before the folders.
struct Fixture {
    QTemporaryDir dir;
    QTemporaryDir recovery;
    QString path;
    Report report;

    explicit Fixture(const QString& demo = u"faktura.sestava"_s)
    {
        path = dir.filePath(demo);
        QFile::copy(QStringLiteral(SESTAVA_SOURCE_DIR "/examples/sestavy/") + demo, path);
        // QFile::copy carries the permissions over, so a copy from a read-only source tree would
        // be read-only too and saving to it would fail.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Diagnostics diagnostics;
        io::loadReport(report, path, diagnostics);
    }
    // Starts from the settings a TrepDesigner supplies and redirects only the recovery folder.
    // Each call on one fixture names the same folder, which is how a second window can find the
    // copy left by the first.
    DesignerSettings settings() const
    {
        DesignerSettings s = rep::TrepDesigner(nullptr).designerSettings();
        s.recoveryFolder = recovery.path();
        return s;
    }
};

} // namespace

// The tests drive a DesignerWindow or a bare DesignerDocument and then check three places: the
// model object, the undo stack and the bytes on disk. Calls that open a modal box block, so
// whatever answers the box is always set up before the call.
class TestDesigner : public QObject {
    Q_OBJECT
private slots:
    void moveWithMouseUndoSave();
    void keyboardMovesMergeIntoOneStep();
    void insertEveryKindSaveReload();
    void newReportDefaults();
    void panelsBesideThePages();
    void encryptedTemplateStaysEncrypted();
    void bandNestingRefused();
    void copyPasteBetweenWindows();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void fullDiskKeepsOldFile();
    void recoveryCopyAfterCrash();
};

void TestDesigner::moveWithMouseUndoSave()
{
    Fixture f;
    const QByteArray original = readAll(f.path);
    DesignerWindow window(f.report, f.settings(), {});
    window.show();
    // The pointer positions below are mapped through the view, so the window has to be on screen
    // with its final geometry first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PageView* view = window.currentPageView();
    QVERIFY(view);
    QList<ObjectItem*> objects = view->pageScene()->objectItems();
    QVERIFY(!objects.isEmpty());
    ObjectItem* item = objects.first();
    ReportObject* object = item->object();
    const double left = object->left;
    // Scrolling changes the mapping from scene to viewport, so it has to happen before the two
    // points are computed.
    view->ensureVisible(item);
    // The press lands in the middle of the object and the release 12 units further right. For an
    // object 40 wide that is from x = 20 to x = 32, which must add 12 to `left`.
    const QPoint start = view->mapFromScene(item->mapToScene(QPointF(object->width / 2, object->height / 2)));
    const QPoint end = view->mapFromScene(item->mapToScene(QPointF(object->width / 2 + 12, object->height / 2)));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
    // Built by hand so that the event reports the left button as held while no button changes
    // state, which is how Qt describes a drag.
    QMouseEvent move(QEvent::MouseMove, end, view->viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, end);

    QCOMPARE(object->left, left + 12);
    QVERIFY(window.document().isModified());
    QVERIFY(window.isWindowModified());
    // Press, move and release together make a single step, so one undo brings the object back.
    QCOMPARE(window.document().undoStack()->count(), 1);
    window.document().undoStack()->undo();
    QCOMPARE(object->left, left);
    QVERIFY(window.save());
    // With the move undone, the saved file must match the loaded one byte for byte, so this also
    // checks that loading and writing lose nothing.
    QCOMPARE(readAll(f.path), original);
    // The backup holds what the file contained before the save. A missing backup would read as
    // empty and fail here.
    QCOMPARE(readAll(backupPath(f.path)), original);
}

void TestDesigner::keyboardMovesMergeIntoOneStep()
{
    Fixture f;
    DesignerWindow window(f.report, f.settings(), {});
    window.show();
    PageView* view = window.currentPageView();
    ReportObject* object = view->pageScene()->objectItems().first()->object();
    const QRectF before = object->geometry();
    // The keys act on the selection, and the selection is kept by the document, not by the view.
    window.document().setSelection({object});
    view->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view, Qt::Key_Right);
    // With Shift an arrow resizes instead of moving: Down adds 1 to the height, while each plain
    // Right above adds 1 to `left`.
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(object->left, before.left() + 3);
    QCOMPARE(object->height, before.height() + 1);
    // Three arrows are one step, the size another.
    QCOMPARE(window.document().undoStack()->count(), 2);
    window.document().undoStack()->undo();
    window.document().undoStack()->undo();
    QCOMPARE(object->geometry(), before);
}

// Takes the list of kinds from the registry, so a newly registered object kind is covered without
// changing the test. Each kind has to survive insertion, display on the canvas, saving, loading
// and undo.
void TestDesigner::insertEveryKindSaveReload()
{
    QTemporaryDir dir;
    QTemporaryDir recovery;
    Report report;
    applyNewReportDefaults(report, rep::TrepDesigner(nullptr).designerSettings().defaults);
    DesignerSettings settings = rep::TrepDesigner(nullptr).designerSettings();
    settings.recoveryFolder = recovery.path();
    DesignerWindow window(report, settings, {});
    DesignerDocument& document = window.document();
    auto* band = qobject_cast<Band*>(document.insertNew(u"band"_s, report.pages().front()));
    QVERIFY(band);
    // Set on the band itself and not through the document, so it adds no undo step.
    band->height = 200;
    QStringList inserted;
    for (const ItemKind& kind : templateKinds().kinds()) {
        if (!kind.isObject())
            continue;
        QVERIFY2(window.insertObject(kind.element, band), qPrintable(kind.element));
        inserted.push_back(kind.element);
    }
    // Both sides are cast to int because QCOMPARE needs operands of the same type.
    QCOMPARE(int(band->objects().size()), int(inserted.size()));
    // The canvas shows every one of them.
    QCOMPARE(int(window.currentPageView()->pageScene()->objectItems().size()), int(inserted.size()));
    const QString path = dir.filePath(u"vse.sestava"_s);
    QVERIFY(window.saveAs(path));
    Report reloaded;
    Diagnostics diagnostics;
    QVERIFY2(io::loadReport(reloaded, path, diagnostics), qPrintable(diagnostics.toString()));
    // The two reports are separate object trees, so their serialized forms are compared; this
    // covers everything the writer puts out.
    QCOMPARE(io::serializeReport(reloaded), io::serializeReport(report));
    // Undo takes every insertion back.
    while (document.undoStack()->canUndo())
        document.undoStack()->undo();
    // The band was inserted through the document too, so undoing to the bottom removes it along
    // with its objects. It also shows that saving did not clear the undo stack.
    QVERIFY(report.pages().front()->bands().empty());
}

// The window holds the inspector, the report's tree and its data, and the
// inspector shows what is selected on the pages.
void TestDesigner::panelsBesideThePages()
{
    Fixture f;
    DesignerWindow window(f.report, f.settings(), {});
    auto* inspector = window.findChild<PropertyInspector*>();
    QVERIFY(inspector);
    QVERIFY(window.findChild<ReportTree*>());
    QVERIFY(window.findChild<DataTree*>());
    // value(0) gives null instead of failing when the report has no objects, and the check below
    // catches that.
    ReportItem* object = f.report.findChildren<ReportObject*>().value(0);
    QVERIFY(object);
    window.document().setSelection({object});
    // The selection is set on the document alone, so the inspector has to pick it up from there.
    QCOMPARE(inspector->items(), QList<ReportItem*>{object});
    QVERIFY(inspector->editor("left"));
}

// Saving an encrypted template asks for its password twice and writes it
// encrypted again; cancelled, it writes nothing; it leaves no plain copy.
void TestDesigner::encryptedTemplateStaysEncrypted()
{
    Fixture f;
    QString error;
    // Replaces the plain copy with an encrypted one before the window is created, so the window
    // starts with an encrypted template on disk.
    QVERIFY2(io::saveReportEncrypted(f.report, f.path, u"tajne"_s, &error), qPrintable(error));
    const QByteArray sealed = readAll(f.path);
    DesignerWindow window(f.report, f.settings(), {});
    QStringList answers;
    // save() blocks in its dialogs, but their event loops still fire this timer. Each tick deals
    // with whatever is modal at that moment: a message box is accepted, a password prompt gets the
    // next entry of `answers`.
    QTimer typist;
    typist.setInterval(10);
    connect(&typist, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->accept(); // why nothing was saved
            return;
        }
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // An empty list stands for the user cancelling, so the first save() below, made before any
        // answers are set, is cancelled at the first prompt.
        if (answers.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setTextValue(answers.takeFirst());
        dialog->accept();
    });
    typist.start();

    QVERIFY(!window.save());
    QCOMPARE(readAll(f.path), sealed);
    // The two entries differ, so the repeated password does not match and the save has to be
    // refused with the old encrypted file left as it was.
    answers = {u"nove heslo"_s, u"jine heslo"_s};
    QVERIFY(!window.save());
    QCOMPARE(readAll(f.path), sealed);

    answers = {u"nove heslo"_s, u"nove heslo"_s};
    QVERIFY(window.save());
    QVERIFY(io::isEncryptedTemplateFile(f.path));
    // The root tag would be readable in a plain template, so its absence shows the content itself
    // was not written as text.
    QVERIFY(!readAll(f.path).contains("<sestava"));
    // Subfolders are accepted in the recovery folder, but a file there could be a readable copy of
    // the template.
    QVERIFY(QDir(f.recovery.path()).isEmpty() || QDir(f.recovery.path()).entryList(QDir::Files).isEmpty());
}

void TestDesigner::newReportDefaults()
{
    rep::TrepDesigner designer(nullptr);
    Report report;
    applyNewReportDefaults(report, designer.designerSettings().defaults);
    QCOMPARE(report.scriptLanguage, u"JavaScript"_s);
    QCOMPARE(int(report.pages().size()), 1);
    const ReportPage& page = *report.pages().front();
    QCOMPARE(page.paper, ReportPage::Paper::A4);
    QCOMPARE(page.orientation, ReportPage::Orientation::Portrait);
    QCOMPARE(page.pageSize(), QSizeF(210, 297));
    for (double margin : {page.leftMargin, page.rightMargin, page.topMargin, page.bottomMargin})
        QCOMPARE(margin, 10.0);

    QTemporaryDir recovery;
    DesignerSettings settings = designer.designerSettings();
    settings.recoveryFolder = recovery.path();
    DesignerWindow window(report, settings, {});
    auto* band = window.document().insertNew(u"band"_s, report.pages().front());
    ReportItem* text = window.insertObject(u"text"_s, qobject_cast<Band*>(band));
    // Read through the property system because insertObject() returns the general item type. The
    // font was never set here, so it comes from the defaults.
    const QFont font = text->property("font").value<QFont>();
    QCOMPARE(font.family(), u"Arial"_s);
    QCOMPARE(font.pointSize(), 10);
    // The UI says which family prints Arial.
    QVERIFY2(designer.DefaultFontNote().contains(u"Arial"_s), qPrintable(designer.DefaultFontNote()));
    // Nothing above assigns these fields, so the checks show the values a fresh TrepDesigner
    // starts with.
    QCOMPARE(designer.GradientEnd, QColor(218, 214, 182));
    QCOMPARE(designer.TemplatesExt, u"sestava"_s);
    QCOMPARE(designer.Restrictions, 0);
    QVERIFY(!designer.RTLLanguage);
    QVERIFY(!designer.MemoParentFont);
}

void TestDesigner::bandNestingRefused()
{
    Report report;
    applyNewReportDefaults(report, {});
    DesignerDocument document(report);
    ReportPage* page = report.pages().front();
    auto detail = std::make_unique<Band>();
    detail->type = Band::Type::DetailData;
    // The detail band is moved into the document, so the second attempt below needs a band of its
    // own.
    QVERIFY(!document.insertItem(std::move(detail), page));
    QVERIFY2(document.lastError().contains(u"nelze vložit"_s), qPrintable(document.lastError()));
    QVERIFY(page->bands().empty());
    // A refused insertion must leave no trace, neither in the page nor as an unsaved change.
    QVERIFY(!document.isModified());
    // Under a master data band it is at home.
    auto* master = qobject_cast<Band*>(document.insertNew(u"band"_s, page));
    auto nested = std::make_unique<Band>();
    nested->type = Band::Type::DetailData;
    QVERIFY(document.insertItem(std::move(nested), master));
    QCOMPARE(int(master->subBands().size()), 1);
    // An unknown property or a wrong value changes nothing.
    QVERIFY(!document.setProperty(master, "nonsense", 1));
    QVERIFY(!document.setProperty(master, "type", u"NoSuchType"_s));
    // The type is given by name as a string, as in the refused call above, and the document
    // converts it to the enum value.
    QVERIFY(document.setProperty(master, "type", u"GroupHeader"_s));
    QCOMPARE(master->type, Band::Type::GroupHeader);
}

void TestDesigner::copyPasteBetweenWindows()
{
    Fixture first;
    Report other;
    applyNewReportDefaults(other, {});
    QTemporaryDir recovery;
    DesignerSettings settings = first.settings();
    DesignerWindow source(first.report, settings, {});
    DesignerWindow target(other, settings, {});
    auto* band = qobject_cast<Band*>(target.document().insertNew(u"band"_s, other.pages().front()));
    QList<ReportObject*> objects;
    // Two objects are enough to show that the paste keeps their order as well as their class and
    // geometry.
    for (ObjectItem* item : source.currentPageView()->pageScene()->objectItems().mid(0, 2))
        objects.push_back(item->object());
    // The selection is a list of general items, so the list of objects is converted through its
    // iterators.
    source.document().setSelection({objects.begin(), objects.end()});
    source.findChild<QAction*>(u"editCopy"_s)->trigger();
    // The selected band is the target of the paste; the objects are expected inside it.
    target.document().setSelection({band});
    target.findChild<QAction*>(u"editPaste"_s)->trigger();
    QCOMPARE(int(band->objects().size()), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(band->objects()[i]->metaObject(), objects[i]->metaObject());
        QCOMPARE(band->objects()[i]->geometry(), objects[i]->geometry());
    }
    QCOMPARE(target.document().undoStack()->count(), 2); // the band, the paste
}

// Each row gives the button to press, whether the window then closes, and whether the file on disk
// differs from the original. Only saving changes the file, and only cancelling keeps the window
// open.
void TestDesigner::unsavedChangesQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("fileChanged");
    QTest::newRow("uložit") << u"Uložit"_s << true << true;
    QTest::newRow("zahodit") << u"Zahodit"_s << true << false;
    QTest::newRow("zrušit") << u"Zrušit"_s << false << false;
}

void TestDesigner::unsavedChangesQuestion()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, fileChanged);
    Fixture f;
    const QByteArray original = readAll(f.path);
    DesignerWindow window(f.report, f.settings(), {});
    window.show();
    ReportObject* object = window.currentPageView()->pageScene()->objectItems().first()->object();
    QVERIFY(window.document().moveObjects({object}, QPointF(5, 0)));
    QStringList asked;
    // close() does not return until the question is answered, so the answer is prepared first.
    answerNextBox(u"unsavedChanges"_s, answer, &asked);
    QCOMPARE(window.close(), closed);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked[0].contains(u"neuložené změny"_s), qPrintable(asked[0]));
    QCOMPARE(readAll(f.path) != original, fileChanged);
    // Nothing to ask once nothing is unsaved.
    if (!closed) {
        // Undo returns the document to its unmodified state. No answer is prepared for this
        // close(), so a question here would leave the test waiting.
        window.document().undoStack()->undo();
        QVERIFY(window.close());
    }
}

void TestDesigner::fullDiskKeepsOldFile()
{
    testing::SmallDisk disk(64);
    if (!disk.skipReason().isEmpty())
        QSKIP(qPrintable(disk.skipReason()));
    Fixture f;
    const QString path = disk.filePath(u"faktura.sestava"_s);
    // The template goes onto the small disk before the filler takes the remaining space.
    QVERIFY(QFile::copy(f.path, path));
    const QByteArray original = readAll(path);
    // Fill the rest of the disk.
    QFile filler(disk.filePath(u"plno"_s));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // QFile buffers its writes, so write() alone can succeed on a full disk. flush() forces each
    // block out, and the loop ends when either of them fails.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    f.report.setFileName(path);
    DesignerWindow window(f.report, f.settings(), {});
    // The text set on this object is 200,000 letters long, and each takes two bytes in UTF-8, so
    // about 400,000 bytes in that encoding.
    auto* text = window.currentPageView()->pageScene()->objectItems().first()->object();
    // Large enough that the new file cannot fit.
    window.document().setProperty(text, "text", QString(200000, u'ř'));
    // The box reporting the failed save is looked up by an empty object name, and it has to be
    // closed for saveAs() to return.
    answerNextBox(u""_s, u"OK"_s);
    QVERIFY(!window.saveAs(path));
    QCOMPARE(readAll(path), original);
    // The changes exist only in memory after the failure, so the document must still count as
    // unsaved.
    QVERIFY(window.document().isModified());
}

void TestDesigner::recoveryCopyAfterCrash()
{
    Fixture f;
    const QByteArray original = readAll(f.path);
    double moved = 0;
    {
        // Allocated on the heap so that it can be deleted without close(), which would ask about
        // the unsaved change.
        auto* window = new DesignerWindow(f.report, f.settings(), {});
        ReportObject* object = window->currentPageView()->pageScene()->objectItems().first()->object();
        window->document().moveObjects({object}, QPointF(7, 0));
        // Kept for later because the second report is loaded from the file, where the object has
        // its old position.
        moved = object->left;
        window->writeRecoveryCopy();
        // A crash: the window never closes.
        delete window;
    }
    Report again;
    Diagnostics diagnostics;
    io::loadReport(again, f.path, diagnostics);
    DesignerWindow window(again, f.settings(), {});
    QStringList asked;
    answerNextBox(u"recoveryOffer"_s, u"Obnovit"_s, &asked);
    // The report was freshly loaded without the move, so finding `moved` in it afterwards proves
    // that the value came from the recovery copy.
    window.offerRecovery();
    QCOMPARE(asked.size(), 1);
    ReportObject* object = window.currentPageView()->pageScene()->objectItems().first()->object();
    QCOMPARE(object->left, moved);
    QVERIFY(window.document().isModified());
    // The restored report must keep the author's path, or the next save would go to the recovery
    // copy.
    QCOMPARE(again.fileName(), f.path);
    // The author's file is untouched until a save.
    QCOMPARE(readAll(f.path), original);
    // A normal close leaves no copy to offer.
    answerNextBox(u"unsavedChanges"_s, u"Zahodit"_s);
    QVERIFY(window.close());
    DesignerWindow later(again, f.settings(), {});
    asked.clear();
    // No offer is expected here. The answer is prepared anyway, so that an unexpected offer is
    // recorded and closed instead of blocking the test.
    answerNextBox(u"recoveryOffer"_s, u"Zahodit kopii"_s, &asked);
    later.offerRecovery();
    // Gives the 10 ms timer several ticks to notice a box that was opened without blocking.
    QTest::qWait(30);
    QVERIFY(asked.isEmpty());
}

QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
