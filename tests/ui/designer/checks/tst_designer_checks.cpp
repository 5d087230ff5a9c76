// The check pane lists what the template check finds and leads to the
// object a fault names.

#include "designer/checks/check_pane.h"
#include "designer/document/designer_document.h"
#include "model/band.h"
#include "model/report.h"
#include "model/report_page.h"
#include "objects/text_object.h"

#include <QTest>
#include <QTreeWidget>

using namespace sestava;
using namespace sestava::designer;

// The test goes from the model through the check to the row and on to the selection. It acts on
// the pane's tree directly and never needs the window shown.
class TestCheckPane : public QObject {
    Q_OBJECT
private slots:
    void faultLeadsToItsObject();
};

void TestCheckPane::faultLeadsToItsObject()
{
    Report report;
    auto* page = new ReportPage(&report);
    page->setName(QStringLiteral("Page1"));
    auto* band = new Band(page);
    band->setName(QStringLiteral("ReportTitle1"));
    band->type = Band::Type::ReportTitle;
    auto* good = new TextObject(band);
    good->setName(QStringLiteral("Nadpis"));
    good->text = QStringLiteral("Strana [Page]");
    auto* bad = new TextObject(band);
    bad->setName(QStringLiteral("Soucet"));
    // The plus lacks its right operand, so this text cannot compile, while `[Page]` above can. A
    // count of 1 therefore also proves that the good object is not listed.
    bad->text = QStringLiteral("[1 +]");
    DesignerDocument document(report);
    CheckPane pane(document);

    QCOMPARE(pane.check(), 1);
    // Row 0 is read only after the count matched: QCOMPARE leaves the test on a mismatch.
    QTreeWidgetItem* row = pane.faultList()->topLevelItem(0);
    QCOMPARE(row->text(0), QStringLiteral("Chyba"));
    QCOMPARE(row->text(1), QStringLiteral("Soucet.text"));
    QVERIFY2(row->text(2).contains(QStringLiteral("nelze přeložit")), qPrintable(row->text(2)));

    ReportItem* shown = nullptr;
    connect(&pane, &CheckPane::itemActivated, this, [&](ReportItem* item) { shown = item; });
    // Emitting the tree's own signal stands in for the user activating the row.
    emit pane.faultList()->itemActivated(row, 0);
    QCOMPARE(shown, bad);
    QCOMPARE(document.selection(), QList<ReportItem*>{bad});

    // Set straight in the model, so check() has to read the texts afresh and drop its old fault.
    bad->text = QStringLiteral("[1 + 1]");
    QCOMPARE(pane.check(), 0);
}

QTEST_MAIN(TestCheckPane)
#include "tst_designer_checks.moc"
