#pragma once
// Qt date and time patterns ("d. M. yyyy", "dd.MM.yyyy", "H:mm") prepared
// once and applied without QLocale: dates print on every row, and QLocale
// reads the pattern again for each value. Patterns with names of months or
// days, AM/PM, milliseconds, time zones or quoted text go to QLocale.

#include <QDate>
#include <QString>
#include <QTime>

#include <vector>

namespace sestava::script {

class DatePattern {
public:
    DatePattern() = default;
    explicit DatePattern(const QString& pattern);

    QString format(QDate date, QTime time) const;

private:
    enum class Field { Literal, Day, Day2, Month, Month2, Year2, Year4, Hour, Hour2, Minute, Minute2, Second, Second2 };
    struct Piece {
        Field field;
        QChar literal;
    };

    QString m_pattern;
    std::vector<Piece> m_pieces;
    bool m_useLocale = false;
};

} // namespace sestava::script
