// The inspector drives the template only through the document: an edit in
// an editor changes the model, undo restores it, and what is saved reads
// back the same. The expression check shows the compiler's own message.

#include "designer/document/designer_document.h"
#include "designer/inspector/basic_editors.h"
#include "designer/inspector/chooser_editors.h"
#include "designer/inspector/expression_editor.h"
#include "designer/inspector/property_inspector.h"
#include "designer/inspector/report_tree.h"
#include "io/report_loader.h"
#include "io/report_writer.h"
#include "model/band.h"
#include "model/data_items.h"
#include "model/report.h"
#include "model/report_page.h"
#include "objects/text_object.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using namespace sestava::designer;
using sestava::io::loadReportFromData;
using sestava::io::serializeReport;

namespace {

// A page with one data band over a query "Faktury" and two text objects.
struct Fixture {
    // Must stay above `document`, which is constructed from it.
    Report report;
    Band* band = nullptr;
    TextObject* first = nullptr;
    TextObject* second = nullptr;
    DesignerDocument document{report};

    Fixture()
    {
        auto* page = new ReportPage(&report);
        page->setName(QStringLiteral("Page1"));
        auto* query = new SqlQueryDataSet(report.data());
        query->setName(QStringLiteral("Faktury"));
        band = new Band(page);
        band->setName(QStringLiteral("MasterData1"));
        band->dataSet = QStringLiteral("Faktury");
        first = new TextObject(band);
        first->setName(QStringLiteral("Text1"));
        second = new TextObject(band);
        second->setName(QStringLiteral("Text2"));
        // The first text keeps its default, Left, so the two differ when both are selected.
        second->hAlign = TextObject::HAlign::Right;
    }
};

// Loads the saved bytes into a fresh report and writes that one out again. On a failed load the
// diagnostics are returned in place of the report, so the caller's comparison fails and shows the
// reason.
QByteArray reloaded(const QByteArray& saved)
{
    Report again;
    Diagnostics diagnostics;
    if (!loadReportFromData(again, saved, QStringLiteral("pamet.sestava"), diagnostics))
        return "nelze načíst: " + diagnostics.toString().toUtf8();
    return serializeReport(again);
}

// Types as a user would: selecting everything first makes the new text replace the old one, and
// Return ends the edit, which is when the line edit reports it as finished.
void finishLineEdit(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// The tests select items through the document and then ask the inspector for the editor of a
// property by name. A null editor means the property is not offered for that selection.
class TestInspector : public QObject {
    Q_OBJECT
private slots:
    void editChangesModelUndoAndReload_data();
    void editChangesModelUndoAndReload();
    void multipleSelectionEditsAllInOneStep();
    void emptySelectionShowsTheReport();
    void expressionCheck_data();
    void expressionCheck();
    void refusedEditShowsWhyAndKeepsValue();
    void pictureEditorRefusesNonPicture();
    void reportTreeFollowsAndSetsSelection();
};

void TestInspector::editChangesModelUndoAndReload_data()
{
    // Each row stands for one kind of editor. The test finds out which widget the editor has, so a
    // row needs only the property and the text to type.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("typed"); // typed into a line edit; empty for other editors
    QTest::newRow("bool") << QByteArray("wordWrap") << QString();
    QTest::newRow("enum") << QByteArray("hAlign") << QString();
    // Typed with a decimal comma, so the number editor has to read it that way.
    QTest::newRow("number") << QByteArray("left") << QStringLiteral("12,5");
    QTest::newRow("text with inserts") << QByteArray("text") << QStringLiteral("Celkem [Faktury.castka]");
    QTest::newRow("expression") << QByteArray("visibleIf") << QStringLiteral("Page > 1");
    QTest::newRow("frame") << QByteArray("frame") << QStringLiteral("all 0.5 dash #ff0000");
    QTest::newRow("margins") << QByteArray("padding") << QStringLiteral("1 2 3 4");
    // The name must be free in the fixture: "Text2", for example, would be refused.
    QTest::newRow("name") << QByteArray("objectName") << QStringLiteral("Castka");
}

void TestInspector::editChangesModelUndoAndReload()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, typed);
    Fixture f;
    // The whole report as bytes, so that the undo below can be checked for traces anywhere in the
    // file, not just in this one property.
    const QByteArray original = serializeReport(f.report);
    const QVariant before = f.first->property(property);
    PropertyInspector inspector(f.document);
    inspector.show();
    f.document.setSelection({f.first});
    ValueEditor* editor = inspector.editor(property);
    QVERIFY(editor);

