// Rich text filled in a real run: the dump shows its runs with their
// styles, the list markers, the table's cells and a text cut across pages;
// broken tags are named with the object; the template and the prepared
// report read back as written.

#include "golden_case.h"

#include "page/page_dump.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using namespace Qt::StringLiterals;

namespace {

QByteArray templateText(const QString& html, double pageHeight = 200.0)
{
    // The band starts 10 high and may grow, so the text decides how much room it takes. The two
    // values go in one after the other: html replaces %1, then the height replaces the lowest
    // marker left. Html holding a marker such as %1 itself would catch the height, and "]]>" in it
    // would end the CDATA section early. The paper is 120 wide with margins of 10, which leaves
    // the 100 that the object is wide.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sestava version=\"1\" name=\"Dopis\">\n"
               "<variable name=\"poznamka\" expression=\"'&lt;b&gt;pozor&lt;/b&gt; &amp; dost'\"/>\n"
               "<page name=\"Strana\" paper=\"Custom\" paperWidth=\"120\" paperHeight=\"%2\" leftMargin=\"10\" "
               "topMargin=\"10\" rightMargin=\"10\" bottomMargin=\"10\">\n"
               "<band name=\"Titul\" type=\"ReportSummary\" height=\"10\" canGrow=\"true\">"
               "<richtext name=\"Dopis\" width=\"100\" height=\"10\"><html><![CDATA[%1]]></html></richtext>"
               "</band></page>\n</sestava>\n")
        .arg(html)
        .arg(pageHeight)
        .toUtf8();
}

// Each word the tests look up stands in one place only, because find() stops at the first match.
// The insert in brackets refers to the variable that templateText() declares.
const QString sample = QStringLiteral(
    "<p align=\"center\"><font size=\"14\" color=\"#aa0000\">Nadpis</font></p>\n"
    "<p>Obyčejně <b>tučně</b> <i>kurzívou</i> <u>podtrženě</u> <s>přeškrtnutě</s> [poznamka]</p>\n"
    "<ul><li>jablka</li><li>hrušky<ol><li>první</li><li>druhá</li></ol></li></ul>\n"
    "<table><tr><th>Zboží</th><th>Cena</th></tr><tr><td>Mýdlo</td><td>25 Kč</td></tr></table>");

// One run line taken apart. The text keeps the escapes of the dump as they stand, and the style is
// the raw rest of the line, so the tests look for words in it rather than compare it whole.
struct Run {
    double x = 0.0;
    double baseline = 0.0;
    QString text;
    QString style;
};

// The run lines of a dump, in order.
std::vector<Run> runsOf(const QString& dump)
{
    // The multiline option lets ^ and $ match at each line of the dump. The quoted part accepts a
    // backslash followed by another character, so an escaped quote inside the text does not end
    // it. The last group takes what is left of the line after the closing quote.
    static const QRegularExpression line(QStringLiteral("^    run (-?[\\d.]+),(-?[\\d.]+) \"((?:[^\"\\\\]|\\\\.)*)\"(.*)$"),
                                         QRegularExpression::MultilineOption);
    std::vector<Run> runs;
    for (auto it = line.globalMatch(dump); it.hasNext();) {
        const auto m = it.next();
        runs.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3), m.captured(4)});
    }
    return runs;
}

