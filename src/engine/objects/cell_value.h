#pragma once
// The typed value beside a text made of one value: what it printed as, with
// the object's display format and the matching spreadsheet number format.

#include "page/page_items.h"
#include "script/display_format.h"

#include <QVariant>

namespace sestava {

// Nothing for an empty value (it printed as no text). `printed` is the text
// formatValue made of it; `templateFormat` the object's display format as the
// template holds it.
page::SharedCellValue cellValue(const QVariant& value, const QString& printed, const script::DisplayFormat& format,
                                const QString& templateFormat);

} // namespace sestava
