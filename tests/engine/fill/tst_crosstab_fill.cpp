// The cross-table filled from a real SQLite file: every cell, row, column
// and grand total read off the prepared pages and checked against SQL's
// GROUP BY over the same file, for each aggregate and both sort orders; a
// table split down and across pages with its headers printed again; the
// template and the prepared report read back as written; and broken
// settings named by the check and the fill.

#include "golden_case.h"

#include "fill/report_filler.h"
#include "model/report.h"
#include "page/page_dump.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace sestava;

namespace {

// The geometry that readPage counts with. templateText writes the same margins, header width,
// column width and row height as literals into the XML, so a change here needs the same change
// there.
constexpr double margin = 5.0;
constexpr double rowHeaderWidth = 20.0;
constexpr double columnWidth = 15.0;
constexpr double rowHeight = 5.0;

// What a test may vary in the template. The strings go into the XML unescaped: `band` and `totals`
// are attribute text, `query` and `otherBands` whole elements, the rest attribute values. A test
// sets what it needs and keeps the defaults for the rest.
struct Setup {
    QString rowFields = QStringLiteral("kraj; mesto");
    QString columnFields = QStringLiteral("rok; ctvrtleti");
    QString aggregate = QStringLiteral("Sum");
    QString sort = QStringLiteral("Ascending");
    double width = 200.0;
    double pageHeight = 290.0;
    QString dataSet = QStringLiteral("P");
    QString valueField = QStringLiteral("castka");
    // The band around the table, and what the data set P reads.
    QString band = QStringLiteral("type=\"ReportSummary\"");
    QString query = QStringLiteral("<query name=\"P\" connection=\"Db\"><sql>SELECT kraj, mesto, rok, ctvrtleti, "
                                   "castka FROM prodej</sql></query>");
    QString totals = QStringLiteral("rowTotals=\"true\"");
    QString otherBands;
};

// The placeholders are filled in order of their numbers, not of their place in the text: the first
// arg call takes %1 to %4, the three numeric ones %5, %6 and %7, the last %8 to %13. A new
// placeholder must fit that order. The paper is wider than the table by both margins, so a table
// 200 wide gets paper 210 wide.
QByteArray templateText(const Setup& s)
{
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sestava version=\"1\" name=\"Křížová\">\n"
                "<data><connection name=\"Db\" database=\"data.sqlite\"/>%10</data>\n"
                "<page name=\"Strana\" paper=\"Custom\" paperWidth=\"%6\" paperHeight=\"%7\" leftMargin=\"5\" "
                "topMargin=\"5\" rightMargin=\"5\" bottomMargin=\"5\">\n"
                "<band name=\"Souhrn\" %11 height=\"10\" canGrow=\"true\">"
                "<crosstab name=\"Tab\" width=\"%5\" height=\"10\" dataSet=\"%8\" rowFields=\"%1\" columnFields=\"%2\" "
                "valueField=\"%9\" aggregate=\"%3\" format=\"Number\" formatString=\"0.00\" rowSort=\"%4\" "
                "columnSort=\"%4\" rowHeaderWidth=\"20\" columnWidth=\"15\" rowHeight=\"5\" %12/>"
                "</band>%13</page>\n</sestava>\n")
                .arg(s.rowFields, s.columnFields, s.aggregate, s.sort)
                .arg(s.width)
                .arg(s.width + 2 * margin)
                .arg(s.pageHeight)
                .arg(s.dataSet, s.valueField, s.query, s.band, s.totals, s.otherBands))
        .toUtf8();
}

// Row key, column key ("kraj|mesto", "rok|ctvrtleti" or "Celkem") → the
// number printed there.
using Cells = QMap<QPair<QString, QString>, double>;

// "1 234,50" → 1234.5
double printedNumber(const QString& text)
{
    QString plain = text;
    plain.remove(QChar(0xa0)).remove(u' ').replace(u',', u'.');
    return plain.toDouble();
}

struct Box {
    QRectF box;
    QString text;
    const page::CellValue* value = nullptr; // the typed value a text carries
};

