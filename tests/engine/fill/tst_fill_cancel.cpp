// The fill's cancel flag (the preview's cancel button, Ctrl+C) stops a fill
// whose script never ends, wherever the script is stuck, within a bound far
// below the script timeout; the fill then ends without an error, as a
// cancelled fill does. The fill runs on its own thread, as the preview runs
// it, and is waited for with a bound.

#include "fill/report_filler.h"
#include "io/report_loader.h"
#include "model/report.h"
#include "page/prepared_report.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace sestava;

namespace {

QByteArray templateWith(const char* script, const char* handler, const char* content)
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="Nekonečný skript">
  <script>)") + script + R"(</script>
  <page name="Strana">
    <band name="Radek" type="MasterData" height="5" rowCount="1000" )" + handler + R"(>
      <text name="Pole" width="100" height="5" font="Liberation Sans, 9">
        <content>)" + content + R"(</content>
      </text>
    </band>
  </page>
</sestava>
)";
}

} // namespace

class TstFillCancel : public QObject {
    Q_OBJECT
private slots:
    void cancelStopsTheScript_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("endless handler") << templateWith("function radek() { for (;;) {} }",
                                                         R"(onBeforePrint="radek")", "Řádek");
        QTest::newRow("endless expression") << templateWith("function hodnota() { for (;;) {} }", "",
                                                            "[hodnota()]");
        QTest::newRow("endless error text") << templateWith(
            "Error.prototype.toString = function () { for (;;) {} };\nfunction radek() { throw new Error('x'); }",
            R"(onBeforePrint="radek")", "Řádek");
    }

    void cancelStopsTheScript()
    {
        QFETCH(QByteArray, xml);
        Report report;
        Diagnostics loading;
        QVERIFY2(io::loadReportFromData(report, xml, QStringLiteral("nekonecny.sestava"), loading),
                 qPrintable(loading.toString()));
        std::atomic<bool> cancel{false};
        FillOptions options;
        options.cancel = &cancel;
        page::PreparedReport out;
        Diagnostics diagnostics;
        std::promise<bool> filled;
        std::future<bool> result = filled.get_future();
        std::thread fill([&] { filled.set_value(fillReport(report, options, out, diagnostics)); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
        // The script timeout is 5000 ms: a fill still running at 3000 ms
        // was not stopped by the cancel.
        const bool ended = result.wait_for(std::chrono::milliseconds(3000)) == std::future_status::ready;
        if (!ended) {
            fill.join(); // the timeout ends it at last
            QFAIL("the cancel did not stop the script");
        }
        fill.join();
        QVERIFY(!result.get());
        QVERIFY2(!diagnostics.hasErrors(), qPrintable(diagnostics.toString()));
    }
};

QTEST_MAIN(TstFillCancel)
#include "tst_fill_cancel.moc"
