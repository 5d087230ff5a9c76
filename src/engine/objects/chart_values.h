#pragma once
// The series of a chart: summed from a data set's rows, or read from the
// object's fixed values.

#include "objects/chart_renderer.h"

#include <QVariant>

#include <optional>

namespace sestava {

// Adds rows one by one: each row adds its values to its category in its
// series. Categories and series keep the order in which they first appear.
class ChartSums {
public:
    void add(const QString& series, const QString& category, double value);
    // Values rounded to `decimals`.
    ChartData take(int decimals);

private:
    ChartData m_data;
    QHash<QString, int> m_categoryIndex;
    QHash<QString, int> m_seriesIndex;
};

// A number from a data field: numbers as they are, text in the C or the
// Czech form ("12.5", "12,5", "1 234,5"); nullopt for NULL and other text.
std::optional<double> chartNumber(const QVariant& value);

// "Name: 1; 2; 3" per line, the name optional; nullopt with the 1-based
// line in `badLine` when a value is not a number.
std::optional<ChartData> parseFixedValues(const QString& categories, const QString& values, int decimals,
                                          int* badLine);

// Items separated by ";", trimmed, empty ones dropped.
QStringList chartList(const QString& text);

} // namespace sestava