// Flattens a page to its text items in page order, joining the runs of each. The `value` pointers
// lead into the page's own items, so the page must outlive the boxes.
std::vector<Box> textsOf(const page::PreparedPage& page)
{
    std::vector<Box> texts;
    for (const page::Item& item : page.items) {
        if (const auto* t = std::get_if<page::TextItem>(&item)) {
            QString text;
            for (const page::TextRun& run : t->runs)
                text += run.text;
            texts.push_back({t->box, text, t->value ? &*t->value : nullptr});
        }
    }
    return texts;
}

// Positions are sums of doubles, so they are compared with a tolerance, far below the 5 units of a
// row.
bool near(double a, double b)
{
    return std::abs(a - b) < 0.01;
}

// Reads the cells off a page. A block begins with its headers; the label of
// the first row field in the header's last row marks it. Outer row headers
// that repeat the row above are blank, so the last one seen holds.
struct PageReading {
    int blocks = 0;
    QStringList firstRowLabels; // the row headers printed on the page's first row
};

// Rebuilds the table from positions alone: the corner label finds the blocks, the left edge tells
// row headers from values, and the top edge tells the rows. `cells` and `errors` are added to and
// not cleared, so a caller can gather several pages in one map and a cell printed on two of them
// is noticed.
PageReading readPage(const page::PreparedPage& page, int rowLevels, int columnLevels, const QString& cornerLabel,
                     Cells& cells, QStringList& errors)
{
    PageReading reading;
    const std::vector<Box> texts = textsOf(page);
    const double valuesLeft = margin + rowLevels * rowHeaderWidth;
    std::vector<double> headerTops;
    for (const Box& b : texts) {
        // The label stands in the last header row, so the block's top lies columnLevels - 1 rows
        // higher. With two levels and the label at 10, the block starts at 5 and its body at 15.
        if (b.text == cornerLabel && near(b.box.left(), margin))
            headerTops.push_back(b.box.top() - (columnLevels - 1) * rowHeight);
    }
    reading.blocks = int(headerTops.size());
    for (std::size_t h = 0; h < headerTops.size(); ++h) {
        const double top = headerTops[h];
        const double bodyTop = top + columnLevels * rowHeight;
        // A block reaches down to the headers of the next one; the last has no lower limit and
        // ends at its first empty row.
        const double bodyEnd = h + 1 < headerTops.size() ? headerTops[h + 1] : 1e9;
        // Collects the headers standing above x, joined in page order. That order must run from
        // the outer level to the inner one to give "2023|2", the form readExpected builds from
        // SQL.
        const auto columnKey = [&](double x) {
            QStringList key;
            for (const Box& b : texts) {
                // The range is half open: a header covers x from its left edge up to but not
                // including its right edge, so neighbours sharing an edge can't both match. An
                // outer header spans several columns and is found for each of them.
                if (b.box.top() >= top - 0.01 && b.box.top() < bodyTop - 0.01 && b.box.left() <= x
                    && b.box.right() > x && b.box.left() >= valuesLeft - 0.01) {
                    // The total column is keyed by this word alone, however many header levels
                    // there are.
                    if (b.text == QStringLiteral("Celkem"))
                        return QStringLiteral("Celkem");
                    key.append(b.text);
                }
            }
            return key.join(u'|');
        };
        // Holds the row labels last seen, one per level, and is carried from row to row because
        // repeated outer labels are not printed. It starts blank in each block, so a block that
        // didn't print its outer label again would give a wrong key.
        QStringList current(rowLevels);
        bool firstRow = h == 0;
        for (double y = bodyTop; y < bodyEnd - 0.01; y += rowHeight) {
            bool any = false;
            QString rowKey;
            for (const Box& b : texts) {
                // First pass over the row: header texts left of the values. The second pass below
                // takes the values, once the row's key is known.
                if (!near(b.box.top(), y) || b.box.left() >= valuesLeft - 0.01)
                    continue;
                any = true;
                // A total row keeps `current` as it is and takes its key from the label.
                if (b.text == QStringLiteral("Celkem")) {
                    rowKey = b.text;
                    continue;
                }
                // The level follows from the left edge: 5 gives (5 - 5) / 20 = 0, and 25 gives 1.
                const int level = int(std::lround((b.box.left() - margin) / rowHeaderWidth));
                current[level] = b.text;
                // A new outer label makes the inner ones stale. After "Plzeňský|Plzeň" a new
                // region clears the town until its own label is read.
                for (int j = level + 1; j < rowLevels; ++j)
                    current[j].clear();
                if (firstRow)
                    reading.firstRowLabels.append(b.text);
            }
            // A row without any header text ends the block.
            if (!any)
                break;
            firstRow = false;
            if (rowKey.isEmpty())
                rowKey = current.join(u'|');
            for (const Box& b : texts) {
                if (!near(b.box.top(), y) || b.box.left() < valuesLeft - 0.01)
                    continue;
                // The middle of the value's box lies well inside its column, so rounding at the
                // edges can't pick the neighbour's header.
                const QPair<QString, QString> key(rowKey, columnKey(b.box.center().x()));
                if (cells.contains(key))
                    errors.append(QStringLiteral("printed twice: %1 / %2").arg(key.first, key.second));
                // Text is printed to two decimals, so it may differ from the typed number by up to
                // 0.005; 0.0051 leaves a little room for the double arithmetic.
                cells.insert(key, printedNumber(b.text));
                // The number itself goes along for the table formats.
                if (!b.value || b.value->kind != page::CellValue::Kind::Number
                    || std::abs(b.value->number - printedNumber(b.text)) > 0.0051 || b.value->format != u"0.00")
                    errors.append(QStringLiteral("no typed number: %1 / %2").arg(key.first, key.second));
            }
        }
    }
    return reading;
}

} // namespace