    // The order of the branches matters. An editable combo box is passed over, since its text is
    // typed. A spin box contains a line edit too, so it is asked for before the plain line edit.
    if (auto* box = editor->findChild<QCheckBox*>()) {
        QTest::mouseClick(box, Qt::LeftButton);
    } else if (auto* combo = editor->findChild<QComboBox*>(); combo && !combo->isEditable()) {
        const int right = combo->findText(QStringLiteral("Vpravo"));
        QVERIFY2(right >= 0, "zarovnání se nabízí česky");
        combo->setCurrentIndex(right);
        // Setting the index from code does not emit `activated`, which Qt sends only when the user
        // picks an entry, so the test sends it.
        emit combo->activated(right);
    } else if (auto* spin = editor->findChild<QAbstractSpinBox*>()) {
        finishLineEdit(spin->findChild<QLineEdit*>(), typed);
    } else {
        finishLineEdit(editor->findChild<QLineEdit*>(), typed);
    }

    const QVariant after = f.first->property(property);
    // Catches an edit that never arrived, and also a row whose typed value equals the default,
    // which would prove nothing.
    QVERIFY2(after != before, property.constData());
    QCOMPARE(f.document.undoStack()->count(), 1);
    const QByteArray saved = serializeReport(f.report);
    QVERIFY(saved != original);
    // Load and save again must give the same bytes, so nothing of the new value is lost or altered
    // on the way.
    QCOMPARE(reloaded(saved), saved);

    f.document.undoStack()->undo();
    QCOMPARE(f.first->property(property), before);
    // Undo must leave the file as it was before, byte for byte.
    QCOMPARE(serializeReport(f.report), original);
    f.document.undoStack()->redo();
    QCOMPARE(f.first->property(property), after);
}

void TestInspector::multipleSelectionEditsAllInOneStep()
{
    Fixture f;
    PropertyInspector inspector(f.document);
    f.document.setSelection({f.first, f.second});
    QVERIFY2(!inspector.editor("objectName"), "several items never get one name");
    QVERIFY(inspector.editor("hAlign"));
    auto* combo = inspector.editor("hAlign")->findChild<QComboBox*>();
    QCOMPARE(combo->currentIndex(), -1); // Left and Right: shown as differing

    const int center = combo->findText(QStringLiteral("Na střed"));
    combo->setCurrentIndex(center);
    emit combo->activated(center);
    QCOMPARE(f.first->hAlign, TextObject::HAlign::Center);
    QCOMPARE(f.second->hAlign, TextObject::HAlign::Center);
    QCOMPARE(f.document.undoStack()->count(), 1);
    // One undo gives each item its own former value back, Left and Right, not one value for both.
    f.document.undoStack()->undo();
    QCOMPARE(f.first->hAlign, TextObject::HAlign::Left);
    QCOMPARE(f.second->hAlign, TextObject::HAlign::Right);
    // The same combo box is read again: it must have followed the undo and show the values as
    // differing once more.
    QCOMPARE(combo->currentIndex(), -1);

    // A band and a text share only what every item has.
    f.document.setSelection({f.first, f.band});
    QVERIFY(inspector.editor("visibleIf"));
    QVERIFY(!inspector.editor("hAlign"));
    QVERIFY(!inspector.editor("dataSet"));
}

void TestInspector::emptySelectionShowsTheReport()
{
    Fixture f;
    PropertyInspector inspector(f.document);
    f.document.setSelection({});
    // With nothing selected, the inspector falls back to the report itself, so its own properties
    // can be edited.
    QCOMPARE(inspector.items(), QList<ReportItem*>{&f.report});
    QVERIFY(inspector.editor("author"));
}

void TestInspector::expressionCheck_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fault"); // part of the compiler's message; empty: compiles
    // The fixture's query has no SQL and no known fields. The check must accept `Faktury.castka`
    // all the same, since the data set exists.
    QTest::newRow("valid") << QByteArray("visibleIf") << QStringLiteral("Page > 1 && Faktury.castka > 0")
                           << QString();
    QTest::newRow("syntax") << QByteArray("visibleIf") << QStringLiteral("Page > (1") << QStringLiteral("není uzavřena");
    // The fixture has no data set of this name, unlike Faktury in the row above.
    QTest::newRow("unknown data set") << QByteArray("visibleIf") << QStringLiteral("Sklad.pocet > 1")
                                      << QStringLiteral("datová sada „Sklad“");
    // `visibleIf` is one expression as a whole, while `text` is plain text with expressions in
    // brackets. Both kinds go through the same editor, so both need rows here.
    QTest::newRow("insert unclosed") << QByteArray("text") << QStringLiteral("Celkem [Faktury.castka")
                                     << QStringLiteral("není uzavřen");
    QTest::newRow("insert valid") << QByteArray("text") << QStringLiteral("Strana [Page] z [TotalPages]")
                                  << QString();
}

