// Aggregates over the rows of a detail data set, whichever band's footer
// shows them: customers → orders → order lines in a real SQLite file, the
// printed totals checked against SQL over the same file, for details linked
// by key relations and by query parameters. Aggregates whose rows cannot be
// told stop the check and the fill with a diagnostic.

#include "golden_case.h"

#include "fill/report_filler.h"
#include "io/report_loader.h"
#include "model/report.h"
#include "page/page_dump.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace sestava;

namespace {

// Both arguments go in with one multi-argument arg() call, so a "%1" inside data or body would not
// be replaced a second time. The database name is relative; run() sets the template folder to the
// directory where database() puts the file. The custom page leaves 110 by 80 inside its margins,
// small enough that the order lines spread over many pages.
QByteArray templateText(const QString& data, const QString& body)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sestava version=\"1\" name=\"Souhrny\">\n"
                           "<data><connection name=\"Db\" database=\"data.sqlite\"/>%1</data>\n"
                           "<page name=\"Strana\" paper=\"Custom\" paperWidth=\"120\" paperHeight=\"90\" "
                           "leftMargin=\"5\" topMargin=\"5\" rightMargin=\"5\" bottomMargin=\"5\">\n%2</page>\n"
                           "</sestava>\n")
                .arg(data, body))
        .toUtf8();
}

// The queries read whole tables and the relations pick the detail rows by key. Z is sorted by kraj
// first because the group band in layout() needs the customers of one region next to each other.
const QString byRelation = QStringLiteral(
    "<query name=\"Z\" connection=\"Db\"><sql>SELECT id, kraj FROM zakaznici ORDER BY kraj, id</sql></query>"
    "<query name=\"O\" connection=\"Db\"><sql>SELECT id, zakaznik FROM objednavky ORDER BY id</sql></query>"
    "<query name=\"Pol\" connection=\"Db\"><sql>SELECT objednavka, cena FROM polozky ORDER BY id</sql></query>"
    "<relation name=\"ZO\" master=\"Z\" masterFields=\"id\" detail=\"O\" detailFields=\"zakaznik\"/>"
    "<relation name=\"OPol\" master=\"O\" masterFields=\"id\" detail=\"Pol\" detailFields=\"objednavka\"/>");

// Here the SQL itself narrows the rows, through a parameter taken from the current master row. The
// data set names, the cena column and the row order match byRelation, so layout() and its expected
// totals serve both.
const QString byParameters = QStringLiteral(
    "<query name=\"Z\" connection=\"Db\"><sql>SELECT id, kraj FROM zakaznici ORDER BY kraj, id</sql></query>"
    "<query name=\"O\" connection=\"Db\"><sql>SELECT id FROM objednavky WHERE zakaznik = :zak ORDER BY id</sql>"
    "<parameter name=\"zak\" expression=\"Z.id\"/></query>"
    "<query name=\"Pol\" connection=\"Db\"><sql>SELECT cena FROM polozky WHERE objednavka = :obj ORDER BY id</sql>"
    "<parameter name=\"obj\" expression=\"O.id\"/></query>");

// Every footer prints "key=SUM|COUNT(x)|AVG|MIN|MAX" over the order lines.
QString totals(const QString& name, const QString& key, const QString& extra = {})
{
    // The name has to start with "Suma" and the key must hold no "=", because the test finds these
    // texts in the dump by that pattern. The key may contain bracketed expressions: O["#" + O.id]
    // for order 17 prints as O#17. What extra adds comes after the five aggregates, as field 5
    // counted from zero.
    return QStringLiteral("<text name=\"%1\" width=\"110\" height=\"4\" font=\"Liberation Sans, 6\" "
                          "format=\"Number\" formatString=\"0.00\"><content>%2=[SUM(Pol.cena)]|[COUNT(Pol.cena)]|"
                          "[AVG(Pol.cena)]|[MIN(Pol.cena)]|[MAX(Pol.cena)]%3</content></text>")
        .arg(name, key, extra);
}

