/*
 * Builds the rows in one loop, inserting each into SQLite and appending it to two strings that
 * become the CSV and JSON files afterwards. The values depend on the row number alone, so each run
 * fills from the same data. The scratch folder must exist already, so startApplication has to come
 * first.
 */
#include "fixed_data.h"

#include "fuzz_support.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace sestava::fuzz {

void makeFixedData()
{
    QString csv = QStringLiteral("id;mesto;castka;datum\n");
    QString json = QStringLiteral("{\"radky\": [");
    {
        // The inner block ends the lives of `db` and `query` before removeDatabase, which must not
        // be called while either still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz-data"));
        db.setDatabaseName(scratchFolder() + QStringLiteral("/data.sqlite"));
        if (!db.open())
            fail("cannot create the data file");
        QSqlQuery query(db);
        query.exec(QStringLiteral("CREATE TABLE platby (id INTEGER PRIMARY KEY, mesto TEXT, castka REAL, datum TEXT)"));
        static const char* cities[] = {"Brno", "Cheb", "Děčín", "Kolín", "Most"};
        for (int i = 1; i <= 40; ++i) {
            const QString city = QString::fromUtf8(cities[i % 5]);
            const double amount = i * 37.25 - 100;
            // The day stays within 1 to 28, so the date exists in each month. Row 1 is Cheb,
            // -62.75, 2024-02-02.
            const QString date = QStringLiteral("2024-%1-%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
            query.prepare(QStringLiteral("INSERT INTO platby VALUES (?, ?, ?, ?)"));
            query.addBindValue(i);
            query.addBindValue(city);
            query.addBindValue(amount);
            query.addBindValue(date);
            query.exec();
            csv += QStringLiteral("%1;%2;%3;%4\n").arg(i).arg(city).arg(amount).arg(date);
            json += QStringLiteral("%1{\"id\": %2, \"mesto\": \"%3\", \"castka\": %4, \"datum\": \"%5\"}")
                        .arg(i > 1 ? QStringLiteral(", ") : QString()).arg(i).arg(city).arg(amount).arg(date);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fuzz-data"));
    writeScratchFile(QStringLiteral("data.csv"), csv.toUtf8());
    writeScratchFile(QStringLiteral("data.json"), (json + QStringLiteral("]}")).toUtf8());
}

} // namespace sestava::fuzz