// The tests share one SQLite file, written once by initTestCase and afterwards only read. Each
// test follows the same path: a Setup becomes template text, fill() checks and fills it, readPage
// takes the printed cells back off the pages, and compare() holds them against expected().
class TstCrossTabFill : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The template names its database as plain data.sqlite, so it is filled with the folder in
    // which initTestCase puts that file.
    test::FilledCase fill(const QByteArray& text) { return test::fillText(text, m_dir.path()); }

    // SQL over the same file: each cell, each row's and column's total, the whole.
    Cells expected(const QString& aggregate, const QStringList& rowFields, const QStringList& columnFields,
                   bool totals = true)
    {
        Cells cells;
        // The reading is a function of its own so that its database handle and queries are gone
        // before removeDatabase drops the connection. It fills `cells` by reference because
        // QVERIFY leaves with a bare return and so needs a void function.
        readExpected(cells, aggregate, rowFields, columnFields, totals);
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return cells;
    }
    void readExpected(Cells& cells, const QString& aggregate, const QStringList& rowFields,
                      const QStringList& columnFields, bool totals)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path(QStringLiteral("data.sqlite")));
        // If the file can't be opened the map stays empty, and compare() then reports each printed
        // cell as extra.
        if (!db.open())
            return;
        // The aggregate names of the template are SQL's own in other case: "Avg" becomes
        // AVG(castka).
        const QString function = aggregate.toUpper() + QStringLiteral("(castka)");
        // Runs one query for one kind of cell. Rows {kraj} and columns {rok} give SELECT
        // kraj,rok,SUM(castka) FROM prodej GROUP BY kraj,rok. An empty list leaves that side
        // ungrouped and puts "Celkem" in its half of the key.
        const auto group = [&](const QStringList& rows, const QStringList& columns) {
            const QStringList all = rows + columns;
            QSqlQuery q(db);
            const QString by = all.isEmpty() ? QString() : QStringLiteral(" GROUP BY ") + all.join(u',');
            QVERIFY(q.exec(QStringLiteral("SELECT %1%2 FROM prodej%3")
                               .arg(all.isEmpty() ? QString() : all.join(u',') + u',', function, by)));
            while (q.next()) {
                QStringList r, c;
                for (int i = 0; i < rows.size(); ++i)
                    r.append(q.value(i).toString());
                for (int i = 0; i < columns.size(); ++i)
                    c.append(q.value(int(rows.size()) + i).toString());
                const QVariant value = q.value(int(all.size()));
                // SUM, AVG, MIN and MAX over nothing but NULL amounts give NULL, and such a cell
                // must not be printed. COUNT gives 0 there, which is kept, so the table has to
                // print it.
                if (value.isNull())
                    continue; // an empty cell
                cells.insert({rows.isEmpty() ? QStringLiteral("Celkem") : r.join(u'|'),
                              columns.isEmpty() ? QStringLiteral("Celkem") : c.join(u'|')},
                             value.toDouble());
            }
        };
        group(rowFields, columnFields);
        // Totals are queried afresh and not added up from the cells, because an average of
        // averages is not the average of the rows.
        if (totals) {
            group(rowFields, {});
            group({}, columnFields);
            group({}, {});
        }
        db.close();
    }

    // Looks both ways: SQL's cells must be printed with the same number, and nothing may be
    // printed that SQL doesn't have. The result lists all the differences, one per line, and is
    // empty when there are none.
    static QString compare(const Cells& printed, const Cells& sql)
    {
        QStringList faults;
        for (auto it = sql.cbegin(); it != sql.cend(); ++it) {
            if (!printed.contains(it.key()))
                faults.append(QStringLiteral("missing %1 / %2 = %3").arg(it.key().first, it.key().second).arg(*it));
            else if (std::abs(printed.value(it.key()) - *it) > 0.0051)
                faults.append(QStringLiteral("%1 / %2: printed %3, SQL %4")
                                  .arg(it.key().first, it.key().second)
                                  .arg(printed.value(it.key()))
                                  .arg(*it));
        }
        for (auto it = printed.cbegin(); it != printed.cend(); ++it) {
            if (!sql.contains(it.key()))
                faults.append(QStringLiteral("extra %1 / %2").arg(it.key().first, it.key().second));
        }
        return faults.join(u'\n');
    }

