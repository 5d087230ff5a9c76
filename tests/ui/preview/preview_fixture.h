#pragma once
// Prepared reports made by hand and a host that records what the preview asks of it.

#include "page/prepared_report.h"
#include "preview/preview_host.h"
#include "text/text_layout.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace sestava::preview::testing {

// A page of A4 with one text line at the top.
inline page::PreparedPage textPage(page::PreparedReport& report, const QString& text, QSizeF size = {210, 297})
{
    text::Span span;
    span.text = text;
    span.font = page::FontKey{QStringLiteral("Liberation Sans"), 12.0, false, false};
    text::LayoutSpec spec;
    spec.width = 150;
    spec.height = 10;
    page::TextItem item;
    item.box = QRectF(20, 20, 150, 10);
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
    void print(QWidget*, page::PreparedReport&, int currentPage) override { printed.append(currentPage); }
    std::vector<ExportFormat> exportFormats() const override
    {
        return {{QStringLiteral("pdf"), QStringLiteral("PDF soubor")}, {QStringLiteral("html"), QStringLiteral("HTML")}};
    }
    void exportReport(QWidget*, page::PreparedReport&, const QString& id) override { exported.append(id); }
    void quickExport(QWidget*, page::PreparedReport&) override { ++quickExports; }
    PageSettings pageSettings() const override { return pages; }
    void setPageSettings(const PageSettings& s) override
    {
        pages = s;
        ++pageSetups;
    }

    std::unique_ptr<QSettings> settings() const override
    {
        return std::make_unique<QSettings>(store.filePath(QStringLiteral("nastaveni.ini")), QSettings::IniFormat);
    }

    QTemporaryDir store;
    QList<int> printed;
    QStringList exported;
    int quickExports = 0;
    int pageSetups = 0;
    PageSettings pages;
};

} // namespace sestava::preview::testing