// The sum again without a display format, below the formatted totals.
QString exact(const QString& name, const QString& key)
{
    // The placeholders are numbered the other way round than in totals(): %1 is the key and %2 the
    // end of the name, hence arg(key, name). Top 8 leaves room in the customer footer for the
    // totals at 0 and the running total at 4.
    return QStringLiteral("<text name=\"Presne%2\" top=\"8\" width=\"110\" height=\"4\" font=\"Liberation Sans, 6\">"
                          "<content>%1=[SUM(Pol.cena)]</content></text>")
        .arg(key, name);
}

// Regions group the customers; each customer's orders list their lines.
// Footers at every level and on the page add up the lines. An order keeps
// its lines together, so whole orders move on to the next page.
QString layout()
{
    // A footer is nested in the band whose rows it closes, and that decides what COUNT() counts:
    // in ZaZakaznika, inside Objednavka, it counts orders; in ZaVsechny, inside Zakaznik, it
    // counts customers. SUM(Pol.cena) goes over order lines in all of them. Moving a footer to
    // another parent therefore changes the expected values in the test.
    return QStringLiteral("<band name=\"Pata\" type=\"PageFooter\" height=\"5\">"
                          "<text name=\"ZaStranu\" width=\"110\" height=\"5\" format=\"Number\" formatString=\"0.00\">"
                          "<content>P=[SUM(Pol.cena)]</content></text></band>"
                          "<band name=\"Kraj\" type=\"GroupHeader\" height=\"4\" condition=\"Z.kraj\">"
                          "<band name=\"Zakaznik\" type=\"MasterData\" height=\"4\" dataSet=\"Z\">"
                          "<band name=\"Objednavka\" type=\"DetailData\" height=\"3\" dataSet=\"O\" keepTogether=\"true\">"
                          "<band name=\"Polozka\" type=\"SubdetailData\" height=\"3\" dataSet=\"Pol\">"
                          "<text name=\"Radek\" width=\"110\" height=\"3\" font=\"Liberation Sans, 6\" format=\"Number\" "
                          "formatString=\"0.00\"><content>L=[Pol.cena]</content></text>"
                          "<band name=\"ZaObjednavku\" type=\"DataFooter\" height=\"4\">")
        + totals(QStringLiteral("SumaObjednavky"), QStringLiteral("O[\"#\" + O.id]"))
        + QStringLiteral("</band></band>"
                         // Printed once per customer, after the customer's orders.
                         "<band name=\"ZaZakaznika\" type=\"DataFooter\" height=\"12\">")
        + totals(QStringLiteral("SumaZakaznika"), QStringLiteral("Z[\"#\" + Z.id]"))
        + exact(QStringLiteral("Zakaznika"), QStringLiteral("Z[\"#\" + Z.id]"))
        + QStringLiteral("<text name=\"Prubezne\" top=\"4\" width=\"110\" height=\"4\" format=\"Number\" "
                         "formatString=\"0.00\"><content>B[\"#\" + Z.id]=[SUM(Pol.cena, true)]|[COUNT()]</content></text>"
                         "</band></band>"
                         "<band name=\"ZaVsechny\" type=\"DataFooter\" height=\"4\">")
        + totals(QStringLiteral("SumaVsech"), QStringLiteral("V"), QStringLiteral("|[COUNT()]"))
        + QStringLiteral("</band></band>"
                         "<band name=\"ZaKraj\" type=\"GroupFooter\" height=\"8\">")
        + totals(QStringLiteral("SumaKraje"), QStringLiteral("K[Z.kraj]"), QStringLiteral("|[COUNT()]"))
        + exact(QStringLiteral("Kraje"), QStringLiteral("K[Z.kraj]"))
        + QStringLiteral("</band></band>"
                         "<band name=\"Souhrn\" type=\"ReportSummary\" height=\"8\">")
        + totals(QStringLiteral("SumaCelkem"), QStringLiteral("S")) + exact(QStringLiteral("Celkem"), QStringLiteral("S"))
        + QStringLiteral("</band>");
}

// The outcome of one run(): compiled and checkDiagnostics come from the check, ok and dump from
// the fill. The diagnostics field collects messages of both loading and filling. After a failed
// load both flags stay false and the dump is empty.
struct Filled {
    bool compiled = false;
    bool ok = false;
    Diagnostics checkDiagnostics;
    Diagnostics diagnostics;
    QString dump;
};

// "12,50" → 12.5; an empty field stays empty.
QString normalized(const QString& printed)
{
    return printed.isEmpty() ? printed : QString(printed).replace(u',', u'.');
}

} // namespace

