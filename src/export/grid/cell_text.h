#pragma once
// What spreadsheet formats share about a cell beyond the grid: its text made
// safe for the file, and a key that tells cell looks apart.

#include "export/grid/grid_builder.h"

#include <QByteArray>
#include <QString>

namespace sestava::exporting {

// The longest text a spreadsheet cell holds.
inline constexpr int spreadsheetMaxText = 32767;

// The text without the control characters XML cannot carry (line breaks and
// tabs stay), cut to what a cell holds.
QString spreadsheetCellText(QString text);

// Equal for equal looks: style and number format.
QByteArray cellLookKey(const CellStyle& style, const QString& numberFormat);

} // namespace sestava::exporting
