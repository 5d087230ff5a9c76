#pragma once
// Key values of a master-detail relation in one comparable form: numbers
// compare by value whatever their type (5, 5.0 and true/1 alike), text by its
// exact characters, and a number equals text written exactly as that number
// ("5" but not "05"), so an integer key matches the same key read from a
// CSV file. Dates compare as ISO text, like SQLite stores them. NULL matches
// nothing.

#include <QString>
#include <QVariant>

#include <optional>

namespace sestava::data {

// nullopt for NULL.
std::optional<QString> relationKey(const QVariant& value);

} // namespace sestava::data
