// Which items DataOnly and SuppressPageHeadersFooters keep, by the band
// that printed them; a page that loses nothing is not copied.

#include "export/core/exporter.h"
#include "export/core/item_filter.h"

#include <QTest>

using namespace sestava;
using exporting::ItemFilter;
using page::BandRole;

// Lets the role travel through QVariant, which the addColumn and QFETCH calls below depend on.
Q_DECLARE_METATYPE(page::BandRole)

namespace {
// Makes the expected combinations short to write; both flags are set every time, whatever their
// defaults are.
ItemFilter filter(bool dataOnly, bool suppressPageHeadersFooters)
{
    ItemFilter f;
    f.dataOnly = dataOnly;
    f.suppressPageHeadersFooters = suppressPageHeadersFooters;
    return f;
}
} // namespace

class TstItemFilter : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the answer for one setting on its own; the answer for both together is worked
    // out in keepsByBand.
    void keepsByBand_data()
    {
        QTest::addColumn<BandRole>("role");
        QTest::addColumn<bool>("dataOnly");       // kept with DataOnly
        QTest::addColumn<bool>("noPageHeaders"); // kept with SuppressPageHeadersFooters
        QTest::newRow("page header") << BandRole::PageHeader << false << false;
        QTest::newRow("page footer") << BandRole::PageFooter << false << false;
        QTest::newRow("report title") << BandRole::ReportTitle << false << true;
        QTest::newRow("report summary") << BandRole::ReportSummary << false << true;
        QTest::newRow("column header") << BandRole::ColumnHeader << false << true;
        QTest::newRow("column footer") << BandRole::ColumnFooter << false << true;
        QTest::newRow("overlay") << BandRole::Overlay << false << true;
        QTest::newRow("master data") << BandRole::MasterData << true << true;
        QTest::newRow("detail data") << BandRole::DetailData << true << true;
        QTest::newRow("data header") << BandRole::DataHeader << true << true;
        QTest::newRow("data footer") << BandRole::DataFooter << true << true;
        QTest::newRow("group header") << BandRole::GroupHeader << true << true;
        QTest::newRow("group footer") << BandRole::GroupFooter << true << true;
        QTest::newRow("unknown band (an old saved report)") << BandRole::Other << true << true;
    }
    void keepsByBand()
    {
        QFETCH(BandRole, role);
        QFETCH(bool, dataOnly);
        QFETCH(bool, noPageHeaders);
        // A filter with nothing set must keep each role, so the losses below come from the flags
        // alone.
        QVERIFY(ItemFilter{}.keeps(role));
        QCOMPARE(filter(true, false).keeps(role), dataOnly);
        QCOMPARE(filter(false, true).keeps(role), noPageHeaders);
        // With both set an item has to pass both. A report title is dropped by DataOnly though the
        // other setting keeps it: false && true is false.
        QCOMPARE(filter(true, true).keeps(role), dataOnly && noPageHeaders);
    }

    // The two settings reach the filter by different ways: dataOnly is a member of the job, the
    // other an entry in its options.
    void takesTheJobsSettings()
    {
        page::PreparedReport report;
        exporting::ExportJob job{report, {}, false, {}};
        QVERIFY(ItemFilter::of(job).keepsEverything());
        job.dataOnly = true;
        QVERIFY(ItemFilter::of(job).dataOnly);
        // Switched off again so that the last check shows the option does not turn dataOnly on.
        job.dataOnly = false;
        job.options.insert(QStringLiteral("SuppressPageHeadersFooters"), true);
        QVERIFY(ItemFilter::of(job).suppressPageHeadersFooters);
        QVERIFY(!ItemFilter::of(job).dataOnly);
    }

    void appliesToAPage()
    {
        auto page = std::make_shared<page::PreparedPage>();
        page->size = QSizeF(210, 297);
        // Header first and footer last: the erase and pop_back further down count on this order to
        // leave only the data item.
        for (BandRole role : {BandRole::PageHeader, BandRole::MasterData, BandRole::PageFooter}) {
            page::TextItem text;
            text.role = role;
            page->items.emplace_back(text);
        }
        const std::shared_ptr<const page::PreparedPage> all = page;
        // Compares pointers, not contents: a filter that drops nothing must hand back the very
        // same page.
        QCOMPARE(ItemFilter{}.apply(all).get(), all.get());
        const auto data = filter(true, false).apply(all);
        QCOMPARE(data->items.size(), std::size_t(1));
        QCOMPARE(int(std::get<page::TextItem>(data->items[0]).role), int(BandRole::MasterData));
        QCOMPARE(data->size, all->size);
        QCOMPARE(all->items.size(), std::size_t(3)); // the stored page is left whole
        // page and all point to the same object, so removing the header and footer here changes
        // what all shows. One MasterData item remains, and even both settings together have
        // nothing to drop.
        page->items.erase(page->items.begin());
        page->items.pop_back();
        QCOMPARE(filter(true, true).apply(all).get(), all.get()); // nothing to drop: no copy
        // A null page comes back as null.
        QVERIFY(!filter(true, false).apply(nullptr));
    }
};

QTEST_GUILESS_MAIN(TstItemFilter)
#include "tst_item_filter.moc"