void TestInspector::expressionCheck()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, typed);
    QFETCH(QString, fault);
    Fixture f;
    PropertyInspector inspector(f.document);
    inspector.show();
    f.document.setSelection({f.first});
    // The cast gives null for any other kind of editor, which the next line catches.
    auto* editor = qobject_cast<ExpressionEditor*>(inspector.editor(property));
    QVERIFY(editor);
    editor->lineEdit()->setFocus();
    // No Return is sent, so the edit stays unfinished while the check is read.
    QTest::keyClicks(editor->lineEdit(), typed);
    // The check runs while typing, before the edit is finished.
    QTRY_COMPARE(editor->checkMessage().isEmpty(), fault.isEmpty());
    if (!fault.isEmpty()) {
        QVERIFY2(editor->checkMessage().contains(fault), qPrintable(editor->checkMessage()));
        // The compiler places the fault within the expression.
        QVERIFY2(editor->checkMessage().contains(QStringLiteral("(sloupec ")), qPrintable(editor->checkMessage()));
    }
}

void TestInspector::refusedEditShowsWhyAndKeepsValue()
{
    Fixture f;
    PropertyInspector inspector(f.document);
    inspector.show();
    f.document.setSelection({f.first});
    // Text2 is taken: the document refuses a second item of that name.
    auto* edit = inspector.editor("objectName")->findChild<QLineEdit*>();
    finishLineEdit(edit, QStringLiteral("Text2"));
    QCOMPARE(f.first->name(), QStringLiteral("Text1"));
    QCOMPARE(f.document.undoStack()->count(), 0);
    // The field must not keep showing a name the item does not have.
    QCOMPARE(edit->text(), QStringLiteral("Text1"));
    QVERIFY2(inspector.errorText().contains(QStringLiteral("už má jiná položka")), qPrintable(inspector.errorText()));
    // An accepted edit also clears the message of the refused one.
    finishLineEdit(edit, QStringLiteral("Celkem"));
    QCOMPARE(f.first->name(), QStringLiteral("Celkem"));
    QVERIFY(inspector.errorText().isEmpty());
}

void TestInspector::pictureEditorRefusesNonPicture()
{
    // Stands alone, without inspector or document: what it would hand on is seen only through its
    // `committed` signal.
    PictureEditor editor(nullptr);
    QSignalSpy committed(&editor, &ValueEditor::committed);
    QString error;
    // A file that surely exists and can be read, so the refusal must come from its content.
    // Nothing may be committed then.
    QVERIFY(!editor.load(QStringLiteral(SESTAVA_SOURCE_DIR "/CMakeLists.txt"), error));
    QVERIFY(error.contains(QStringLiteral("není obrázek")));
    QCOMPARE(committed.count(), 0);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("tecka.png"));
    QImage dot(2, 2, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QVERIFY(dot.save(png));
    QVERIFY2(editor.load(png, error), qPrintable(error));
    QCOMPARE(committed.count(), 1);
    // The signal carries the picture's bytes, and each PNG file starts with these four. The hex
    // escape ends before the P, which is no hex digit; a letter from A to F there would be read as
    // part of it.
    QCOMPARE(committed.front().front().toByteArray().left(4), QByteArray("\x89PNG"));
}

void TestInspector::reportTreeFollowsAndSetsSelection()
{
    Fixture f;
    ReportTree tree(f.document);
    PropertyInspector inspector(f.document);
    QTreeWidgetItem* bandRow = tree.rowOf(f.band);
    QVERIFY(bandRow);
    // Column 1 describes the item: the kind of band and the data set it runs over.
    QCOMPARE(bandRow->text(1), QStringLiteral("Hlavní data – Faktury"));
    QCOMPARE(bandRow->childCount(), 2);

    // The row's selection must reach the inspector by way of the document, as tree and inspector
    // are not connected to each other here.
    tree.rowOf(f.second)->setSelected(true);
    QCOMPARE(f.document.selection(), QList<ReportItem*>{f.second});
    QCOMPARE(inspector.items(), QList<ReportItem*>{f.second});

    // Now the other way round: the document changes, and the tree must select just that one row.
    f.document.setSelection({f.first});
    QCOMPARE(tree.selectedItems(), QList<QTreeWidgetItem*>{tree.rowOf(f.first)});

    // A renamed object keeps its row.
    inspector.editor("objectName")->findChild<QLineEdit*>()->setText(QStringLiteral("Celkem"));
    // setText() alone does not finish an edit, so the signal is sent by hand; the inspector is
    // never shown in this test.
    emit inspector.editor("objectName")->findChild<QLineEdit*>()->editingFinished();
    QCOMPARE(tree.rowOf(f.first)->text(0), QStringLiteral("Celkem"));

    // Removed items leave the tree.
    QVERIFY(f.document.removeItems({f.second}));
    // The removed text serves only as a key for the lookup, which must find no row for it.
    QVERIFY(!tree.rowOf(f.second));
}

QTEST_MAIN(TestInspector)
#include "tst_designer_inspector.moc"
