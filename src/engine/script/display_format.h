#pragma once
// Turns values into text the Czech way ("1 234,50", "5. 3. 2024") or by an
// object's own format.

#include <QLocale>
#include <QString>
#include <QVariant>

namespace sestava::script {

struct DisplayFormat {
    enum class Kind { None, Number, Currency, Date, Time, DateTime, Boolean, Custom };
    Kind kind = Kind::None;
    QString pattern;        // number "#,##0.00", date "d. M. yyyy", boolean "Ano;Ne"
    bool hideZeros = false; // a zero value prints as empty text
};

// The locale of every report: Czech.
const QLocale& reportLocale();

// Plain values (Kind::None): integers as is, doubles with up to 2 (or as many
// as needed) decimals with a decimal comma and no grouping, dates "5. 3. 2024".
QString formatValue(const QVariant& value, const DisplayFormat& format);

} // namespace sestava::script
