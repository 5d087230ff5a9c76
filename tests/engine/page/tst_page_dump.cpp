// The text dump that golden tests diff: its exact format on a sample report,
// with the styles of the runs of a text whose runs differ in style.

#include "page/page_dump.h"

#include <QTest>

using namespace sestava::page;

// Compares the dump of a whole two-page report as one string, so a change in any line of the
// format fails the test.
class TestPageDump : public QObject {
    Q_OBJECT
private slots:
    void sampleReport()
    {
        PreparedReport report;
        // Font numbers follow the order of first use, and the runs below name fonts by number.
        // Swapping these two calls would turn the bold run plain.
        QCOMPARE(report.fontId(FontKey{QStringLiteral("Liberation Sans"), 10.0, false, false}), FontId(0));
        QCOMPARE(report.fontId(FontKey{QStringLiteral("Liberation Sans"), 10.0, true, false}), FontId(1));
        PreparedPage first;
        first.size = QSizeF(210, 297);
        FrameItem frame;
        frame.box = QRectF(10, 10, 190, 8);
        frame.object = QStringLiteral("Ramecek");
        first.items.emplace_back(frame);
        TextItem title;
        // Lengths are dumped with one decimal, so 10.04 must read 10.0. The baseline 4.55 below
        // must read 4.6, although the nearest double lies slightly under 4.55.
        title.box = QRectF(10.04, 10, 190, 8);
        title.object = QStringLiteral("Nadpis");
        // The first two runs share a baseline and join directly, the space coming from the first;
        // the third sits at 9.0, so the joined text gets a line break before it. Its quotes and
        // backslash check the escaping.
        title.runs = {TextRun{QStringLiteral("Přehled "), 0, 0, 0, 0.5, 4.55, 20.0, 0},
                      TextRun{QStringLiteral("plateb"), 1, 0, 0, 20.5, 4.55, 12.0, 0},
                      TextRun{QStringLiteral("\"a\\b\""), 0, 0xffff0000, 1, 0.5, 9.0, 5.0, 0}};
        first.items.emplace_back(title);
        TextItem turned;
        turned.box = QRectF(0, 100, 8, 50);
        turned.rotation = 90;
        // A single run has no style to differ from, so its dump line names no font or colour. The
        // item has no object name either and shows as a dash.
        turned.runs = {TextRun{QStringLiteral("Bok"), 0, 0, 0, 1, 3, 5, 0}};
        first.items.emplace_back(turned);
        TextItem footer;
        footer.box = QRectF(10, 281, 190, 6);
        footer.object = QStringLiteral("Strana");
        // The token becomes the number of pages in the report, hence "Strana 1 z 2" once the
        // second page is appended.
        footer.deferred = DeferredText{QStringLiteral("Strana 1 z ") + totalPagesToken};
        first.items.emplace_back(footer);
        LineItem line;
        line.box = QRectF(10, 20, 190, 0);
        line.object = QStringLiteral("Cara");
        first.items.emplace_back(line);
        ShapeItem shape;
        shape.box = QRectF(20, 30, 10, 10);
        shape.object = QStringLiteral("Kruh");
        shape.shape = ShapeKind::Ellipse;
        first.items.emplace_back(shape);
        LinkItem link;
        link.box = QRectF(10, 60, 50, 5);
        link.object = QStringLiteral("Odkaz");
        link.url = QStringLiteral("https://example.org");
        first.items.emplace_back(link);
        report.pages().append(first);

        PreparedPage second;
        second.size = QSizeF(297, 210);
        PathItem path;
        // -0.04 rounds to zero and must print as 0.0, without a minus sign.
        path.box = QRectF(-0.04, 50, 40, 15);
        second.items.emplace_back(path);
        ImageItem image;
        image.box = QRectF(150, 10, 40, 20);
        image.object = QStringLiteral("Logo");
        second.items.emplace_back(image);
        LinkItem inside;
        inside.box = QRectF(10, 70, 50, 5);
        // Page targets count from 0 while the dump counts from 1, so this reads "page 1".
        inside.targetPage = 0;
        second.items.emplace_back(inside);
        report.pages().append(second);

        // Escapes are doubled here: the dump itself holds a backslash before each quote, and the
        // literal has to escape both.
        const QString expected = QStringLiteral(
            "page 1 210.0x297.0\n"
            "  frame Ramecek [10.0,10.0 190.0x8.0]\n"
            "  text Nadpis [10.0,10.0 190.0x8.0] \"Přehled plateb\\n\\\"a\\\\b\\\"\"\n"
            "    run 0.5,4.6 \"Přehled \" font \"Liberation Sans\" 10 #000000\n"
            "    run 20.5,4.6 \"plateb\" font \"Liberation Sans\" 10 bold #000000\n"
            "    run 0.5,9.0 \"\\\"a\\\\b\\\"\" font \"Liberation Sans\" 10 underline #ff0000\n"
            "  text - [0.0,100.0 8.0x50.0] rotation 90 \"Bok\"\n"
            "    run 1.0,3.0 \"Bok\"\n"
            "  text Strana [10.0,281.0 190.0x6.0] deferred \"Strana 1 z 2\"\n"
            "  line Cara [10.0,20.0 190.0x0.0]\n"
            "  shape Kruh [20.0,30.0 10.0x10.0] ellipse\n"
            "  link Odkaz [10.0,60.0 50.0x5.0] \"https://example.org\"\n"
            "page 2 297.0x210.0\n"
            "  path - [0.0,50.0 40.0x15.0]\n"
            "  image Logo [150.0,10.0 40.0x20.0]\n"
            "  link - [10.0,70.0 50.0x5.0] page 1\n");
        QCOMPARE(dumpPreparedReport(report), expected);
    }
};

QTEST_GUILESS_MAIN(TestPageDump)
#include "tst_page_dump.moc"
