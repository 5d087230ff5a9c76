/*
 * Builds prepared reports directly, page by page, and opens them in a PreviewWindow whose host
 * only writes down what it is asked. numberedReport() appends pages made by textPage() and
 * finishes the page list; OpenPreview passes such a report to the window, shows it and waits until
 * it is exposed. Requests made through the window then land in the lists and counters of its
 * FakeHost, where the test reads them. A test calls onNextModal() before the action that opens a
 * dialog, because exec() blocks the test until the dialog closes.
 */
#pragma once
// Prepared reports made by hand and a host that records what the preview asks of it.

#include "icons/icons.h"
#include "page/prepared_report.h"
#include "preview/page_view.h"
#include "preview/preview_host.h"
#include "preview/preview_window.h"
#include "text/text_layout.h"

#include <QAction>
#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace sestava::preview::testing {

// A page of A4 with one text line at the top (or `top` mm down).
inline page::PreparedPage textPage(page::PreparedReport& report, const QString& text, QSizeF size = {210, 297},
                                   double top = 20)
{
    text::Span span;
    span.text = text;
    span.font = page::FontKey{QStringLiteral("Liberation Sans"), 12.0, false, false};
    text::LayoutSpec spec;
    // The layout gets the same 150 by 10 mm as the item's box below; change both together.
    spec.width = 150;
    spec.height = 10;
    page::TextItem item;
    item.box = QRectF(20, top, 150, 10);
    item.object = QStringLiteral("Text1");
    item.runs = text::layoutText({span}, spec, report).runs;
    page::PreparedPage p;
    p.size = size;
    p.items.push_back(std::move(item));
    return p;
}

// Pages "Strana 1" .. "Strana n"; page `needlePage` (0-based) also says "Hledané slovo".
inline std::shared_ptr<page::PreparedReport> numberedReport(int pages, int needlePage = -1)
{
    // The default needlePage of -1 matches no index, so the extra words are then left out. With
    // needlePage 1 the second page reads "Strana 2 Hledané slovo".
    auto report = std::make_shared<page::PreparedReport>();
    for (int i = 0; i < pages; ++i) {
        QString text = QStringLiteral("Strana %1").arg(i + 1);
        if (i == needlePage)
            text += QStringLiteral(" Hledané slovo");
        report->pages().append(textPage(*report, text));
    }
    report->pages().finish();
    return report;
}

class FakeHost : public PreviewHost {
public:
    void print(QWidget*, page::PreparedReport&, int currentPage, const QString& jobName) override
    {
        printed.append(currentPage);
        jobNames.append(jobName);
    }
    std::vector<ExportFormat> exportFormats() const override
    {
        return {{QStringLiteral("pdf"), QStringLiteral("PDF soubor"), icons::fileTypeIcon(QStringLiteral("pdf"))},
                {QStringLiteral("html"), QStringLiteral("HTML"), icons::fileTypeIcon(QStringLiteral("html"))}};
    }
    void exportReport(QWidget*, page::PreparedReport&, const QString& id, const QString& baseName) override
    {
        exported.append(id);
        exportNames.append(baseName);
    }
    void quickExport(QWidget*, page::PreparedReport&, const QString& id, const QString& baseName) override
    {
        // Quick exports are counted apart from `exported`, but both kinds add to exportNames,
        // which therefore holds the base names in the order of the calls.
        ++quickExports;
        quickFormats.append(id);
        exportNames.append(baseName);
    }
    PageSettings pageSettings() const override { return pages; }
    void setPageSettings(const PageSettings& s) override
    {
        // The hook runs before `pages` is replaced, so it sees the state at the moment the change
        // is asked for.
        if (onPageSettings)
            onPageSettings();
        pages = s;
        ++pageSetups;
    }

    std::unique_ptr<QSettings> settings() const override
    {
        // Each call opens the same file in `store`, so a second window on this host reads what the
        // first one saved.
        return std::make_unique<QSettings>(store.filePath(QStringLiteral("nastaveni.ini")), QSettings::IniFormat);
    }

    QTemporaryDir store;
    QList<int> printed;
    QStringList jobNames;
    QStringList exported;
    QStringList exportNames;
    std::function<void()> onPageSettings; // runs as the template's settings change
    int quickExports = 0;
    QStringList quickFormats;
    int pageSetups = 0;
    PageSettings pages;
};

// Runs `act` on the next modal dialog that opens (the test cannot reach
// into exec() otherwise).
template <class Dialog, class Act>
void onNextModal(Act act)
{
    // The zero timer fires once an event loop runs, normally the dialog's own. It then looks up to
    // 200 times, 10 ms apart, so it gives up after about two seconds.
    QTimer::singleShot(0, [act] {
        for (int i = 0; i < 200; ++i) {
            if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                act(d);
                return;
            }
            QTest::qWait(10);
        }
        QFAIL("no dialog opened");
    });
}

// A shown preview of a ready report, with a host that records.
struct OpenPreview {
    explicit OpenPreview(std::shared_ptr<page::PreparedReport> report, PreviewSettings settings = {},
                         QSize size = {900, 700})
        : window(host, settings)
    {
        window.showPrepared(std::move(report));
        window.resize(size);
        window.show();
        // A failure here returns from the constructor only; the test function itself goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QAction* action(const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); }
    template <class W = QWidget>
    W* child(const char* name) { return window.findChild<W*>(QString::fromLatin1(name)); }
    PageView* view() { return window.findChild<PageView*>(); }

    // The host is declared before the window because the window is constructed with it and must be
    // destroyed first.
    FakeHost host;
    PreviewWindow window;
};

} // namespace sestava::preview::testing
