// The script editor writes the report script through the document (typing
// is one undo step) and shows the line the compiler names for a fault.

#include "designer/document/designer_document.h"
#include "designer/script/script_editor.h"
#include "model/report.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTest>

using namespace sestava;
using namespace sestava::designer;

// Each test builds a Report, then a DesignerDocument on it, then a ScriptEditor on the document.
// They depend on each other in that order, so the locals must be declared that way to be destroyed
// in reverse.
class TestScriptEditor : public QObject {
    Q_OBJECT
private slots:
    void faultLineIsShown_data();
    void faultLineIsShown();
    void typingIsOneUndoStep();
};

void TestScriptEditor::faultLineIsShown_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("valid") << QStringLiteral("function naStart() {\n  return 1;\n}\n") << QList<int>{};
    QTest::newRow("syntax on line 3") << QStringLiteral("var a = 1;\nvar b = 2;\nvar c = (a + ;\n") << QList<int>{3};
    // The script parses, and the undeclared function throws only when the script runs, so check()
    // has to execute the script to find this line.
    QTest::newRow("thrown on line 2") << QStringLiteral("var a = 1;\nneznamaFunkce();\n") << QList<int>{2};
}

void TestScriptEditor::faultLineIsShown()
{
    QFETCH(QString, script);
    QFETCH(QList<int>, lines);
    Report report;
    DesignerDocument document(report);
    ScriptEditor editor(document);
    editor.textEdit()->setPlainText(script);
    QCOMPARE(editor.check(), lines);
    if (lines.isEmpty()) {
        QCOMPARE(editor.faultList()->item(0)->text(), QStringLiteral("Skript je v pořádku."));
        return;
    }
    const QString listed = editor.faultList()->item(0)->text();
    QVERIFY2(listed.startsWith(QStringLiteral("Řádek %1: ").arg(lines.front())), qPrintable(listed));
    QCOMPARE(editor.textEdit()->textCursor().blockNumber(), lines.front() - 1);
    QCOMPARE(editor.textEdit()->extraSelections().size(), 1);
}

void TestScriptEditor::typingIsOneUndoStep()
{
    Report report;
    report.script = QStringLiteral("// puvodni\n");
    DesignerDocument document(report);
    ScriptEditor editor(document);
    QCOMPARE(editor.textEdit()->toPlainText(), report.script);
    // The existing text ends with a newline, so typing at the end starts a second line instead of
    // changing the first.
    editor.textEdit()->moveCursor(QTextCursor::End);
    // These are ten separate key presses, each changing the text; the undo count of 1 below holds
    // only if their edits are merged.
    QTest::keyClicks(editor.textEdit(), QStringLiteral("var x = 1;"));
    QCOMPARE(report.script, QStringLiteral("// puvodni\nvar x = 1;"));
    QCOMPARE(document.undoStack()->count(), 1);
    document.undoStack()->undo();
    QCOMPARE(report.script, QStringLiteral("// puvodni\n"));
    // Undo has to reach the editor as well as the report, or the next key press would start from
    // stale text.
    QCOMPARE(editor.textEdit()->toPlainText(), QStringLiteral("// puvodni\n"));
}

QTEST_MAIN(TestScriptEditor)
#include "tst_designer_script.moc"
