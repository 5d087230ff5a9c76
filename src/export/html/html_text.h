#pragma once
// Text items as absolutely placed HTML boxes: one box per run, its baseline
// exactly where the page painter puts it whatever the browser's font
// metrics, so text stays text (selectable, searchable) and looks like the page.

#include "page/page_items.h"
#include "page/prepared_report.h"

#include <QString>

namespace sestava::exporting::html {

// The style sheet's rules for the boxes, and one class per font of the
// report ("f1" for font 0).
QString textStyleSheet(const page::PreparedReport& report);

// Appends the boxes of `item` (page millimetres) to `out`; a link wraps them.
void appendTextItem(QString& out, const page::TextItem& item, const page::PreparedReport& report);

// Text for HTML content or a double-quoted attribute: markup characters
// escaped and characters HTML cannot carry replaced.
QString escaped(const QString& text);

} // namespace sestava::exporting::html