// Gives the first run whose text contains the words, or null. The pointer goes into the vector
// passed in, so that vector must outlive it and stay unchanged. Words looked up this way should
// occur once in the sample, since a later match is never seen.
const Run* find(const std::vector<Run>& runs, const QString& text)
{
    for (const Run& r : runs)
        if (r.text.contains(text))
            return &r;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as separate tests, and a slot ending in _data supplies the rows
// for the one it is named after. The temporary directory is shared by them and goes away with the
// object.
class TstRichTextFill : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    test::FilledCase fill(const QByteArray& text) { return test::fillText(text, m_dir.path()); }

private slots:
    void dumpShowsRunsStylesListsAndTable()
    {
        const test::FilledCase f = fill(templateText(sample));
        QVERIFY2(f.checked && f.filled, qPrintable(f.checkDiagnostics.toString() + f.diagnostics.toString()));
        const QString dump = page::dumpPreparedReport(*f.prepared);
        const std::vector<Run> runs = runsOf(dump);

        const Run* title = find(runs, QStringLiteral("Nadpis"));
        // The space before 14 keeps a size such as 114 from passing.
        QVERIFY2(title && title->style.contains(QStringLiteral(" 14 #aa0000")), qPrintable(dump));
        // A left-aligned title would start near the left edge of the 100 wide object, so an x
        // above 30 can only come from the alignment.
        QVERIFY2(title->x > 30.0, qPrintable(dump)); // centred
        const std::pair<const char*, const char*> styles[] = {
            {"tučně", "bold"}, {"kurzívou", "italic"}, {"podtrženě", "underline"}, {"přeškrtnutě", "strike"}};
        for (const auto& [word, style] : styles) {
            const Run* r = find(runs, QString::fromUtf8(word));
            QVERIFY2(r && r->style.contains(QLatin1StringView(style)), qPrintable(QString::fromUtf8(word) + u"\n"_s + dump));
        }
        // An insert prints its value's characters, tags and all.
        const Run* insert = find(runs, QStringLiteral("<b>pozor</b>"));
        // The tags must come out as characters and must not switch the style, so the run may not
        // be bold. The second half of the value is looked up on its own, and the test holds
        // whether or not both halves land in one run.
        QVERIFY2(insert && !insert->style.contains(QStringLiteral("bold")) && find(runs, QStringLiteral("& dost")),
                 qPrintable(dump));

        // Markers stand left of their item's text, on its baseline; a
        // nested list is indented further.
        const std::pair<QString, QString> items[] = {
            {QStringLiteral("•"), QStringLiteral("jablka")}, {QStringLiteral("1."), QStringLiteral("první")},
            {QStringLiteral("2."), QStringLiteral("druhá")}};
        // The marker is compared whole and tied to its item by the baseline, not looked up with
        // find(): the bullet stands before both jablka and hrušky, and only the one within 0.05 of
        // the item's baseline counts.
        for (const auto& [marker, text] : items) {
            const Run* m = nullptr;
            const Run* t = find(runs, text);
            for (const Run& r : runs)
                if (r.text == marker && t && std::abs(r.baseline - t->baseline) < 0.05)
                    m = &r;
            QVERIFY2(t && m && m->x < t->x, qPrintable(marker + u' ' + text + u'\n' + dump));
        }
        QVERIFY(find(runs, QStringLiteral("první"))->x > find(runs, QStringLiteral("jablka"))->x + 3.0);

        // The table: four framed cells in two rows; the header cells bold.
        static const QRegularExpression cell(QStringLiteral("frame Dopis \\[(-?[\\d.]+),(-?[\\d.]+) ([\\d.]+)x([\\d.]+)\\]"));
        // The frames are kept in the order of the dump, read as left, top, width and height. The
        // checks below take that order as row by row: 0 and 1 are the header, 2 and 3 the row
        // under it.
        std::vector<QRectF> cells;
        for (auto it = cell.globalMatch(dump); it.hasNext();) {
            const auto m = it.next();
            cells.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                               m.captured(4).toDouble());
        }
        // The count comes first because the lines below index the cells directly.
        QCOMPARE(cells.size(), std::size_t(4));
        // The padding takes 1 of the 100 in all, so each of the two columns gets 99 / 2 = 49.5.
        QCOMPARE(cells[0].width(), 49.5); // the object less its padding, halved
        QCOMPARE(cells[1].left(), cells[0].right());
        QVERIFY(std::abs(cells[2].top() - cells[0].bottom()) < 0.11);
        QVERIFY2(find(runs, QStringLiteral("Zboží"))->style.contains(QStringLiteral("bold")), qPrintable(dump));
        QVERIFY2(!find(runs, QStringLiteral("Mýdlo"))->style.contains(QStringLiteral("bold")), qPrintable(dump));
        // Baselines grow down the page, so the larger one belongs to the lower row.
        QVERIFY(find(runs, QStringLiteral("Mýdlo"))->baseline > find(runs, QStringLiteral("Zboží"))->baseline);
    }

    void longTextSplitsAcrossPages()
    {
        // The bold word splits each paragraph into several runs, so a page break has to keep its
        // place among the runs as well as among the lines. The number in the text lets the test
        // follow the order afterwards.
        QString html;
        for (int i = 1; i <= 30; ++i)
            html += QStringLiteral("<p>Odstavec číslo %1 s <b>tučným</b> slovem.</p>").arg(i);
        html += QStringLiteral("<table><tr><td>Konec</td><td>tabulky</td></tr></table>");
        const test::FilledCase f = fill(templateText(html, 80.0));
        QVERIFY2(f.filled, qPrintable(f.diagnostics.toString()));
        const int pages = f.prepared->pages().count();
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        // Every paragraph once, in order, and each page's text from below its top margin.
        QString all;
        for (int p = 0; p < pages; ++p) {
            // Pages are fetched from 0 but the dump takes the number as people count it, hence p +
            // 1.
            const QString dump = page::dumpPage(*f.prepared->pages().page(p), p + 1, pages, f.prepared.get());
            const std::vector<Run> runs = runsOf(dump);
            QVERIFY2(!runs.empty(), qPrintable(dump));
            for (const Run& r : runs) {
                // 60 is the page height of 80 less the two margins of 10.
                QVERIFY2(r.baseline > 0.0 && r.baseline < 60.0, qPrintable(dump));
                // The space keeps the end of one run apart from the start of the next, so digits
                // from two runs cannot join into one number.
                all += r.text + u' ';
            }
        }
        // Starting from 0, each number found must be one more than the last. If paragraph 7 were
        // lost, 8 would meet an expected 7; if it were printed twice, the second 7 would meet an
        // expected 8.
        int previous = 0;
        for (auto it = QRegularExpression(QStringLiteral("číslo (\\d+)")).globalMatch(all); it.hasNext();) {
            const int n = it.next().captured(1).toInt();
            QCOMPARE(n, previous + 1);
            previous = n;
        }
        // Paragraphs missing at the end leave no wrong number behind, so only this total shows
        // them. It also fails when nothing matched at all.
        QCOMPARE(previous, 30);
        QVERIFY2(all.contains(QStringLiteral("Konec")), qPrintable(all));
    }

    // Each row pairs one fault in the html with a piece of the message it must bring. The piece
    // names the tag or value at fault, so a message about some other tag does not pass.
    void brokenTagsAreNamed_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("unknown tag") << "<p>Text <blink>bliká</blink></p>" << "neznámá nebo chybná značka <blink>";
        QTest::newRow("left open") << "<p>Text <b>tučně</p>" << "značka <b> není uzavřena";
        QTest::newRow("open at the end") << "<ul><li>jedna</li>" << "značka <ul> není uzavřena";
        QTest::newRow("item outside a list") << "<li>jedna</li>" << "<li> smí stát jen v <ul> nebo <ol>";
        QTest::newRow("stray closing tag") << "Text</p>" << "</p> nemá otevírací";
        QTest::newRow("crossed tags") << "<ul><li>jedna</ul></li>" << "</ul> uzavírá dřív než </li>";
        QTest::newRow("text in a row") << "<table><tr>volně<td>x</td></tr></table>" << "jen v <td> nebo <th>";
        QTest::newRow("bad alignment") << "<p align=\"doprava\">x</p>" << "neznámé zarovnání „doprava“";
        QTest::newRow("lone angle bracket") << "<p>a < b</p>" << "&lt;";
    }
    void brokenTagsAreNamed()
    {
        QFETCH(QString, html);
        QFETCH(QString, fragment);
        const test::FilledCase f = fill(templateText(html));
        // The html sits in a CDATA section, so its broken tags do not harm the template's XML:
        // loading succeeds, and the check is what turns it down.
        QVERIFY(f.loaded && !f.checked && !f.filled);
        // The check and the fill each keep their own diagnostics, and both must report the fault.
        // One single item has to carry the object, the fragment and the opening words together.
        for (const Diagnostics* d : {&f.checkDiagnostics, &f.diagnostics}) {
            const auto found = std::find_if(d->items().begin(), d->items().end(), [&](const Diagnostic& item) {
                return item.object == QStringLiteral("Dopis") && item.message.contains(fragment)
                    && item.message.startsWith(QStringLiteral("Formátovaný text „Dopis“"));
            });
            QVERIFY2(found != d->items().end(), qPrintable(d->toString()));
        }
    }

    void templateAndPreparedReportReadBack()
    {
        QString fault;
        // A height of 60 leaves 40 between the margins, which makes the sample run over to a
        // second page. The fill below uses the saved text, not the original, so whatever saving
        // lost would be missing from the pages too.
        const QByteArray saved = test::savedForm(templateText(sample, 60.0), &fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY2(saved.contains("<richtext name=\"Dopis\""), saved.constData());
        const test::FilledCase f = fill(saved);
        QVERIFY2(f.filled, qPrintable(f.diagnostics.toString()));
        QVERIFY(f.prepared->pages().count() >= 2);
        fault = test::preparedRoundTripFault(*f.prepared, m_dir.filePath(QStringLiteral("hotova.prep")));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(TstRichTextFill)
#include "tst_richtext_fill.moc"
