// Subreports filled from a real SQLite file: a list of customers, each with
// a subreport of its orders driven by the customer's id through a bound
// query parameter, checked line by line against SQL over the same file, the
// long ones cut between pages; the subreport page never printed on its
// own; the template and the prepared report read back as written; and
// broken settings named by the check and the fill.

#include "golden_case.h"

#include "fill/report_filler.h"
#include "model/report.h"
#include "page/page_dump.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;

namespace {

// The height is put into the template, but the margin is written there as a plain 5 on all four
// sides. Changing margin here means changing the template as well. Together they leave 50 for the
// bands on a page.
constexpr double pageHeight = 60.0;
constexpr double margin = 5.0;

// `page` is the page the subreport prints; `extraPage` another page.
QByteArray templateText(const QString& page = QStringLiteral("Objednavky"), const QString& marked = QStringLiteral("true"),
                        const QString& inSubreport = QString())
{
    // The first three values are put in by one call, so a marker inside one of them is not
    // replaced by another; the height follows for %4. In the customer's band the subreport lies
    // from 5 to 9 and Konec starts at 9, so a longer subreport has to push Konec down. The query O
    // takes Z.id as its parameter and so depends on the current customer. Jina comes into play
    // only when inSubreport points to it. Each text begins with its own letter, which is how the
    // tests tell the lines apart.
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sestava version=\"1\" name=\"Podsestavy\">\n"
                "<data><connection name=\"Db\" database=\"data.sqlite\"/>"
                "<query name=\"Z\" connection=\"Db\"><sql>SELECT id, jmeno FROM zakaznici ORDER BY id</sql></query>"
                "<query name=\"O\" connection=\"Db\"><sql>SELECT id, castka FROM objednavky WHERE zakaznik = :zak "
                "ORDER BY id</sql><parameter name=\"zak\" expression=\"Z.id\"/></query></data>\n"
                "<page name=\"Strana\" paper=\"Custom\" paperWidth=\"100\" paperHeight=\"%4\" leftMargin=\"5\" "
                "topMargin=\"5\" rightMargin=\"5\" bottomMargin=\"5\">\n"
                "<band name=\"Zakaznik\" type=\"MasterData\" height=\"12\" dataSet=\"Z\" canGrow=\"true\">"
                "<text name=\"Jmeno\" width=\"90\" height=\"5\"><content>Z:[Z.jmeno]</content></text>"
                "<subreport name=\"Seznam\" left=\"10\" top=\"5\" width=\"80\" height=\"4\" page=\"%1\"/>"
                "<text name=\"Konec\" top=\"9\" width=\"90\" height=\"3\"><content>K:[Z.id]</content></text>"
                "</band></page>\n"
                "<page name=\"Objednavky\" subreport=\"%2\">"
                "<band name=\"Nadpis\" type=\"ReportTitle\" height=\"4\">"
                "<text name=\"Titul\" width=\"60\" height=\"4\"><content>T:[Z.id]</content></text>%3</band>"
                "<band name=\"Obj\" type=\"MasterData\" height=\"4\" dataSet=\"O\">"
                "<text name=\"Radek\" width=\"60\" height=\"4\"><content>O:[O.id]:[O.castka]</content></text>"
                "<band name=\"ObjHlavicka\" type=\"DataHeader\" height=\"4\" reprintOnNewPage=\"true\">"
                "<text name=\"Hlavicka\" width=\"60\" height=\"4\"><content>H:[Z.id]</content></text></band>"
                "<band name=\"ObjPata\" type=\"DataFooter\" height=\"4\">"
                "<text name=\"Suma\" width=\"60\" height=\"4\"><content>S:[SUM(O.castka)]|[COUNT()]</content></text>"
                "</band></band></page>\n"
                "<page name=\"Jina\" subreport=\"true\"><band name=\"JinaData\" type=\"MasterData\" height=\"4\">"
                "<subreport name=\"Zpet\" width=\"60\" height=\"4\" page=\"Objednavky\"/></band></page>\n"
                "</sestava>\n")
                .arg(page, marked, inSubreport)
                .arg(pageHeight))
        .toUtf8();
}

