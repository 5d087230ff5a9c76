// Fill behaviour that a golden dump does not show well: sums checked
// against the data over many pages, faults that stop a fill, cancelling,
// pages streaming out while the fill runs, the template left as it was,
// the counting pass, variables and page numbers across template pages,
// reports filled one after another on worker threads.

#include "golden_case.h"

#include "fill/report_filler.h"
#include "io/report_loader.h"
#include "model/report.h"
#include "model/report_page.h"
#include "objects/text_object.h"
#include "page/page_dump.h"
#include "page/prepared_report_file.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <thread>

using namespace sestava;

namespace {

QByteArray templateText(const QString& body, const QString& data = {}, const QString& extra = {})
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sestava version=\"1\" name=\"Test\"%1>\n")
                .arg(extra)
            + (data.isEmpty() ? QString() : QStringLiteral("<data>%1</data>\n").arg(data))
            + QStringLiteral("<page name=\"Strana\" paper=\"Custom\" paperWidth=\"100\" paperHeight=\"80\" "
                             "leftMargin=\"5\" topMargin=\"5\" rightMargin=\"5\" bottomMargin=\"5\">\n%1</page>\n"
                             "</sestava>\n")
                  .arg(body))
        .toUtf8();
}

const QString dataOfP = QStringLiteral(
    "<connection name=\"Db\" database=\"data.sqlite\"/>"
    "<query name=\"P\" connection=\"Db\"><sql>SELECT id, mesto, castka FROM platby ORDER BY mesto, id</sql></query>");

const QString rowBand = QStringLiteral(
    "<band name=\"Radek\" type=\"MasterData\" height=\"5\" dataSet=\"P\">"
    "<text name=\"Id\" width=\"90\" height=\"5\"><content>[P.id]</content></text></band>");

struct Filled {
    bool compiled = false;
    bool ok = false;
    Diagnostics diagnostics;
    std::unique_ptr<page::PreparedReport> out = std::make_unique<page::PreparedReport>();
    QString dump() const { return page::dumpPreparedReport(*out); }
};

} // namespace