private slots:
    // Four regions (sorted the Czech way "Ú" comes before "Z"), two or three
    // towns each, three years of four quarters; some sales have no amount.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString sql = QStringLiteral("CREATE TABLE prodej (id INTEGER PRIMARY KEY, kraj TEXT, mesto TEXT, rok INTEGER, "
                                     "ctvrtleti INTEGER, castka REAL);\n");
        const char* towns[][2] = {{"Zlínský", "Zlín"},         {"Zlínský", "Kroměříž"}, {"Ústecký", "Děčín"},
                                  {"Ústecký", "Ústí nad Labem"}, {"Plzeňský", "Plzeň"},  {"Plzeňský", "Klatovy"},
                                  {"Plzeňský", "Domažlice"},     {"Jihomoravský", "Brno"}};
        // A fixed seed and plain unsigned arithmetic, which wraps at 32 bits, give the same rows
        // on each run and platform. splitsDownAndAcross relies on them: its page count needs all 8
        // towns and 12 quarters to occur. Changing the seed, the number of rows or the order of
        // the calls changes the data.
        quint32 state = 2024;
        auto next = [&state](quint32 range) {
            state = state * 1103515245u + 12345u;
            // The lowest bits of such a generator repeat after a few steps, so they are shifted
            // out before the remainder is taken.
            return (state >> 8) % range;
        };
        for (int i = 0; i < 90; ++i) {
            const auto& town = towns[next(8)];
            // About one amount in ten is NULL; the others run from 0.0 to 1999.9 in steps of 0.1.
            const QString amount = next(10) == 0 ? QStringLiteral("NULL") : QString::number(next(20000) / 10.0);
            // The ";" and line break at the end are what makeSqlite splits the statements at.
            sql += QStringLiteral("INSERT INTO prodej (kraj, mesto, rok, ctvrtleti, castka) VALUES ('%1', '%2', %3, %4, %5);\n")
                       .arg(QString::fromUtf8(town[0]), QString::fromUtf8(town[1]))
                       .arg(2022 + int(next(3)))
                       .arg(1 + int(next(4)))
                       .arg(amount);
        }
        QString error;
        QVERIFY2(test::makeSqlite(sql, path(QStringLiteral("data.sqlite")), &error), qPrintable(error));
    }

    // Each aggregate runs with one level a side. The two-level rows add the grouping, and the last
    // one has rows deeper than columns, so a mix-up of the two depths would show.
    void cellsAndTotalsMatchGroupBy_data()
    {
        QTest::addColumn<QString>("aggregate");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("rowFields");
        QTest::addColumn<QString>("columnFields");
        QTest::newRow("SUM") << "Sum" << "Ascending" << "kraj" << "rok";
        QTest::newRow("COUNT") << "Count" << "Ascending" << "kraj" << "rok";
        QTest::newRow("AVG") << "Avg" << "Ascending" << "kraj" << "rok";
        QTest::newRow("MIN") << "Min" << "Descending" << "kraj" << "rok";
        QTest::newRow("MAX") << "Max" << "Descending" << "kraj" << "rok";
        QTest::newRow("SUM, two levels") << "Sum" << "Ascending" << "kraj; mesto" << "rok; ctvrtleti";
        QTest::newRow("AVG, two levels down") << "Avg" << "Descending" << "kraj; mesto" << "ctvrtleti";
    }
    void cellsAndTotalsMatchGroupBy()
    {
        QFETCH(QString, aggregate);
        QFETCH(QString, sort);
        QFETCH(QString, rowFields);
        QFETCH(QString, columnFields);
        Setup s;
        s.aggregate = aggregate;
        s.sort = sort;
        s.rowFields = rowFields;
        s.columnFields = columnFields;
        const QStringList rows = rowFields.split(QStringLiteral("; "));
        const QStringList columns = columnFields.split(QStringLiteral("; "));
        // At most 12 quarters and the total, 13 columns, have to fit; room for 14 keeps the table
        // in one piece. With two row levels that is 40 + 210 = 250.
        s.width = double(rows.size()) * rowHeaderWidth + 14 * columnWidth; // every column in one block
        const test::FilledCase f = fill(templateText(s));
        QVERIFY2(f.filled, qPrintable(f.diagnostics.toString()));
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
        QCOMPARE(f.prepared->pages().count(), 1);
        Cells printed;
        QStringList errors;
        const auto page = f.prepared->pages().page(0);
        const PageReading reading = readPage(*page, int(rows.size()), int(columns.size()), rows.first(), printed, errors);
        QCOMPARE(reading.blocks, 1);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        const QString difference = compare(printed, expected(aggregate, rows, columns));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // The headers in order: the regions the Czech way, the years by value.
        QStringList regions, years;
        // An outer label is printed once for its group, so the leftmost column below the headers
        // gives each region once and the top header row each year once. "Celkem" stands in both
        // places and is left out.
        for (const Box& b : textsOf(*page)) {
            if (near(b.box.left(), margin) && b.box.top() > margin + columns.size() * rowHeight - 0.01
                && b.text != QStringLiteral("Celkem"))
                regions.append(b.text);
            if (near(b.box.top(), margin) && b.box.left() > margin + rows.size() * rowHeaderWidth - 0.01
                && b.text != QStringLiteral("Celkem"))
                years.append(b.text);
        }
        // Plain code point order would put "Ústecký" after "Zlínský", so this list fails if the
        // table doesn't sort by Czech rules.
        QStringList czech{QStringLiteral("Jihomoravský"), QStringLiteral("Plzeňský"), QStringLiteral("Ústecký"),
                          QStringLiteral("Zlínský")};
        if (sort == QStringLiteral("Descending"))
            std::reverse(czech.begin(), czech.end());
        QCOMPARE(regions, czech);
        QStringList ascending{QStringLiteral("2022"), QStringLiteral("2023"), QStringLiteral("2024")};
        if (sort == QStringLiteral("Descending"))
            std::reverse(ascending.begin(), ascending.end());
        // With quarters as the only column field the top header row holds no years.
        if (columns.first() == QStringLiteral("rok"))
            QCOMPARE(years, ascending);
    }

    // 12 quarters and the total in blocks of 5 columns, 8 towns on pages of
    // 5 rows: each block runs over two pages, which all begin with the
    // block's headers and show the first row's region.
    void splitsDownAndAcross()
    {
        Setup s;
        // Room for 5 value columns beside the two row headers: 40 + 75 = 115. The 13 columns then
        // fall into blocks of 5, 5 and 3.
        s.width = 2 * rowHeaderWidth + 5 * columnWidth;
        // Both margins, two header rows and five body rows: 10 + 10 + 25 = 45.
        s.pageHeight = 2 * margin + 2 * rowHeight + 5 * rowHeight;
        const test::FilledCase f = fill(templateText(s));
        QVERIFY2(f.filled, qPrintable(f.diagnostics.toString()));
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
        const int pages = f.prepared->pages().count();
        QCOMPARE(pages, 6); // 3 blocks × (8 towns + the total row) on 5 rows a page
        Cells printed;
        QStringList errors;
        const QStringList firstOfBlockPage{QStringLiteral("Jihomoravský"), QStringLiteral("Brno")};
        // The sixth town in order: Brno, the three of Plzeňský and Děčín fill the first page.
        const QStringList firstOfSecondPage{QStringLiteral("Ústecký"), QStringLiteral("Ústí nad Labem")};
        for (int i = 0; i < pages; ++i) {
            const auto page = f.prepared->pages().page(i);
            // The same map serves all six pages, so a row or column repeated at a page break would
            // be reported as printed twice.
            const PageReading reading = readPage(*page, 2, 2, QStringLiteral("kraj"), printed, errors);
            QCOMPARE(reading.blocks, 1);
            // The header's first cell is at the top of every page.
            const QString dump = page::dumpPage(*page, i + 1, pages);
            QVERIFY2(dump.section(u'\n', 2, 2).contains(QStringLiteral("text Tab [5.0,5.0 40.0x5.0] \"rok / ctvrtleti\"")),
                     qPrintable(dump));
            // The second page of a block begins within the Ústecký towns:
            // the region is printed again beside the first of them.
            QCOMPARE(reading.firstRowLabels, i % 2 == 0 ? firstOfBlockPage : firstOfSecondPage);
            // Only the last block holds the total column.
            const std::vector<Box> texts = textsOf(*page);
            const bool hasTotal = std::any_of(texts.begin(), texts.end(), [](const Box& b) {
                return b.text == QStringLiteral("Celkem") && near(b.box.top(), margin);
            });
            // Blocks take two pages each, so the third one is on pages 4 and 5, counted from 0.
            QCOMPARE(hasTotal, i >= 4);
        }
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        const QString difference = compare(printed, expected(QStringLiteral("Sum"), {QStringLiteral("kraj"), QStringLiteral("mesto")},
                                                             {QStringLiteral("rok"), QStringLiteral("ctvrtleti")}));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A table in each row of a band over the regions, its data set taken
    // for the row by a query parameter: each shows its region's towns only
    // (towns belong to one region, so a town printed twice is a fault).
    void tablePerRowFollowsItsRow()
    {
        Setup s;
        s.rowFields = QStringLiteral("mesto");
        s.columnFields = QStringLiteral("rok");
        // Three years need three columns; the fourth leaves some room so that no table is split
        // across.
        s.width = rowHeaderWidth + 4 * columnWidth;
        s.query = QStringLiteral(
            "<query name=\"K\" connection=\"Db\"><sql>SELECT DISTINCT kraj FROM prodej ORDER BY kraj</sql></query>"
            "<query name=\"P\" connection=\"Db\"><sql>SELECT mesto, rok, castka FROM prodej WHERE kraj = :kraj</sql>"
            "<parameter name=\"kraj\" expression=\"K.kraj\"/></query>");
        s.band = QStringLiteral("type=\"MasterData\" dataSet=\"K\"");
        // Totals are off because the four tables go into one map, where each table's "Celkem"
        // cells would clash with those of the others.
        s.totals = QStringLiteral("rowTotals=\"false\" columnTotals=\"false\"");
        const test::FilledCase f = fill(templateText(s));
        QVERIFY2(f.checked && f.filled, qPrintable(f.checkDiagnostics.toString() + f.diagnostics.toString()));
        Cells printed;
        QStringList errors;
        int tables = 0;
        for (int i = 0; i < f.prepared->pages().count(); ++i)
            tables += readPage(*f.prepared->pages().page(i), 1, 1, QStringLiteral("mesto"), printed, errors).blocks;
        // One table for each of the four regions.
        QCOMPARE(tables, 4);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        const QString difference =
            compare(printed, expected(QStringLiteral("Sum"), {QStringLiteral("mesto")}, {QStringLiteral("rok")}, false));
        // A table that ignored its row's parameter would show other regions' towns, which readPage
        // reports as printed twice; sums over the wrong rows are caught here.
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void templateAndPreparedReportReadBack()
    {
        Setup s;
        s.width = 2 * rowHeaderWidth + 5 * columnWidth;
        // Inside the margins 50 remain: two header rows and 8 of the 9 body rows. The prepared
        // report thus has tables split both ways to write and read back.
        s.pageHeight = 60;
        QString fault;
        const QByteArray saved = test::savedForm(templateText(s), &fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(saved.contains("<crosstab name=\"Tab\""));

        // Fills the saved template and not the first text, so a setting lost in writing can also
        // show up in the fill.
        const test::FilledCase f = fill(saved);
        QVERIFY2(f.filled, qPrintable(f.diagnostics.toString()));
        QVERIFY(page::dumpPreparedReport(*f.prepared).contains(QStringLiteral("\"Celkem\"")));
        fault = test::preparedRoundTripFault(*f.prepared, path(QStringLiteral("hotova.prep")));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // `fragment` is the part of the Czech message that names the fault. The rows vary one setting
    // each, except the last, which needs a second band to go with the page footer.
    void badSettingsAreNamed_data()
    {
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QString>("rowFields");
        QTest::addColumn<QString>("valueField");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("otherBands");
        QTest::addColumn<QString>("fragment");
        const QString summary = Setup().band;
        QTest::newRow("unknown data set") << "Prodeje" << "kraj" << "castka" << summary << QString()
                                          << "„Prodeje“, která v šabloně není";
        QTest::newRow("no data set") << "" << "kraj" << "castka" << summary << QString() << "nemá datovou sadu";
        QTest::newRow("unknown row field") << "P" << "kraj; okres" << "castka" << summary << QString()
                                           << "pole „okres“ v datové sadě „P“ není";
        QTest::newRow("unknown value field") << "P" << "kraj" << "cena" << summary << QString()
                                             << "pole „cena“ v datové sadě „P“ není";
        // Nothing but a separator and blanks: the attribute isn't empty, yet it names no field.
        QTest::newRow("no row field") << "P" << " ; " << "castka" << summary << QString() << "nemá pole řádků nebo sloupců";
        QTest::newRow("data set of the band around it")
            << "P" << "kraj" << "castka" << "type=\"MasterData\" dataSet=\"P\"" << QString()
            << "„P“, kterou prochází pásmo „Souhrn“";
        // A page footer prints while the rows of the page's data band run.
        QTest::newRow("data set of a data band on the page")
            << "P" << "kraj" << "castka" << "type=\"PageFooter\""
            << "<band name=\"Radky\" type=\"MasterData\" height=\"5\" dataSet=\"P\"/>"
            << "„P“, kterou prochází pásmo „Radky“";
    }
    void badSettingsAreNamed()
    {
        QFETCH(QString, dataSet);
        QFETCH(QString, rowFields);
        QFETCH(QString, valueField);
        QFETCH(QString, band);
        QFETCH(QString, otherBands);
        QFETCH(QString, fragment);
        Setup s;
        s.dataSet = dataSet;
        s.rowFields = rowFields;
        s.valueField = valueField;
        s.band = band;
        s.otherBands = otherBands;
        const test::FilledCase f = fill(templateText(s));
        // These are faults of meaning, not of form: the template has to load, and then both the
        // check and the fill have to refuse it.
        QVERIFY(f.loaded && !f.checked && !f.filled);
        // Both lists must hold a message that belongs to the object Tab, begins with the table's
        // name and contains the fragment. Further diagnostics beside it are allowed.
        for (const Diagnostics* d : {&f.checkDiagnostics, &f.diagnostics}) {
            const auto found = std::find_if(d->items().begin(), d->items().end(), [&](const Diagnostic& item) {
                return item.object == QStringLiteral("Tab") && item.message.contains(fragment)
                    && item.message.startsWith(QStringLiteral("Křížová tabulka „Tab“"));
            });
            QVERIFY2(found != d->items().end(), qPrintable(d->toString()));
        }
    }
};

QTEST_MAIN(TstCrossTabFill)
#include "tst_crosstab_fill.moc"