// Runs templates over one generated SQLite file and compares the dumped texts with SQL results.
// The file is built once in initTestCase() and only read afterwards, so the tests do not depend on
// each other's order.
class TstFillSums : public QObject {
    Q_OBJECT
private:
    // Holds the database and is deleted together with the test object.
    QTemporaryDir m_dir;

    // The file name must stay the same as in the connection written by templateText().
    QString database() const { return m_dir.filePath(QStringLiteral("data.sqlite")); }

    // Customers in three regions with 0–4 orders of 0–5 lines each; every
    // ninth line has no price (COUNT, AVG, MIN and MAX skip it).
    void makeData()
    {
        // The whole script is collected as text first and run in one go by makeSqlite() at the
        // end.
        QString sql = QStringLiteral("CREATE TABLE zakaznici (id INTEGER PRIMARY KEY, kraj TEXT);\n"
                                     "CREATE TABLE objednavky (id INTEGER PRIMARY KEY, zakaznik INTEGER);\n"
                                     "CREATE TABLE polozky (id INTEGER PRIMARY KEY, objednavka INTEGER, cena REAL);\n");
        static const char* regions[] = {"Jihomoravský", "Plzeňský", "Zlínský"};
        // A fixed seed makes the data the same on every run. Adding, removing or reordering a call
        // of next() shifts all later values, and with them the row counts that the lower bounds in
        // the test rely on.
        quint32 state = 4711;
        auto next = [&state](quint32 range) {
            // The unsigned arithmetic wraps at 32 bits, as the generator needs. The lowest bits of
            // such a generator repeat after short periods, so the result is taken from the bits
            // above the lowest eight.
            state = state * 1103515245u + 12345u;
            return (state >> 8) % range;
        };
        // Both counters run on across customers, so the ids are unique in their tables and start
        // at 1.
        int order = 0, line = 0;
        for (int customer = 1; customer <= 36; ++customer) {
            sql += QStringLiteral("INSERT INTO zakaznici VALUES (%1, '%2');\n")
                       .arg(customer)
                       .arg(QString::fromUtf8(regions[next(3)]));
            for (quint32 o = next(5); o > 0; --o) {
                sql += QStringLiteral("INSERT INTO objednavky VALUES (%1, %2);\n").arg(++order).arg(customer);
                for (quint32 l = next(6); l > 0; --l) {
                    // The cents are padded to two digits: 123 and 7 give 123.07, where plain
                    // digits would give 123.7. A line without a price draws no numbers from the
                    // generator.
                    ++line;
                    // Up to a million with cents: the sums reach the tens of millions.
                    const QString price = line % 9 == 0 ? QStringLiteral("NULL")
                                                        : QStringLiteral("%1.%2").arg(next(1000000)).arg(
                                                              next(100), 2, 10, QChar(u'0'));
                    // The price goes in as bare text, so NULL arrives as an SQL null and not as a
                    // string.
                    sql += QStringLiteral("INSERT INTO polozky VALUES (%1, %2, %3);\n").arg(line).arg(order).arg(price);
                }
            }
        }
        // CREATE TABLE fails on a table that already exists, so the script needs a new file.
        QFile::remove(database());
        QString error;
        QVERIFY2(test::makeSqlite(sql, database(), &error), qPrintable(error));
    }

    // Loads, checks and fills one template. The fill runs even when the check has failed, so a
    // test can see that both report the same fault, each in its own diagnostics.
    Filled run(const QByteArray& xml)
    {
        Filled f;
        Report report;
        // A template that does not load is also printed as a warning, because the caller may look
        // only at the flags.
        if (!io::loadReportFromData(report, xml, QStringLiteral("souhrny.sestava"), f.diagnostics)) {
            qWarning("%s", qPrintable(f.diagnostics.toString()));
            return f;
        }
        FillOptions options;
        options.templateFolder = m_dir.path();
        f.compiled = compileReport(report, options, f.checkDiagnostics);
        page::PreparedReport out;
        f.ok = fillReport(report, options, out, f.diagnostics);
        // Dumped whatever the fill returned; callers that need a complete report test ok first.
        f.dump = page::dumpPreparedReport(out);
        return f;
    }