class TstFillBehaviour : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    void makeData(int rows)
    {
        // A fixed pseudo-random sequence: amounts with cents in a few cities.
        QString sql = QStringLiteral("CREATE TABLE platby (id INTEGER PRIMARY KEY, mesto TEXT, castka REAL);\n");
        static const char* cities[] = {"Brno", "Cheb", "Děčín", "Kolín", "Most", "Písek", "Zlín"};
        quint32 state = 12345;
        for (int i = 1; i <= rows; ++i) {
            state = state * 1103515245u + 12345u;
            const int city = int((state >> 16) % 7);
            state = state * 1103515245u + 12345u;
            const int cents = int((state >> 8) % 5000000);
            sql += QStringLiteral("INSERT INTO platby VALUES (%1, '%2', %3.%4);\n")
                       .arg(i)
                       .arg(QString::fromUtf8(cities[city]))
                       .arg(cents / 100)
                       .arg(cents % 100, 2, 10, QChar(u'0'));
        }
        QFile::remove(m_dir.filePath(QStringLiteral("data.sqlite")));
        QString error;
        QVERIFY2(test::makeSqlite(sql, m_dir.filePath(QStringLiteral("data.sqlite")), &error), qPrintable(error));
    }

    Filled run(const QByteArray& xml, FillOptions options = {}, Report* keep = nullptr)
    {
        Filled f;
        Report own;
        Report& report = keep ? *keep : own;
        if (!io::loadReportFromData(report, xml, QStringLiteral("test.sestava"), f.diagnostics)) {
            qWarning("%s", qPrintable(f.diagnostics.toString()));
            return f;
        }
        options.templateFolder = m_dir.path();
        Diagnostics compileDiagnostics;
        f.compiled = compileReport(report, options, compileDiagnostics);
        f.ok = fillReport(report, options, *f.out, f.diagnostics);
        return f;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void groupSumsMatchTheData()
    {
        makeData(700);
        const QString body = QStringLiteral(
            "<band name=\"Skupina\" type=\"GroupHeader\" height=\"5\" condition=\"P.mesto\">"
            "<text name=\"Mesto\" width=\"90\" height=\"5\"><content>[P.mesto]</content></text>"
            "<band name=\"Radek\" type=\"MasterData\" height=\"4\" dataSet=\"P\">"
            "<text name=\"Castka\" width=\"90\" height=\"4\" format=\"Number\" formatString=\"0.00\"><content>[P.castka]</content></text>"
            "</band>"
            "<band name=\"Soucet\" type=\"GroupFooter\" height=\"5\">"
            "<text name=\"Pocet\" width=\"40\" height=\"5\"><content>[P.mesto]#[COUNT()]</content></text>"
            "<text name=\"Suma\" left=\"40\" width=\"50\" height=\"5\" format=\"Number\" formatString=\"0.00\">"
            "<content>[P.mesto]=[SUM(P.castka)]</content></text></band>"
            "</band>"
            "<band name=\"Souhrn\" type=\"ReportSummary\" height=\"5\">"
            "<text name=\"PocetCelkem\" width=\"40\" height=\"5\"><content>celkem#[COUNT()]</content></text>"
            "<text name=\"Celkem\" left=\"40\" width=\"50\" height=\"5\" format=\"Number\" formatString=\"0.00\">"
            "<content>celkem=[SUM(P.castka)]</content></text></band>");
        const Filled f = run(templateText(body, dataOfP));
        QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));
        QVERIFY(f.out->pages().count() > 40);

        // Footers print "city#count" and "city=sum"; rows print only amounts.
        QMap<QString, QString> printed;
        static const QRegularExpression count(QStringLiteral("^  text Pocet\\w* .* \"(.+)#(.+)\"$"),
                                              QRegularExpression::MultilineOption);
        static const QRegularExpression sum(QStringLiteral("^  text (?:Suma|Celkem) .* \"(.+)=(.+)\"$"),
                                            QRegularExpression::MultilineOption);
        const QString dump = f.dump();
        for (auto it = count.globalMatch(dump); it.hasNext();) {
            const auto m = it.next();
            printed[m.captured(1)] = m.captured(2) + u'/' + printed[m.captured(1)];
        }
        for (auto it = sum.globalMatch(dump); it.hasNext();) {
            const auto m = it.next();
            printed[m.captured(1)] += m.captured(2);
        }
        QMap<QString, QString> expected;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(m_dir.filePath(QStringLiteral("data.sqlite")));
            QVERIFY(db.open());
            QSqlQuery q(QStringLiteral("SELECT mesto, COUNT(*), printf('%.2f', SUM(castka)) FROM platby GROUP BY mesto "
                                       "UNION ALL SELECT 'celkem', COUNT(*), printf('%.2f', SUM(castka)) FROM platby"),
                        db);
            while (q.next())
                expected.insert(q.value(0).toString(),
                                q.value(1).toString() + u'/' + q.value(2).toString().replace(u'.', u','));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        QCOMPARE(printed, expected);
    }

    void faultsStopTheFill_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("compiles");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("bad expression")
            << templateText(QStringLiteral("<band name=\"B\" type=\"MasterData\" height=\"5\" rowCount=\"2\">"
                                           "<text name=\"Spatny\"><content>[1 +* 2]</content></text></band>"))
            << false << int(FaultKind::Template) << QStringLiteral("Spatny") << QStringLiteral("1 +* 2");
        QTest::newRow("unknown data set")
            << templateText(QStringLiteral("<band name=\"Seznam\" type=\"MasterData\" height=\"5\" dataSet=\"Nic\"/>"))
            << false << int(FaultKind::Template) << QStringLiteral("Seznam") << QStringLiteral("Nic");
        QTest::newRow("group without condition")
            << templateText(QStringLiteral("<band name=\"Skupina\" type=\"GroupHeader\" height=\"5\">") + rowBand
                                + QStringLiteral("</band>"),
                            dataOfP)
            << false << int(FaultKind::Template) << QStringLiteral("Skupina") << QStringLiteral("podmínku");
        QTest::newRow("missing database")
            << templateText(rowBand, QString(dataOfP).replace(QStringLiteral("data.sqlite"), QStringLiteral("chybi.sqlite")))
            << true << int(FaultKind::Data) << QString() << QStringLiteral("chybi.sqlite");
        QTest::newRow("unknown field")
            << templateText(QString(rowBand).replace(QStringLiteral("[P.id]"), QStringLiteral("[P.neni]")), dataOfP)
            << false << int(FaultKind::Template) << QStringLiteral("Id") << QStringLiteral("P.neni");
        QTest::newRow("handler throws")
            << templateText(QString(rowBand).replace(QStringLiteral("dataSet=\"P\""),
                                                     QStringLiteral("dataSet=\"P\" onBeforePrint=\"spadni\"")),
                            dataOfP)
                   .replace("<data>", "<script>function spadni() { throw new Error(\"au\"); }</script><data>")
            << true << int(FaultKind::Template) << QStringLiteral("Radek") << QStringLiteral("spadni");
    }
    void faultsStopTheFill()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, compiles);
        QFETCH(int, kind);
        QFETCH(QString, object);
        QFETCH(QString, mentions);
        makeData(20);
        const Filled f = run(xml);
        QCOMPARE(f.compiled, compiles);
        QVERIFY(!f.ok);
        QVERIFY(f.out->pages().finished());
        bool found = false;
        for (const Diagnostic& d : f.diagnostics.items()) {
            if (d.severity == Severity::Error && int(d.kind) == kind && d.message.contains(mentions)
                && (object.isEmpty() || d.object == object || d.object.startsWith(object + u'.')))
                found = true;
        }
        QVERIFY2(found, qPrintable(f.diagnostics.toString()));
    }

    void cancelStopsBetweenBands()
    {
        makeData(300);
        std::atomic<bool> cancel{false};
        FillOptions options;
        options.cancel = &cancel;
        options.progress = [&](int pages) {
            if (pages == 2)
                cancel = true;
        };
        const Filled f = run(templateText(rowBand, dataOfP), options);
        QVERIFY(!f.ok);
        QVERIFY2(!f.diagnostics.hasErrors(), qPrintable(f.diagnostics.toString()));
        QVERIFY(f.out->pages().finished());
        QVERIFY(f.out->pages().count() >= 2 && f.out->pages().count() <= 3);
    }

    void pagesStreamWhileTheFillRuns()
    {
        makeData(100);
        page::PreparedReport* out = nullptr;
        std::vector<int> seen;
        bool readable = true;
        FillOptions options;
        Report report;
        Diagnostics d;
        QVERIFY(io::loadReportFromData(report, templateText(rowBand, dataOfP), QStringLiteral("t"), d));
        options.templateFolder = m_dir.path();
        page::PreparedReport prepared;
        out = &prepared;
        options.progress = [&](int pages) {
            seen.push_back(pages);
            readable = readable && out->pages().count() == pages && out->pages().page(pages - 1) != nullptr
                && !out->pages().finished();
        };
        QVERIFY2(fillReport(report, options, prepared, d), qPrintable(d.toString()));
        QVERIFY(readable);
        QCOMPARE(int(seen.size()), prepared.pages().count());
        for (std::size_t i = 0; i < seen.size(); ++i)
            QCOMPARE(seen[i], int(i) + 1);
    }

    // Kept groups move to the next page all the time here, with rows that
    // print the page number and a page footer that counts them: every row
    // must show the page it is on, every footer the rows above it, and each
    // page must reach the viewer once, in order, however many passes ran.
    void movedGroupsShowTheirPage_data()
    {
        QTest::addColumn<QString>("footerText");
        QTest::newRow("page total deferred") << QStringLiteral("[Page]#[COUNT()]/[TotalPages]");
        QTest::newRow("page total known first") << QStringLiteral("[Page]#[COUNT()]#[TotalPages * 1]");
    }
    void movedGroupsShowTheirPage()
    {
        QFETCH(QString, footerText);
        makeData(200);
        const QString body = QStringLiteral(
            "<band name=\"Pata\" type=\"PageFooter\" height=\"5\">"
            "<text name=\"Pocet\" width=\"90\" height=\"5\"><content>%1</content></text></band>"
            "<band name=\"Skupina\" type=\"GroupHeader\" height=\"5\" keepTogether=\"true\" condition=\"Math.floor(P.id / 6)\">"
            "<band name=\"Radek\" type=\"MasterData\" height=\"4\" dataSet=\"P\">"
            "<text name=\"Id\" width=\"90\" height=\"4\"><content>[P.id]@[Page]</content></text></band>"
            "</band>").arg(footerText);
        std::vector<int> seen;
        FillOptions options;
        options.progress = [&](int pages) { seen.push_back(pages); };
        const Filled f = run(templateText(body, dataOfP), options);
        QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));
        const int pages = f.out->pages().count();
        QVERIFY(pages > 10);
        QCOMPARE(int(seen.size()), pages);
        for (std::size_t i = 0; i < seen.size(); ++i)
            QCOMPARE(seen[i], int(i) + 1);
        static const QRegularExpression row(QStringLiteral("^  text Id .* \"\\d+@(\\d+)\"$"));
        static const QRegularExpression footer(QStringLiteral("^  text Pocet .*\"(\\d+)#(\\d+)[#/](\\d+)\"$"));
        int rows = 0;
        int allRows = 0;
        for (int p = 0; p < pages; ++p) {
            const QStringList lines = page::dumpPage(*f.out->pages().page(p), p + 1, pages).split(u'\n');
            rows = 0;
            bool footerSeen = false;
            for (const QString& line : lines) {
                if (const auto m = row.match(line); m.hasMatch()) {
                    QCOMPARE(m.captured(1).toInt(), p + 1);
                    ++rows;
                } else if (const auto sums = footer.match(line); sums.hasMatch()) {
                    QCOMPARE(sums.captured(1).toInt(), p + 1);
                    QCOMPARE(sums.captured(2).toInt(), rows);
                    QCOMPARE(sums.captured(3).toInt(), pages);
                    footerSeen = true;
                }
            }
            QVERIFY2(footerSeen, qPrintable(lines.join(u'\n')));
            allRows += rows;
        }
        QCOMPARE(allRows, 200);
    }

    // Every item knows the kind of band that printed it (a child band's as
    // its band's), and a text made of one value keeps it, typed; both
    // survive the prepared-report file and the page store's file cache.
    void itemsKnowTheirBandAndValue()
    {
        makeData(3);
        const QString body = QStringLiteral(
            "<band name=\"Titul\" type=\"ReportTitle\" height=\"5\">"
            "<text name=\"Nadpis\" width=\"90\"><content>Přehled</content></text>"
            "<band name=\"Podtitul\" type=\"Child\" height=\"5\">"
            "<text name=\"Popis\" width=\"90\"><content>v Kč</content></text></band></band>"
            "<band name=\"Hlava\" type=\"PageHeader\" height=\"5\">"
            "<text name=\"Strana\" width=\"90\"><content>[Page]</content></text></band>"
            "<band name=\"Radek\" type=\"MasterData\" height=\"5\" dataSet=\"P\">"
            "<text name=\"Castka\" width=\"30\" format=\"Currency\"><content>[P.castka]</content></text>"
            "<text name=\"Datum\" left=\"30\" width=\"20\" format=\"Date\" formatString=\"dd.MM.yyyy\">"
            "<content>['2024-03-0' + P.id]</content></text>"
            "<text name=\"Mesto\" left=\"50\" width=\"20\"><content>[P.mesto]</content></text>"
            "<text name=\"Cislo\" left=\"70\" width=\"20\"><content>Č. [P.id]</content></text>"
            "<band name=\"Zahlavi\" type=\"DataHeader\" height=\"5\">"
            "<text name=\"Sloupec\" width=\"30\"><content>Částka</content></text></band>"
            "<band name=\"Zapati\" type=\"DataFooter\" height=\"5\">"
            "<text name=\"Soucet\" width=\"30\" format=\"Number\" formatString=\"#,##0.00\">"
            "<content>[SUM(P.castka)]</content></text></band>"
            "<band name=\"Pod\" type=\"Child\" height=\"5\">"
            "<text name=\"Id\" width=\"30\"><content>[P.id]</content></text></band></band>"
            "<band name=\"Souhrn\" type=\"ReportSummary\" height=\"5\">"
            "<text name=\"Konec\" width=\"90\"><content>konec</content></text></band>"
            "<band name=\"Pata\" type=\"PageFooter\" height=\"5\">"
            "<text name=\"Dole\" width=\"90\"><content>dole</content></text></band>");
        const Filled f = run(templateText(body, dataOfP));
        QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));

        using R = page::BandRole;
        const QMap<QString, R> roles{
            {QStringLiteral("Nadpis"), R::ReportTitle}, {QStringLiteral("Popis"), R::ReportTitle},
            {QStringLiteral("Strana"), R::PageHeader},  {QStringLiteral("Castka"), R::MasterData},
            {QStringLiteral("Datum"), R::MasterData},   {QStringLiteral("Mesto"), R::MasterData},
            {QStringLiteral("Cislo"), R::MasterData},   {QStringLiteral("Sloupec"), R::DataHeader},
            {QStringLiteral("Soucet"), R::DataFooter},  {QStringLiteral("Id"), R::MasterData},
            {QStringLiteral("Konec"), R::ReportSummary}, {QStringLiteral("Dole"), R::PageFooter}};
        const auto check = [&](const page::PreparedReport& report) {
            QMap<QString, QStringList> values; // object -> "kind value format" per row
            QSet<QString> seen;
            for (int p = 0; p < report.pages().count(); ++p) {
                for (const page::Item& item : report.pages().page(p)->items) {
                    const auto* text = std::get_if<page::TextItem>(&item);
                    QVERIFY(text);
                    QVERIFY2(roles.contains(text->object), qPrintable(text->object));
                    QCOMPARE(int(text->role), int(roles.value(text->object)));
                    seen.insert(text->object);
                    if (!text->value)
                        continue;
                    const page::CellValue& v = *text->value;
                    const QString typed = v.kind == page::CellValue::Kind::Date ? v.date.toString(Qt::ISODate)
                        : v.kind == page::CellValue::Kind::Text                 ? v.text
                                                                                : QString::number(v.number, 'f', 2);
                    values[text->object] << QStringLiteral("%1 %2 %3").arg(int(v.kind)).arg(typed, v.numberFormat);
                }
            }
            QCOMPARE(seen.size(), roles.size());
            QMap<QString, QStringList> expected;
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("values"));
            db.setDatabaseName(m_dir.filePath(QStringLiteral("data.sqlite")));
            QVERIFY(db.open());
            QSqlQuery q(QStringLiteral("SELECT id, mesto, castka FROM platby ORDER BY mesto, id"), db);
            double sum = 0.0;
            while (q.next()) {
                const int id = q.value(0).toInt();
                sum += q.value(2).toDouble();
                expected[QStringLiteral("Castka")]
                    << QStringLiteral("2 %1 #,##0.00 \"Kč\"").arg(q.value(2).toDouble(), 0, 'f', 2);
                expected[QStringLiteral("Datum")] << QStringLiteral("3 2024-03-0%1 dd.mm.yyyy").arg(id);
                expected[QStringLiteral("Mesto")] << QStringLiteral("7 %1 @").arg(q.value(1).toString());
                expected[QStringLiteral("Id")] << QStringLiteral("1 %1.00 General").arg(id);
            }
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("values"));
            expected[QStringLiteral("Strana")] = QStringList{QStringLiteral("1 1.00 General")};
            expected[QStringLiteral("Soucet")] = QStringList{QStringLiteral("1 %1 #,##0.00").arg(sum, 0, 'f', 2)};
            QCOMPARE(values, expected);
        };
        check(*f.out);
        if (QTest::currentTestFailed())
            return;

        const QString path = m_dir.filePath(QStringLiteral("hodnoty.pripravena"));
        QString error;
        QVERIFY2(page::savePreparedReport(*f.out, path, &error), qPrintable(error));
        const auto loaded = page::loadPreparedReport(path, &error, page::PageStore::Mode::FileCache);
        QVERIFY2(loaded, qPrintable(error));
        check(*loaded);
    }

    void countingPassComesFirstAndIsNotShown()
    {
        makeData(60);
        const QString body = rowBand + QStringLiteral(
            "<band name=\"Souhrn\" type=\"ReportSummary\" height=\"5\" canGrow=\"true\">"
            "<text name=\"Konec\" width=\"20\" height=\"5\" canGrow=\"true\"><content>Celkem [TotalPages] stran</content></text></band>");
        std::vector<int> seen;
        FillOptions options;
        options.progress = [&](int pages) { seen.push_back(pages); };
        const Filled f = run(templateText(body, dataOfP), options);
        QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));
        const int pages = f.out->pages().count();
        QCOMPARE(int(seen.size()), pages);
        QVERIFY2(f.dump().contains(QStringLiteral("Celkem %1\\nstran").arg(pages))
                     || f.dump().contains(QStringLiteral("Celkem %1 stran").arg(pages)),
                 qPrintable(f.dump().right(400)));
        QVERIFY(f.diagnostics.isEmpty());
    }

    void templateIsLeftAsItWas()
    {
        makeData(5);
        const QByteArray xml = templateText(
            QString(rowBand).replace(QStringLiteral("dataSet=\"P\""),
                                     QStringLiteral("dataSet=\"P\" onBeforePrint=\"zmen\"")),
            dataOfP, QStringLiteral(" onEnd=\"zmen\""))
                                   .replace("<data>", "<script>function zmen() { Id.text = 'jiný'; Id.width = 10; }</script><data>");
        Report report;
        const Filled f = run(xml, {}, &report);
        QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));
        QVERIFY(f.dump().contains(QStringLiteral("\"jiný\"")));
        auto* id = report.findChild<TextObject*>(QStringLiteral("Id"));
        QVERIFY(id);
        QCOMPARE(id->text, QStringLiteral("[P.id]"));
        QCOMPARE(id->width, 90.0);
    }

    void variablesFromOutsideWin()
    {
        const QByteArray xml = templateText(
            QStringLiteral("<band name=\"B\" type=\"ReportTitle\" height=\"5\">"
                           "<text name=\"T\" width=\"90\"><content>[nazev]/[pocet * 2]</content></text></band>"))
                                   .replace("<page ", "<variable name=\"nazev\" expression=\"'výchozí'\"/>"
                                                      "<variable name=\"pocet\" expression=\"21\"/><page ");
        const Filled plain = run(xml);
        QVERIFY2(plain.ok, qPrintable(plain.diagnostics.toString()));
        QVERIFY2(plain.dump().contains(QStringLiteral("\"výchozí/42\"")), qPrintable(plain.dump()));
        FillOptions options;
        options.variables[QStringLiteral("nazev")] = QStringLiteral("zadaný");
        const Filled given = run(xml, options);
        QVERIFY2(given.dump().contains(QStringLiteral("\"zadaný/42\"")), qPrintable(given.dump()));
    }

    void pageNumbersRunOverTemplatePages()
    {
        const QString footer = QStringLiteral(
            "<band name=\"Pata%1\" type=\"PageFooter\" height=\"5\">"
            "<text name=\"Cislo%1\" width=\"90\"><content>[Page]/[TotalPages]</content></text></band>");
        QByteArray xml = templateText(QStringLiteral("<band name=\"A\" type=\"MasterData\" height=\"30\" rowCount=\"3\"/>")
                                      + footer.arg(1));
        xml.replace("</sestava>", "<page name=\"Druha\"><band name=\"C\" type=\"ReportTitle\" height=\"5\"/>"
                                  + footer.arg(2).toUtf8() + "</page></sestava>");
        const Filled f = run(xml);
        QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));
        QCOMPARE(f.out->pages().count(), 3);
        const QString dump = f.dump();
        QVERIFY(dump.contains(QStringLiteral("deferred \"1/3\"")));
        QVERIFY(dump.contains(QStringLiteral("deferred \"2/3\"")));
        QVERIFY(dump.contains(QStringLiteral("deferred \"3/3\"")));
        QCOMPARE(f.out->pages().page(2)->size, QSizeF(210.0, 297.0));
    }

    // Each report is prepared on a thread of its own that ends with the
    // fill; fonts the first fill loaded must still serve the next one,
    // glyphs it never asked for included. The family is used by no other
    // case here, so the first thread is the one that loads it.
    void fillsOnSuccessiveThreads()
    {
        const auto body = [](const char* content) {
            return QStringLiteral("<band name=\"B\" type=\"MasterData\" height=\"10\" rowCount=\"1\">"
                                  "<text name=\"T\" width=\"90\" height=\"10\" font=\"DejaVu Serif, 10, bold\">"
                                  "<content>%1</content></text></band>")
                .arg(QString::fromUtf8(content));
        };
        const char* contents[] = {"Faktura 12", "Zákazníci – Praha „sever“ … 5 €"};
        for (const char* content : contents) {
            Filled f;
            std::thread worker([&] { f = run(templateText(body(content))); });
            worker.join();
            QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));
            QVERIFY2(f.dump().contains(QString::fromUtf8(content)), qPrintable(f.dump()));
        }
    }
};

QTEST_MAIN(TstFillBehaviour)
#include "tst_fill_behaviour.moc"
