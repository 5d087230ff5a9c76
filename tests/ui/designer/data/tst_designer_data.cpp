// The data tree and the query editor against a real SQLite file: a field
// dragged onto a band becomes a text object bound to it, the editor shows
// the first rows with its parameters bound (never pasted into the SQL), and
// its changes are one undo step.

#include "designer/data/data_tree.h"
#include "designer/data/field_catalog.h"
#include "designer/data/field_drop.h"
#include "designer/data/query_editor.h"
#include "designer/document/designer_document.h"
#include "model/band.h"
#include "model/data_items.h"
#include "model/report.h"
#include "model/report_page.h"
#include "objects/text_object.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using namespace sestava::designer;

namespace {

// faktury(cislo, castka): 60 rows, castka = 10 * cislo.
bool makeDatabase(const QString& path)
{
    // Carries the first failure on: each later step runs its query only while this is still true.
    bool ok = false;
    {
        // The inner block ends the life of `db` and `query` before removeDatabase() below. Qt
        // warns that a connection is still in use if either object outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("priprava"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        ok = ok && query.exec(QStringLiteral("create table faktury (cislo integer, castka real)"));
        // One transaction for all the inserts; otherwise SQLite would commit each row on its own,
        // which is much slower.
        db.transaction();
        // Stops at the first insert that fails. Row 56, for example, becomes (56, 560).
        for (int i = 1; ok && i <= 60; ++i)
            ok = query.exec(QStringLiteral("insert into faktury values (%1, %2)").arg(i).arg(i * 10));
        db.commit();
    }
    // The name is free again afterwards, so the next test can add its own connection under it.
    QSqlDatabase::removeDatabase(QStringLiteral("priprava"));
    return ok;
}

// Members are built in the order they are declared, so `report` must stay above `document`, which
// is constructed from it. The pointers only refer to items created under the report. The
// constructor body fills the report directly, not through the document, so the tests can count
// undo steps from 0.
struct Fixture {
    Report report;
    Band* band = nullptr;
    SqlQueryDataSet* query = nullptr;
    Connection* connection = nullptr;
    DesignerDocument document{report};
    FieldCatalog fields;

    // Tests that read no data leave `database` empty.
    explicit Fixture(const QString& database = {})
    {
        connection = new Connection(report.data());
        connection->setName(QStringLiteral("Databaze"));
        connection->database = database;
        query = new SqlQueryDataSet(report.data());
        query->setName(QStringLiteral("Faktury"));
        // Items refer to each other by name here: this text must equal the connection's name, just
        // as the band's `dataSet` must equal the query's.
        query->connection = QStringLiteral("Databaze");
        query->sql = QStringLiteral("select cislo, castka from faktury");
        auto* page = new ReportPage(&report);
        page->setName(QStringLiteral("Page1"));
        band = new Band(page);
        band->setName(QStringLiteral("MasterData1"));
        band->dataSet = QStringLiteral("Faktury");
    }
};

void waitForRead(QueryEditor& editor)
{
    // The macro keeps the event loop running while it polls, so a read can finish and report back.
    // The 20 seconds are a limit, not a fixed delay.
    QTRY_VERIFY_WITH_TIMEOUT(!editor.isBusy(), 20000);
}

} // namespace

// Each test builds its own fixture, and those that read data also make their own database in a
// temporary folder. No state passes from one test to the next, so they can run in any order or
// singly.
class TestDesignerData : public QObject {
    Q_OBJECT
private slots:
    void fieldDraggedOntoBandBecomesBoundText();
    void queryShowsFirstRowsWithBoundParameters_data();
    void queryShowsFirstRowsWithBoundParameters();
    void faultsAreShownInCzech();
    void applyIsOneUndoStep();
    void treeLearnsFieldsByReading();
};

