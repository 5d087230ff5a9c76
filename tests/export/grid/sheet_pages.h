#pragma once
// Small prepared reports for the spreadsheet formats' tests: pages of plain
// one-line texts, one below another.

#include "page/prepared_report.h"

#include <QStringList>

namespace sestava::sheettest {

inline page::TextItem plainText(page::PreparedReport& report, const QRectF& box, const QString& text)
{
    page::TextItem item;
    item.box = box;
    page::TextRun run;
    run.text = text;
    run.font = report.fontId({QStringLiteral("Liberation Sans"), 10.0, false, false});
    run.x = 0.5;
    run.baseline = 4.0;
    run.width = 2.0 * text.size();
    item.runs.push_back(run);
    return item;
}

// One page per entry, each line 5 mm below the one before, from 10 mm down.
inline void addTextPages(page::PreparedReport& report, const QList<QStringList>& pages)
{
    for (const QStringList& lines : pages) {
        page::PreparedPage page;
        page.size = QSizeF(100, 60);
        for (qsizetype i = 0; i < lines.size(); ++i)
            page.items.push_back(plainText(report, QRectF(10, 10 + 5.0 * double(i), 40, 5), lines[i]));
        report.pages().append(std::move(page));
    }
}

} // namespace sestava::sheettest