    // Each row of an SQL query over the fixture: its first column → the
    // others joined by "|" (NULL as empty text).
    QMap<QString, QString> sqlRows(const QString& sql)
    {
        // The first column has to be unique within the result, since a repeated key would replace
        // the earlier row. If the database does not open or the query fails, the map comes back
        // empty, which is why the test checks sizes as well as values.
        QMap<QString, QString> rows;
        {
            // The inner block destroys the query and the connection object before
            // removeDatabase(), which otherwise warns that the connection is still in use. The
            // connection's own name keeps it apart from the default one.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(database());
            if (db.open()) {
                QSqlQuery q(sql, db);
                while (q.next()) {
                    QStringList values;
                    for (int i = 1; i < q.record().count(); ++i)
                        values << q.value(i).toString();
                    rows.insert(q.value(0).toString(), values.join(u'|'));
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return rows;
    }

    // The same values as printed: two decimals, compared within rounding.
    static bool sameTotals(const QString& printed, const QString& expected)
    {
        // The printed text may have more fields than the SQL row: the extra COUNT() is ignored
        // here and compared separately by the caller.
        const QStringList p = printed.split(u'|');
        const QStringList e = expected.split(u'|');
        if (p.size() < e.size())
            return false;
        if (normalized(p[0]) != e[0])
            return false; // sums print exactly
        for (qsizetype i = 1; i < e.size(); ++i) {
            // An aggregate over no prices must be empty on both sides. Without this an empty text
            // would read as 0 and could pass for a real zero.
            if (p[i].isEmpty() != e[i].isEmpty())
                return false;
            // Rounding to two decimals moves a value by at most 0.005, and the rest of the bound
            // allows for binary fractions. An average of 3.3333 printed as 3,33 is off by 0.0033
            // and passes; 3,34 is off by 0.0067 and fails.
            if (!p[i].isEmpty() && std::abs(normalized(p[i]).toDouble() - e[i].toDouble()) > 0.0051)
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The QVERIFY2 in makeData() returns only from makeData(), but the failure counts for
        // initTestCase(), and Qt Test then skips the test functions.
        makeData();
    }

    void detailTotalsMatchTheData_data()
    {
        // The way the details are linked must not change any total, so both rows are held to the
        // same SQL results.
        QTest::addColumn<QString>("data");
        QTest::newRow("key relations") << byRelation;
        QTest::newRow("query parameters") << byParameters;
    }
    void detailTotalsMatchTheData()
    {
        QFETCH(QString, data);
        const Filled f = run(templateText(data, layout()));
        QVERIFY2(f.compiled, qPrintable(f.checkDiagnostics.toString()));
        QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));

        // Every footer text, by its key: O<order>, Z<customer>, K<region>, V, S.
        static const QRegularExpression footer(QStringLiteral("^  text Suma\\w+ .* \"([OZKVS][^=]*)=(.*)\"$"),
                                               QRegularExpression::MultilineOption);
        QMap<QString, QString> printed;
        // The multiline option lets ^ and $ match at each line of the dump, so every match is one
        // text object. For O#17=12,50|2|... the key is O#17 and the value everything after the
        // first "=".
        for (auto it = footer.globalMatch(f.dump); it.hasNext();) {
            const auto m = it.next();
            // A footer printed twice with the same key fails here; insert() alone would hide the
            // first copy.
            QVERIFY2(!printed.contains(m.captured(1)), qPrintable(m.captured(1)));
            printed.insert(m.captured(1), m.captured(2));
        }

        // A footer prints when its band printed a row: orders with lines,
        // customers with orders (some without lines), regions, the whole.
        QMap<QString, QString> expected;
        // Each pair is one footer level: the SQL expression that builds the same key as the
        // template, and its grouping. The last two have no GROUP BY and so give a single row over
        // everything. Keys of different levels start with different letters, so merging the
        // results overwrites nothing.
        for (const auto& [key, group] : {std::pair{QStringLiteral("'O#' || o.id"), QStringLiteral("GROUP BY o.id")},
                                         std::pair{QStringLiteral("'Z#' || z.id"), QStringLiteral("GROUP BY z.id")},
                                         std::pair{QStringLiteral("'K' || z.kraj"), QStringLiteral("GROUP BY z.kraj")},
                                         std::pair{QStringLiteral("'V'"), QString()},
                                         std::pair{QStringLiteral("'S'"), QString()}}) {
            // The plain join drops orders without lines, which print no footer. The other levels
            // keep them: a customer whose orders are all empty still has a footer, with the sum
            // 0.00, the count 0 and three empty fields.
            const QString join = key.startsWith(QStringLiteral("'O")) ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN");
            // TOTAL gives 0.0 where SUM would give NULL, matching a printed sum over no prices.
            // The "%.2f" survives arg(), which replaces only a percent sign followed by a digit.
            expected.insert(sqlRows(QStringLiteral("SELECT %1, printf('%.2f', TOTAL(p.cena)), COUNT(p.cena), "
                                                   "AVG(p.cena), MIN(p.cena), MAX(p.cena) FROM objednavky o "
                                                   "JOIN zakaznici z ON o.zakaznik = z.id "
                                                   "%2 polozky p ON p.objednavka = o.id %3")
                                        .arg(key, join, group)));
        }
        // Guards against an empty fixture or failed queries, with which the comparisons below
        // would have nothing to compare.
        QVERIFY(expected.size() > 60);
        // QMap keeps its keys sorted, so the two lists are equal only if no footer is missing and
        // none is extra.
        QCOMPARE(printed.keys(), expected.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(sameTotals(printed[it.key()], it.value()),
                     qPrintable(it.key() + QStringLiteral(": printed ") + printed[it.key()] + QStringLiteral(", SQL ")
                                + it.value()));

        // COUNT() still counts the rows of the footer's own band.
        QCOMPARE(printed[QStringLiteral("V")].section(u'|', 5), QStringLiteral("36,00"));
        // Counts customers without joining their orders, because the group's rows are customers,
        // including those who ordered nothing.
        const QMap<QString, QString> regions =
            sqlRows(QStringLiteral("SELECT 'K' || kraj, COUNT(*) FROM zakaznici GROUP BY kraj"));
        for (auto it = regions.begin(); it != regions.end(); ++it)
            QCOMPARE(printed[it.key()].section(u'|', 5), it.value() + QStringLiteral(",00"));

        // Without a format a sum prints as the decimal it is (in cents from SQL).
        const QMap<QString, QString> cents = sqlRows(QStringLiteral(
            "SELECT 'Z#' || z.id, SUM(CAST(round(p.cena * 100) AS INTEGER)) FROM zakaznici z JOIN objednavky o ON "
            "o.zakaznik = z.id JOIN polozky p ON p.objednavka = o.id GROUP BY z.id HAVING COUNT(p.cena) > 0 UNION ALL "
            "SELECT 'K' || z.kraj, SUM(CAST(round(p.cena * 100) AS INTEGER)) FROM zakaznici z JOIN objednavky o ON "
            "o.zakaznik = z.id JOIN polozky p ON p.objednavka = o.id GROUP BY z.kraj UNION ALL "
            "SELECT 'S', SUM(CAST(round(cena * 100) AS INTEGER)) FROM polozky"));
        // These are the texts made by exact(), at the customer, region and report levels. The
        // cents they are compared with are added up as integers in SQL, so no binary fraction
        // enters the expected value.
        static const QRegularExpression exactSum(QStringLiteral("^  text Presne\\w+ .* \"([^=]*)=(.*)\"$"),
                                                 QRegularExpression::MultilineOption);
        int exactSums = 0;
        for (auto it = exactSum.globalMatch(f.dump); it.hasNext();) {
            const auto m = it.next();
            // The SQL leaves out customers whose lines all lack a price, as their sum there is
            // NULL, while their footer still prints.
            if (!cents.contains(m.captured(1)))
                continue; // no priced line
            const qlonglong c = cents[m.captured(1)].toLongLong();
            // Turns cents into the shortest decimal: 1250 gives 12,50 and then 12,5. Zeros are cut
            // only as far as the comma, so 100000 goes from 1000,00 to "1000," and then to 1000,
            // keeping the zeros of the whole part.
            QString decimal = QString::number(c / 100) + u',' + QStringLiteral("%1").arg(c % 100, 2, 10, QChar(u'0'));
            while (decimal.endsWith(u'0'))
                decimal.chop(1);
            if (decimal.endsWith(u','))
                decimal.chop(1);
            // The key stands on both sides only so that a failure message names the footer.
            QCOMPARE(m.captured(1) + u'=' + m.captured(2), m.captured(1) + u'=' + decimal);
            ++exactSums;
        }
        // Every key from SQL must have been met in the dump; otherwise a pattern that matches
        // nothing would pass unnoticed.
        QCOMPARE(exactSums, int(cents.size()));

        // Running totals: every line of the customers printed so far; COUNT()
        // beside them counts the customer's orders.
        const QMap<QString, QString> orders =
            sqlRows(QStringLiteral("SELECT zakaznik, COUNT(*) FROM objednavky GROUP BY zakaznik"));
        static const QRegularExpression running(QStringLiteral("^  text Prubezne .* \"B#(\\d+)=([^|]*)\\|(.*)\"$"),
                                                QRegularExpression::MultilineOption);
        // Adds up the customer totals in the order they were printed. Those totals have already
        // been compared with SQL above, so they can serve as the reference here. Customers without
        // orders have no footer and would add nothing.
        double runningTotal = 0.0;
        int customers = 0;
        for (auto it = running.globalMatch(f.dump); it.hasNext(); ++customers) {
            const auto m = it.next();
            runningTotal += normalized(printed[QStringLiteral("Z#") + m.captured(1)].section(u'|', 0, 0)).toDouble();
            QCOMPARE(normalized(m.captured(2)), QString::number(runningTotal, 'f', 2));
            // The count must start again for each customer although the sum beside it runs on.
            QCOMPARE(m.captured(3), orders[m.captured(1)] + QStringLiteral(",00"));
        }
        QVERIFY(customers > 20);

        // Page footers: the lines printed on their page.
        int pages = 0;
        double onPage = 0.0;
        // Reads the dump from top to bottom and relies on a page's order lines standing before its
        // footer text. Since an order is kept together, a line must count on the page where it
        // finally stands, not where it was first tried.
        for (const QString& row : f.dump.split(u'\n')) {
            static const QRegularExpression value(QStringLiteral("^  text (Radek|ZaStranu) .* \"[LP]=(.*)\"$"));
            const auto m = value.match(row);
            if (!m.hasMatch())
                continue;
            if (m.captured(1) == u"Radek") {
                onPage += normalized(m.captured(2)).toDouble();
                continue;
            }
            QCOMPARE(normalized(m.captured(2)), QString::number(onPage, 'f', 2));
            // Each footer covers its own page only, so the sum starts again from zero.
            onPage = 0.0;
            ++pages;
        }
        QVERIFY(pages > 5);
    }

    // Integer sums stay exact while they fit, and go on as doubles beyond.
    void integerSums_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("sum");
        // 2^53 is 9007199254740992, and the odd number after it has no double. Added as doubles,
        // the two values would give 9007199254740992, so the expected ...994 is reached only with
        // integer arithmetic.
        QTest::newRow("exact past 2^53") << QStringLiteral("9007199254740993, 1") << QStringLiteral("9007199254740994");
        QTest::newRow("past the largest long long")
            << QStringLiteral("9000000000000000000, 9000000000000000000") << QStringLiteral("18000000000000000000");
        // The first two values already pass the limit, so the 5 is added to a double. Doubles of
        // this size are 2048 apart and the 5 disappears, which is why the expected sum does not
        // end in 5.
        QTest::newRow("below the smallest long long")
            << QStringLiteral("-9000000000000000000, -9000000000000000000, 5")
            << QStringLiteral("-18000000000000000000");
    }
    void integerSums()
    {
        QFETCH(QString, values);
        QFETCH(QString, sum);
        // For "9007199254740993, 1" this builds SELECT 9007199254740993 AS n UNION ALL SELECT 1 AS
        // n. It has to be UNION ALL, because UNION would merge the two equal values of the second
        // case into one row.
        const QString data = QStringLiteral("<query name=\"N\" connection=\"Db\"><sql>SELECT %1</sql></query>")
                                 .arg(values.split(QStringLiteral(", ")).join(QStringLiteral(" AS n UNION ALL SELECT "))
                                      + QStringLiteral(" AS n"));
        const QString body = QStringLiteral(
            "<band name=\"Cislo\" type=\"MasterData\" height=\"4\" dataSet=\"N\"/>"
            "<band name=\"Souhrn\" type=\"ReportSummary\" height=\"4\"><text name=\"Soucet\" width=\"110\" "
            "height=\"4\"><content>[SUM(N.n)]</content></text></band>");
        const Filled f = run(templateText(data, body));
        QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));
        // The quotes around the number make the whole text match, so a longer number that merely
        // contains the sum does not pass.
        QVERIFY2(f.dump.contains(u'"' + sum + u'"'), qPrintable(f.dump));
    }

