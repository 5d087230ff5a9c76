#pragma once
// Our display patterns as spreadsheet number formats, so that a number or a
// date written to a spreadsheet cell shows as it printed: "#,##0.00 Kč" ->
// "#,##0.00 \"Kč\"", "d. M. yyyy" -> "d. m. yyyy", "H:mm" -> "h:mm".

#include <QString>

namespace sestava::script {

// A number pattern (number_pattern.h); "General" when it holds no digits.
QString spreadsheetNumberFormat(const QString& numberPattern);
// A Qt date and time pattern (date_pattern.h).
QString spreadsheetDateFormat(const QString& datePattern);
// A "yes;no" pattern: the texts shown for 1 and 0.
QString spreadsheetBooleanFormat(const QString& booleanPattern);

} // namespace sestava::script