void TestDesignerData::fieldDraggedOntoBandBecomesBoundText()
{
    Fixture f;
    // Filled in by hand, so the tree can offer the fields without any database being read.
    f.fields.setFields(QStringLiteral("Faktury"), {QStringLiteral("cislo"), QStringLiteral("castka")});
    DataTree tree(f.document, f.fields);
    QTreeWidgetItem* item = tree.fieldItem(QStringLiteral("Faktury"), QStringLiteral("castka"));
    QVERIFY(item);
    QVERIFY(item->flags() & Qt::ItemIsDragEnabled);
    // The caller owns the drag data, and null means the row cannot be dragged.
    std::unique_ptr<QMimeData> drag(tree.dragData(item));
    QVERIFY(drag);
    QCOMPARE(drag->text(), QStringLiteral("[Faktury.castka]"));

    // The x of 25 is kept as `left`. The y of 40 is not kept as it stands: the text ends up with
    // its bottom edge exactly on the band's.
    TextObject* text = dropField(f.document, *drag, *f.band, QPointF(25.0, 40.0));
    QVERIFY(text);
    QCOMPARE(text->parent(), f.band);
    QCOMPARE(text->text, QStringLiteral("[Faktury.castka]"));
    QCOMPARE(text->left, 25.0);
    // Kept inside the band it was dropped on.
    QCOMPARE(text->top + text->height, f.band->height);
    // Creating, binding and placing the text count as one step, so a single undo leaves the band
    // empty.
    QCOMPARE(f.document.undoStack()->count(), 1);
    f.document.undoStack()->undo();
    QVERIFY(f.band->objects().empty());

    // A data set carries no field (the tree was rebuilt by the undo).
    std::unique_ptr<QMimeData> none(
        tree.dragData(tree.fieldItem(QStringLiteral("Faktury"), QStringLiteral("castka"))->parent()));
    QVERIFY(!none);
    // It has the same text as the real drag but lacks whatever else dragData() puts in.
    // dropField() must not take any bracketed text for a field, and answers null.
    QMimeData plain;
    plain.setText(QStringLiteral("[Faktury.castka]"));
    QVERIFY(!dropField(f.document, plain, *f.band, {}));
}

void TestDesignerData::queryShowsFirstRowsWithBoundParameters_data()
{
    QTest::addColumn<QString>("trial");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("status");
    // All 60 rows have castka above 0, so the result is cut at `previewRows` and the status has to
    // say there are more. This row needs `previewRows` to stay below 60.
    QTest::newRow("bounded") << QStringLiteral("0") << int(QueryEditor::previewRows) << QStringLiteral("víc");
    // Castka above 550 leaves 560 to 600, which are the invoices 56 to 60: five rows.
    QTest::newRow("some") << QStringLiteral("550") << 5 << QStringLiteral("Řádků: 5");
    // Bound as a value, the text cannot widen the query.
    QTest::newRow("injection") << QStringLiteral("0 or 1=1") << 0 << QStringLiteral("Řádků: 0");
}

void TestDesignerData::queryShowsFirstRowsWithBoundParameters()
{
    QFETCH(QString, trial);
    QFETCH(int, rows);
    QFETCH(QString, status);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faktury.sqlite"));
    QVERIFY(makeDatabase(path));
    Fixture f(path);
    QueryEditor editor(f.document, *f.query, f.fields, nullptr);
    editor.sqlEdit()->setPlainText(
        QStringLiteral("select cislo, castka from faktury where castka > :minimum order by cislo"));
    // The button is found by its caption, and its click turns `:minimum` from the SQL into a table
    // row. If the caption changes, nothing is clicked and the row count below fails.
    for (QPushButton* button : editor.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Parametry z dotazu"))
            button->click();
    QTableWidget* parameters = editor.parameterTable();
    QCOMPARE(parameters->rowCount(), 1);
    QCOMPARE(parameters->item(0, 0)->text(), QStringLiteral("minimum"));
    // Column 2 holds the trial value. Pasted into the SQL, "0 or 1=1" would give `castka > 0 or
    // 1=1` and match all 60 rows. Bound, it is a text that is no number, and SQLite sorts every
    // number before such a text, so no row matches.
    parameters->item(0, 2)->setText(trial);

    editor.runQuery();
    // runQuery() only starts the read; status and result table are valid once the editor is no
    // longer busy.
    waitForRead(editor);
    QVERIFY2(editor.statusText().contains(status), qPrintable(editor.statusText()));
    QTableWidget* result = editor.resultTable();
    QCOMPARE(result->rowCount(), rows);
    QCOMPARE(result->columnCount(), 2);
    QCOMPARE(result->horizontalHeaderItem(1)->text(), QStringLiteral("castka"));
    // The query orders by cislo, so the first row is certain: 56 is the first invoice above 550.
    if (rows == 5)
        QCOMPARE(result->item(0, 0)->text(), QStringLiteral("56"));
    // Nobody filled the catalog in this test: the names come from the columns of the result just
    // read.
    QCOMPARE(f.fields.fields(QStringLiteral("Faktury")), (QStringList{QStringLiteral("cislo"), QStringLiteral("castka")}));
    // Nothing is written into the template before OK.
    QCOMPARE(f.query->sql, QStringLiteral("select cislo, castka from faktury"));
    QCOMPARE(f.document.undoStack()->count(), 0);
}

void TestDesignerData::faultsAreShownInCzech()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faktury.sqlite"));
    QVERIFY(makeDatabase(path));
    Fixture f(path);
    QueryEditor editor(f.document, *f.query, f.fields, nullptr);

    // The connection test uses the same busy state as a query, so it is waited for in the same
    // way.
    editor.testConnection();
    waitForRead(editor);
    QCOMPARE(editor.statusText(), QStringLiteral("Připojení funguje."));

    // The table exists but the column does not, so the fault comes from SQLite, and its own
    // message has to reach the status.
    editor.sqlEdit()->setPlainText(QStringLiteral("select neni from faktury"));
    editor.runQuery();
    waitForRead(editor);
    QVERIFY2(editor.statusText().contains(QStringLiteral("no such column: neni")), qPrintable(editor.statusText()));
    // A failed read must not leave made-up fields in the catalog.
    QVERIFY(f.fields.fields(QStringLiteral("Faktury")).isEmpty());

    // The parameter table is left without a row for `:cislo`. The editor has to name the missing
    // parameter in its status.
    editor.sqlEdit()->setPlainText(QStringLiteral("select * from faktury where cislo = :cislo"));
    editor.runQuery();
    waitForRead(editor);
    QVERIFY2(editor.statusText().contains(QStringLiteral("parametr „:cislo“")), qPrintable(editor.statusText()));

    // This file was never created. SQLite by default creates a missing file when it opens one, so
    // a plain open would seem to work; the editor must still not report a working connection. The
    // exact wording is left open, only that there is some.
    Fixture missing(dir.filePath(QStringLiteral("neni.sqlite")));
    QueryEditor other(missing.document, *missing.query, missing.fields, nullptr);
    other.testConnection();
    waitForRead(other);
    QVERIFY(other.statusText() != QStringLiteral("Připojení funguje."));
    QVERIFY(!other.statusText().isEmpty());
}

