/*
 * Builds chart data on two routes: ChartSums adds up rows as they come, and parseFixedValues reads
 * typed lines through chartNumber. Both keep one value per category in every series and fill gaps
 * with zero, so a renderer can index values by category. ChartSums rounds when the data is taken,
 * parseFixedValues while it reads.
 */
#include "objects/chart_values.h"

#include <QLocale>

#include <cmath>

namespace sestava {

namespace {

double rounded(double value, int decimals)
{
    // A negative count rounds to whole numbers. With 2 decimals 12.346 becomes 1234.6, then 1235,
    // then 12.35.
    const double scale = std::pow(10.0, std::clamp(decimals, 0, 12));
    return std::round(value * scale) / scale;
}

} // namespace

void ChartSums::add(const QString& series, const QString& category, double value)
{
    auto c = m_categoryIndex.constFind(category);
    if (c == m_categoryIndex.constEnd()) {
        c = m_categoryIndex.insert(category, int(m_data.categories.size()));
        m_data.categories.append(category);
        // The series already there get a zero for the new category, or the indexing below would
        // run past their end.
        for (ChartSeries& s : m_data.series)
            s.values.push_back(0.0);
    }
    auto s = m_seriesIndex.constFind(series);
    if (s == m_seriesIndex.constEnd()) {
        s = m_seriesIndex.insert(series, int(m_data.series.size()));
        // Rows (A, x, 5) and (B, y, 2) give A the values 5, 0 and B the values 0, 2.
        m_data.series.push_back(ChartSeries{series, std::vector<double>(std::size_t(m_data.categories.size()), 0.0)});
    }
    m_data.series[std::size_t(*s)].values[std::size_t(*c)] += value;
}

ChartData ChartSums::take(int decimals)
{
    // Sums are rounded, not the rows: 0.004 twice prints as 0.01 with 2 decimals, not as 0.
    for (ChartSeries& s : m_data.series)
        for (double& v : s.values)
            v = rounded(v, decimals);
    // The indexes point into the data handed out below, so they must empty with it before the next
    // add().
    m_categoryIndex.clear();
    m_seriesIndex.clear();
    return std::exchange(m_data, ChartData{});
}

std::optional<double> chartNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        QString text = value.toString().trimmed();
        // Plain, no-break and narrow no-break spaces may group thousands: "1 234,5" becomes
        // "1234,5".
        text.remove(u' ').remove(QChar(0x00a0)).remove(QChar(0x202f));
        bool ok = false;
        double d = QLocale::c().toDouble(text, &ok);
        if (!ok)
            d = QLocale(QLocale::Czech).toDouble(text, &ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

QStringList chartList(const QString& text)
{
    QStringList out;
    for (const QString& part : text.split(u';')) {
        const QString item = part.trimmed();
        if (!item.isEmpty())
            out.append(item);
    }
    return out;
}

std::optional<ChartData> parseFixedValues(const QString& categories, const QString& values, int decimals,
                                          int* badLine)
{
    ChartData data;
    data.categories = chartList(categories);
    const QStringList lines = values.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        ChartSeries series;
        // A name ends at the first colon; numbers hold none.
        if (const qsizetype colon = line.indexOf(u':'); colon >= 0) {
            series.name = line.left(colon).trimmed();
            line = line.mid(colon + 1);
        } else {
            // Named series count too: an unnamed line after one named line gets number 2.
            series.name = QStringLiteral("Řada %1").arg(data.series.size() + 1);
        }
        // An empty item is skipped, not read as zero: in "1;;3" the 3 belongs to the second
        // category.
        for (const QString& item : line.split(u';')) {
            if (item.trimmed().isEmpty())
                continue;
            const std::optional<double> number = chartNumber(item);
            // Blank lines count towards the number, so it matches the text as typed; badLine must
            // not be null.
            if (!number) {
                *badLine = int(i) + 1;
                return std::nullopt;
            }
            series.values.push_back(rounded(*number, decimals));
        }
        // Categories the values outnumber are named by their position.
        while (data.categories.size() < qsizetype(series.values.size()))
            data.categories.append(QString::number(data.categories.size() + 1));
        data.series.push_back(std::move(series));
    }
    // Waits for the last line, since a longer line can still add categories.
    for (ChartSeries& s : data.series)
        s.values.resize(std::size_t(data.categories.size()), 0.0);
    return data;
}

} // namespace sestava
