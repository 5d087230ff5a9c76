#pragma once
// SQLite knows only binary and ASCII orders, so "České Budějovice" would come
// after "Ústí". This adds the collation `czech` to an open SQLite connection
// (ORDER BY mesto COLLATE czech): Czech alphabetical order with č, ř, š, ž
// after their base letters, ch after h, case a lesser difference than the
// letter ("a" < "B" < "b"), digits compared as text.

#include <QSqlDatabase>
#include <QString>

namespace sestava::data {

inline constexpr char czechCollationName[] = "czech";

// False with a Czech reason when the connection is not an open SQLite one or
// SQLite refused the collation. Each connection gets its own collator, so
// connections used in different threads share nothing.
bool addCzechCollation(const QSqlDatabase& db, QString& error);

} // namespace sestava::data
