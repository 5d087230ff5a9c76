#pragma once
// Turns values into text the Czech way ("1 234,50", "5. 3. 2024") or by an
// object's own format. Digit groups (and the space before "Kč") are U+00A0
// no-break spaces, as the Czech locale writes them: a number never breaks
// across lines, and PDF text tools (pdftotext) read them back as spaces.

#include <QLocale>
#include <QString>
#include <QVariant>

namespace sestava::script {

struct DisplayFormat {
    enum class Kind { None, Number, Currency, Date, Time, DateTime, Boolean, Custom };
    Kind kind = Kind::None;
    // Number/Currency: a number pattern ("#,##0.00", "#,##0 Kč"); Date, Time,
    // DateTime: a Qt date pattern ("dd.MM.yyyy", "H:mm"); Boolean "Ano;Ne";
    // Custom: any of these, chosen by the value and the pattern. Empty: the
    // kind's Czech default ("1 234,50", "1 234,50 Kč", "5. 3. 2024", "14:05").
    QString pattern;
    bool hideZeros = false; // a zero value prints as empty text
};

// The locale of every report: Czech.
const QLocale& reportLocale();

// Plain values (Kind::None): integers as is, doubles as their shortest
// decimal with a decimal comma and no grouping (plain_number.h), booleans "Ano"/"Ne",
// dates "5. 3. 2024", times "14:05". Strings holding numbers or ISO dates
// ("2024-03-05") are read as such when a number or date format is asked for.
// Empty values (NULL) print as empty text, and so do zeros with hideZeros.
QString formatValue(const QVariant& value, const DisplayFormat& format);

// What formatValue prints a value as, and by which pattern: the format's
// own or the kind's default (empty for plain numbers and text).
struct PrintedAs {
    enum class Kind { Empty, Number, Currency, Date, DateTime, Time, Boolean, Text };
    Kind kind = Kind::Empty;
    QString pattern;
};
PrintedAs printedAs(const QVariant& value, const DisplayFormat& format);

} // namespace sestava::script