// A printed text with the page it stands on, counted from 0, and its box on that page.
struct Line {
    int page = 0;
    QRectF box;
    QString text;
};

// Collects the texts page by page in the order the items are stored, and the tests read that order
// as the order of printing. Items of other kinds are passed over.
std::vector<Line> linesOf(const page::PreparedReport& prepared)
{
    std::vector<Line> lines;
    for (int i = 0; i < prepared.pages().count(); ++i) {
        const auto page = prepared.pages().page(i);
        // The local variable is called page too, but a name before :: is looked up among
        // namespaces and types only, so page:: still means the namespace.
        for (const page::Item& item : page->items) {
            if (const auto* t = std::get_if<page::TextItem>(&item)) {
                QString text;
                for (const page::TextRun& run : t->runs)
                    text += run.text;
                lines.push_back({i, t->box, text});
            }
        }
    }
    return lines;
}

} // namespace

// Qt Test calls initTestCase before the other slots, and they depend on it: it writes the database
// that both the fills and the expected lines read.
class TstSubreportFill : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The template gives the database as a bare file name, so the fill works with the directory
    // that holds it.
    test::FilledCase fill(const QByteArray& text) { return test::fillText(text, m_dir.path()); }

    // What the pages should show, from SQL: each customer, its subreport's
    // title, its orders and their total (when it has any), and the line below.
    QStringList expectedLines()
    {
        QStringList lines;
        {
            // The connection and its queries live in this inner block so that they are gone before
            // removeDatabase() below. Qt warns about a connection that is still in use when it is
            // removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(path(QStringLiteral("data.sqlite")));
            // An empty list cannot equal the printed lines, so a database that does not open makes
            // the comparison fail rather than pass.
            if (!db.open())
                return lines;
            QSqlQuery customers(db);
            customers.exec(QStringLiteral("SELECT id, jmeno FROM zakaznici ORDER BY id"));
            while (customers.next()) {
                const QString id = customers.value(0).toString();
                lines << QStringLiteral("Z:") + customers.value(1).toString() << QStringLiteral("T:") + id;
                QSqlQuery orders(db);
                orders.prepare(QStringLiteral("SELECT id, castka FROM objednavky WHERE zakaznik = ? ORDER BY id"));
                orders.addBindValue(customers.value(0));
                orders.exec();
                // The header belongs to the first order, so a customer without orders gets none.
                // Customer 3 is such a case and expects just Z:Čermák, T:3 and K:3.
                bool first = true;
                while (orders.next()) {
                    if (first)
                        lines << QStringLiteral("H:") + id;
                    first = false;
                    lines << QStringLiteral("O:%1:%2").arg(orders.value(0).toString(), orders.value(1).toString());
                }
                QSqlQuery total(db);
                // An aggregate query gives one row even when no order matches, with a null sum and
                // a count of 0. The count therefore decides whether a footer is expected.
                total.prepare(QStringLiteral("SELECT SUM(castka), COUNT(*) FROM objednavky WHERE zakaznik = ?"));
                total.addBindValue(customers.value(0));
                total.exec();
                total.next();
                if (total.value(1).toInt() > 0)
                    lines << QStringLiteral("S:%1|%2").arg(total.value(0).toString(), total.value(1).toString());
                lines << QStringLiteral("K:") + id;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return lines;
    }

private slots:
    // Eight customers with 0 to 14 orders each, whole amounts (so that the
    // printed and SQL's sums read alike).
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString sql = QStringLiteral("CREATE TABLE zakaznici (id INTEGER PRIMARY KEY, jmeno TEXT);\n"
                                     "CREATE TABLE objednavky (id INTEGER PRIMARY KEY, zakaznik INTEGER, castka INTEGER);\n");
        // A fixed start value gives the same data on each run. The unsigned arithmetic wraps at 32
        // bits by definition, and the low 8 bits are dropped because they repeat quickly in this
        // kind of generator. The first call turns 99 into 1873839200; shifted that is 7319684, and
        // modulo 15 it gives 14.
        quint32 state = 99;
        auto next = [&state](quint32 range) {
            state = state * 1103515245u + 12345u;
            return (state >> 8) % range;
        };
        const char* names[] = {"Adámek", "Bártová", "Čermák", "Dvořáková", "Éder", "Fiala", "Gregor", "Horák"};
        for (int c = 1; c <= 8; ++c) {
            sql += QStringLiteral("INSERT INTO zakaznici VALUES (%1, '%2');\n").arg(c).arg(QString::fromUtf8(names[c - 1]));
            // Customer 3 is kept empty whatever the generator gives. Customer 1 gets 14 orders, so
            // its title, header, orders and footer make 17 lines of 4, or 68, which cannot fit
            // into the 50 of one page: a cut is certain.
            const int orders = c == 3 ? 0 : int(next(15));
            for (int o = 0; o < orders; ++o)
                sql += QStringLiteral("INSERT INTO objednavky (zakaznik, castka) VALUES (%1, %2);\n").arg(c).arg(next(1000));
        }
        QString error;
        QVERIFY2(test::makeSqlite(sql, path(QStringLiteral("data.sqlite")), &error), qPrintable(error));
    }

    void eachRowGetsItsDetailsAcrossPages()
    {
        const test::FilledCase f = fill(templateText());
        QVERIFY2(f.checked && f.filled, qPrintable(f.checkDiagnostics.toString() + f.diagnostics.toString()));
        // A fill can succeed and still leave messages, so the list must be empty as well.
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
        const std::vector<Line> lines = linesOf(*f.prepared);
        // A subreport cut between pages goes on under its header printed
        // again; without those, each line is there once.
        QStringList printed;
        int repeatedHeaders = 0;
        QString customer;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            // The title carries the customer's id, which is what a header printed again on the
            // next page must show.
            if (line.text.startsWith(QStringLiteral("T:")))
                customer = line.text.mid(2);
            // The break fell inside the list when the last line of the page before was an order or
            // a header. If it was the title, the header that follows is the first one and belongs
            // among the expected lines.
            const bool cutInside = i > 0 && lines[i - 1].page != line.page
                && (lines[i - 1].text.startsWith(u'O') || lines[i - 1].text.startsWith(u'H'));
            if (cutInside) {
                // Say customer 1's list is cut after an order: the next page must open with H:1.
                // That line is counted and left out of printed, since SQL knows nothing of it.
                QCOMPARE(line.text, QStringLiteral("H:") + customer);
                ++repeatedHeaders;
                continue;
            }
            printed << line.text;
        }
        // Without a repeated header the data would not have tested a cut at all, so the test
        // insists on one.
        QVERIFY(repeatedHeaders > 0);
        // In order, once each: the subreport page printed nowhere on its own.
        QCOMPARE(printed, expectedLines());
        int cutInsideSubreport = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            // Lines must lie between 5 and 55, the page less its margins, with 0.01 allowed for
            // rounding.
            QVERIFY2(line.box.top() >= margin - 0.01 && line.box.bottom() <= pageHeight - margin + 0.01,
                     qPrintable(QStringLiteral("%1 at %2 on page %3").arg(line.text).arg(line.box.top()).arg(line.page)));
            if (line.text.startsWith(u'O') || line.text.startsWith(u'S') || line.text.startsWith(u'H')) {
                // Inside the subreport object: its left and its width.
                QCOMPARE(line.box.left(), margin + 10.0);
                // Looks at three lines in a row: an order that ends a page, the header that opens
                // the next, and the current line under it. Starting at i > 1 keeps both steps back
                // inside the list.
                if (i > 1 && lines[i - 1].page != lines[i - 2].page && lines[i - 1].text.startsWith(u'H')
                    && lines[i - 2].text.startsWith(u'O')) {
                    ++cutInsideSubreport;
                    // The rest starts at the top of the next page, under the header.
                    QCOMPARE(lines[i - 1].box.top(), margin);
                    // The header is 4 high, so the line under it starts at 5 + 4 = 9.
                    QCOMPARE(line.box.top(), margin + 4.0);
                }
            }
        }
        QVERIFY(f.prepared->pages().count() >= 3);
        QVERIFY2(cutInsideSubreport > 0, "no subreport was cut between pages");
        // The line below the subreport follows it wherever it ended.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // With one order the subreport has four lines of 4 and ends at 5 + 16 = 21 in the
            // band, so Konec must move from its designed 9 to 21. When Konec opens a new page
            // there is no line above to measure from, and it is skipped.
            if (lines[i].text.startsWith(QStringLiteral("K:")) && lines[i - 1].page == lines[i].page)
                QCOMPARE(lines[i].box.top(), lines[i - 1].box.bottom());
        }
    }

    void templateAndPreparedReportReadBack()
    {
        QString fault;
        const QByteArray saved = test::savedForm(templateText(), &fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The mark on the page and the object that prints it must both survive saving; either one
        // alone would not give a working subreport.
        QVERIFY(saved.contains("<page name=\"Objednavky\" subreport=\"true\">"));
        QVERIFY(saved.contains("<subreport name=\"Seznam\""));

        const test::FilledCase f = fill(saved);
        QVERIFY2(f.filled, qPrintable(f.diagnostics.toString()));
        // Radek exists only on the subreport page, so finding it shows that the reloaded template
        // still prints its details.
        QVERIFY(page::dumpPreparedReport(*f.prepared).contains(QStringLiteral("text Radek")));
        fault = test::preparedRoundTripFault(*f.prepared, path(QStringLiteral("hotova.prep")));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void badSettingsAreNamed_data()
    {
        // Each row is a whole template with one setting spoiled, the object to be blamed, a piece
        // of the message, and whether the check already finds the fault or only the fill does.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<bool>("foundByCheck");
        QTest::newRow("unknown page") << templateText(QStringLiteral("Faktury")) << "Seznam"
                                      << "stránku „Faktury“, která v šabloně není" << true;
        // A null string is put in as nothing, so the attribute is there but empty.
        QTest::newRow("no page") << templateText(QString()) << "Seznam" << "nemá stránku" << true;
        QTest::newRow("page printed on its own")
            << templateText(QStringLiteral("Objednavky"), QStringLiteral("false")) << "Seznam"
            << "není stránkou podsestavy" << true;
        // The earlier arguments repeat the defaults because only the third one matters: it puts a
        // subreport on the very page that the subreport prints.
        QTest::newRow("its own page")
            << templateText(QStringLiteral("Objednavky"), QStringLiteral("true"),
                            QStringLiteral("<subreport name=\"Sama\" top=\"2\" page=\"Objednavky\"/>"))
            << "Sama" << "ve které sama je" << true;
        // The replacement makes the inner band walk the same data set as the customer's band
        // around the subreport. The blame falls on Seznam, the object that brings the two
        // together.
        QTest::newRow("data set of the band around it")
            << QByteArray(templateText()).replace("dataSet=\"O\"", "dataSet=\"Z\"") << "Seznam"
            << "pásmo „Obj“, které prochází datovou sadu „Z“ jako pásmo „Zakaznik“" << true;
        // Objednavky → Jina → Objednavky: found when it prints.
        QTest::newRow("pages printing each other")
            << templateText(QStringLiteral("Objednavky"), QStringLiteral("true"),
                            QStringLiteral("<subreport name=\"Tam\" top=\"2\" page=\"Jina\"/>"))
            << "Zpet" << "ve které už sama je" << false;
    }
    void badSettingsAreNamed()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, object);
        QFETCH(QString, fragment);
        QFETCH(bool, foundByCheck);
        const test::FilledCase f = fill(text);
        // A fault that shows only while printing must let the check pass, and then the fill alone
        // has to stop.
        QCOMPARE(f.checked, !foundByCheck);
        QVERIFY(!f.filled);
        const auto named = [&](const Diagnostics& d) {
            return std::any_of(d.items().begin(), d.items().end(), [&](const Diagnostic& item) {
                return item.object == object && item.message.contains(fragment)
                    && item.message.startsWith(QStringLiteral("Podsestava „%1“").arg(object));
            });
        };
        // The check's own list is examined only for faults it can find, while the fill must name
        // the object in both cases.
        if (foundByCheck)
            QVERIFY2(named(f.checkDiagnostics), qPrintable(f.checkDiagnostics.toString()));
        QVERIFY2(named(f.diagnostics), qPrintable(f.diagnostics.toString()));
    }
};

QTEST_MAIN(TstSubreportFill)
#include "tst_subreport_fill.moc"