void TestDesignerData::applyIsOneUndoStep()
{
    Fixture f;
    // Created before the editor, so that the editor starts with this parameter in row 0 of its
    // table.
    auto* old = new QueryParameter(f.query);
    old->setName(QStringLiteral("stary"));
    old->expression = QStringLiteral("1");
    QueryEditor editor(f.document, *f.query, f.fields, nullptr);
    editor.sqlEdit()->setPlainText(QStringLiteral("select * from faktury where castka > :minimum"));
    QTableWidget* parameters = editor.parameterTable();
    // Column 0 is the name and column 1 the expression. Both overwrite the old parameter's cells,
    // so apply() has to end with one parameter, not two.
    parameters->item(0, 0)->setText(QStringLiteral("minimum"));
    parameters->item(0, 1)->setText(QStringLiteral("Limit"));
    QVERIFY(editor.apply());
    QCOMPARE(f.query->sql, QStringLiteral("select * from faktury where castka > :minimum"));
    const auto now = f.query->childItems<QueryParameter>();
    QCOMPARE(now.size(), std::size_t(1));
    QCOMPARE(now.front()->name(), QStringLiteral("minimum"));
    QCOMPARE(now.front()->expression, QStringLiteral("Limit"));
    // The new SQL and the changed parameter share one step; one undo must bring back both.
    QCOMPARE(f.document.undoStack()->count(), 1);

    f.document.undoStack()->undo();
    QCOMPARE(f.query->sql, QStringLiteral("select cislo, castka from faktury"));
    // Asked for again instead of using `old` or `now`, so the check does not rely on the same
    // object surviving apply and undo.
    const auto before = f.query->childItems<QueryParameter>();
    QCOMPARE(before.size(), std::size_t(1));
    QCOMPARE(before.front()->name(), QStringLiteral("stary"));
}

void TestDesignerData::treeLearnsFieldsByReading()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faktury.sqlite"));
    QVERIFY(makeDatabase(path));
    Fixture f(path);
    DataTree tree(f.document, f.fields);
    // The catalog is still empty, so the data set has no field rows yet.
    QVERIFY(!tree.fieldItem(QStringLiteral("Faktury"), QStringLiteral("castka")));
    // True only says that the read was started: it is also true for the failing query below. The
    // outcome is in lastFault() once the tree is no longer busy.
    QVERIFY(tree.learnFields(QStringLiteral("Faktury")));
    QTRY_VERIFY_WITH_TIMEOUT(!tree.isBusy(), 20000);
    QVERIFY2(tree.lastFault().isEmpty(), qPrintable(tree.lastFault()));
    QVERIFY(tree.fieldItem(QStringLiteral("Faktury"), QStringLiteral("castka")));

    // Changed in the model behind the document's back; the next learnFields() has to use this SQL.
    f.query->sql = QStringLiteral("select * from neni");
    QVERIFY(tree.learnFields(QStringLiteral("Faktury")));
    QTRY_VERIFY_WITH_TIMEOUT(!tree.isBusy(), 20000);
    QVERIFY(tree.lastFault().contains(QStringLiteral("no such table")));
    // What was learnt before stays.
    QVERIFY(tree.fieldItem(QStringLiteral("Faktury"), QStringLiteral("castka")));
}

// Supplies main() with the application object that widgets need. The moc file has to be included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestDesignerData)
#include "tst_designer_data.moc"
