#pragma once
// Finding text on prepared pages and the text item under a point. Works on
// the page model alone (no widgets), so the preview's find and edit share it.

#include "page/prepared_report.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace sestava::preview {

struct TextMatch {
    int page = -1;
    int item = -1; // index of the TextItem in the page's items
    QRectF rect;   // page millimetres
};

// Every match of `needle` on the page, in reading order of the items.
std::vector<TextMatch> findOnPage(const page::PreparedPage& page, int pageIndex, page::PreparedReport& report,
                                  const QString& needle, Qt::CaseSensitivity cs);

// The text item whose box holds `pointMm`, topmost first; nullopt for none.
std::optional<int> textItemAt(const page::PreparedPage& page, QPointF pointMm);

// The item's text as the user reads it: lines joined with '\n' (deferred
// totals resolved with the report's page count).
QString itemText(const page::TextItem& item, page::PreparedReport& report);

// Lays the item out again with new text, keeping its box, its first run's
// style and the alignment its lines show.
void replaceItemText(page::TextItem& item, const QString& text, page::PreparedReport& report);

} // namespace sestava::preview