    // Where the rows an aggregate goes over cannot be told, the check and
    // the fill say so, naming the object and the place in its text.
    void unclearRowsAreReported_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("mentions");
        // The three placeholders are the places for a footer: inside the order lines, inside the
        // orders after their lines, and at page level after both branches. Each case fills one and
        // passes empty text for the others.
        const QString rows = QStringLiteral(
            "<band name=\"Zakaznik\" type=\"MasterData\" height=\"4\" dataSet=\"Z\">"
            "<band name=\"Objednavka\" type=\"DetailData\" height=\"3\" dataSet=\"O\">"
            "<band name=\"Polozka\" type=\"SubdetailData\" height=\"3\" dataSet=\"Pol\">%1</band>%2</band></band>"
            "<band name=\"Druzi\" type=\"MasterData\" height=\"4\" dataSet=\"Z2\"/>%3");
        auto footer = [](const QString& type, const QString& content) {
            return QStringLiteral("<band name=\"Pata\" type=\"%1\" height=\"8\"><text name=\"Suma\" width=\"110\" "
                                  "height=\"8\"><content>%2</content></text></band>")
                .arg(type, content);
        };
        QTest::newRow("data sets on two branches")
            << rows.arg(QString(), QString(), footer(QStringLiteral("ReportSummary"),
                                                     QStringLiteral("Celkem\n[SUM(Pol.cena * Z2.id)]")))
            << QStringLiteral("Suma.text") << 2 << QStringLiteral("„Z2“");
        // The query Nikde exists, but no band goes through its rows.
        QTest::newRow("data set no band prints")
            << rows.arg(QString(), footer(QStringLiteral("DataFooter"), QStringLiteral("[SUM(Nikde.id)]")), QString())
            << QStringLiteral("Suma.text") << 1 << QStringLiteral("„Nikde“");
        // The footer closes the order lines, while Z belongs to a band further out. COUNT() beside
        // it is valid, so the message has to name Z.
        QTest::newRow("master outside the footer's band")
            << rows.arg(footer(QStringLiteral("DataFooter"), QStringLiteral("[COUNT()] [MAX(Z.id)]")), QString(),
                        QString())
            << QStringLiteral("Suma.text") << 1 << QStringLiteral("„Z“");
    }
    void unclearRowsAreReported()
    {
        QFETCH(QString, body);
        QFETCH(QString, object);
        QFETCH(int, line);
        QFETCH(QString, mentions);
        // Both extra queries are defined here so that their names are known and the error concerns
        // the rows, not a missing data set.
        const QString data = byRelation
                             + QStringLiteral("<query name=\"Z2\" connection=\"Db\"><sql>SELECT id FROM zakaznici</sql></query>"
                                              "<query name=\"Nikde\" connection=\"Db\"><sql>SELECT id FROM zakaznici</sql>"
                                              "</query>");
        const Filled f = run(templateText(data, body));
        QVERIFY(!f.compiled);
        QVERIFY(!f.ok);
        // One matching error is enough in each list, and other messages may stand beside it.
        // Severity, kind, object, line and the quoted data set name must all match in the same
        // item.
        for (const Diagnostics* diagnostics : {&f.checkDiagnostics, &f.diagnostics}) {
            bool found = false;
            for (const Diagnostic& d : diagnostics->items()) {
                if (d.severity == Severity::Error && d.kind == FaultKind::Template && d.object == object
                    && d.line == line && d.message.contains(mentions))
                    found = true;
            }
            QVERIFY2(found, qPrintable(diagnostics->toString()));
        }
    }
};

QTEST_MAIN(TstFillSums)
#include "tst_fill_sums.moc"
