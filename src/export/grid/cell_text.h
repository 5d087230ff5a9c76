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

// True for a link a sheet may make clickable: a web, mail or FTP address.
// Anything else (a local file, a program, a script) stays plain text, since
// links come from the report's data.
bool isWebLink(const QString& url);

// The tallest row a sheet has, in mm (409 points).
inline constexpr double spreadsheetMaxRowHeight = 409.0 * 25.4 / 72.0;

// Equal for equal looks: style and number format.
QByteArray cellLookKey(const CellStyle& style, const QString& numberFormat);

} // namespace sestava::exporting
