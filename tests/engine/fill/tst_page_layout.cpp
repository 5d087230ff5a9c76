// Bands on pages: bands cut between pages so that nothing is lost or printed
// past the page body, the distances below a cut text kept as designed, and
// headers never left alone at the bottom of a page. Positions are checked on
// the prepared pages themselves.

#include "fill/report_filler.h"
#include "io/report_loader.h"
#include "model/report.h"
#include "page/page_dump.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;

namespace {

constexpr double bodyBottom = 70.0; // page 80 mm, margin 5, page footer 5
constexpr double tolerance = 0.01;

// A 100 x 80 mm page with 5 mm margins and a 5 mm page footer "Pata".
QByteArray pageTemplate(const QString& bands, const QString& data = {})
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sestava version=\"1\" name=\"Test\">\n%2"
                           "<page name=\"Strana\" paper=\"Custom\" paperWidth=\"100\" paperHeight=\"80\" "
                           "leftMargin=\"5\" topMargin=\"5\" rightMargin=\"5\" bottomMargin=\"5\">\n"
                           "<band name=\"Pata\" type=\"PageFooter\" height=\"5\">"
                           "<text name=\"PataText\" width=\"90\"><content>pata</content></text></band>\n%1</page>\n"
                           "</sestava>\n")
                .arg(bands, data.isEmpty() ? QString() : QStringLiteral("<data>%1</data>\n").arg(data)))
        .toUtf8();
}

// Words "prefix1 prefix2 ..." without hyphens, so lines break only at spaces.
QString words(const QString& prefix, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << prefix + QString::number(i);
    return list.join(u' ');
}

struct Filled {
    bool ok = false;
    Diagnostics diagnostics;
    page::PreparedReport out;
    QString dump() const { return page::dumpPreparedReport(out); }
};

void fill(const QByteArray& xml, Filled& f, FillOptions options = {})
{
    Report report;
    QVERIFY2(io::loadReportFromData(report, xml, QStringLiteral("test.sestava"), f.diagnostics),
             qPrintable(f.diagnostics.toString()));
    f.ok = fillReport(report, options, f.out, f.diagnostics);
}

const QRectF& boxOf(const page::Item& item)
{
    return std::visit([](const auto& it) -> const QRectF& { return it.box; }, item);
}

QString objectOf(const page::Item& item)
{
    return std::visit([](const auto& it) { return it.object; }, item);
}

// The lowest point an item prints to: a picture's clip, a text's last line.
double printedBottom(const page::Item& item)
{
    if (const auto* image = std::get_if<page::ImageItem>(&item); image && image->clip)
        return image->clip->bottom();
    return boxOf(item).bottom();
}

// The texts' words in print order, over all pages.
QString printedWords(const page::PreparedReport& out, const QString& object)
{
    QStringList list;
    for (int p = 0; p < out.pages().count(); ++p) {
        for (const page::Item& item : out.pages().page(p)->items) {
            const auto* text = std::get_if<page::TextItem>(&item);
            if (!text || text->object != object)
                continue;
            for (const page::TextRun& run : text->runs)
                list << run.text;
        }
    }
    return list.join(u' ').simplified();
}

// Boxes of one object's items of one kind, page by page.
template <class T>
std::vector<std::pair<int, QRectF>> boxes(const page::PreparedReport& out, const QString& object)
{
    std::vector<std::pair<int, QRectF>> found;
    for (int p = 0; p < out.pages().count(); ++p) {
        for (const page::Item& item : out.pages().page(p)->items) {
            if (const T* t = std::get_if<T>(&item); t && t->object == object)
                found.emplace_back(p, t->box);
        }
    }
    return found;
}

QByteArray pngBytes()
{
    QImage image(4, 150, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool warned(const Diagnostics& d, const QString& object)
{
    for (const Diagnostic& item : d.items()) {
        if (item.severity == Severity::Warning && item.object == object)
            return true;
    }
    return false;
}

} // namespace

class TstPageLayout : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Growing texts side by side whose lines never line up, together taller
    // than a page: each is cut at its own last line above the page's end.
    void bandIsCutWhereItsTextsCanBe_data()
    {
        QTest::addColumn<QString>("objects");
        QTest::addColumn<QString>("moved");  // an object that must move whole ("" none)
        QTest::addColumn<QString>("clipped"); // an object clipped with a warning ("" none)
        const QString texts = QStringLiteral(
            "<text name=\"A\" width=\"40\" height=\"10\" canGrow=\"true\" font=\"Liberation Sans, 9\" "
            "frame=\"all 0.2 solid #000000\"><content>%1</content></text>"
            "<text name=\"Popis\" left=\"45\" width=\"40\" height=\"4\" font=\"Liberation Sans, 7\"><content>Poznámka:</content></text>"
            "<text name=\"B\" left=\"45\" top=\"%3\" width=\"40\" height=\"%4\" canGrow=\"true\" font=\"Liberation Sans, %5\" "
            "frame=\"all 0.2 solid #000000\"><content>%2</content></text>"
            "<text name=\"Pod\" top=\"10\" width=\"85\" height=\"5\"><content>konec</content></text>")
                                  .arg(words(QStringLiteral("prvni"), 220), words(QStringLiteral("druhy"), 220));
        QTest::newRow("texts whose lines line up") << texts.arg(QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("9"))
                                                   << QString() << QString();
        QTest::newRow("second text under a caption") << texts.arg(QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("9"))
                                                     << QString() << QString();
        QTest::newRow("second text in another size") << texts.arg(QStringLiteral("3.3"), QStringLiteral("6.7"), QStringLiteral("12"))
                                                     << QString() << QString();
        QTest::newRow("shape crossing the cut moves whole")
            << texts.arg(QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("9"))
                   + QStringLiteral("<shape name=\"Znacka\" left=\"88\" top=\"55\" width=\"2\" height=\"20\"/>")
            << QStringLiteral("Znacka") << QString();
        QTest::newRow("shape taller than a page is clipped")
            << texts.arg(QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("9"))
                   + QStringLiteral("<shape name=\"Znacka\" left=\"88\" width=\"2\" height=\"150\"/>")
            << QString() << QStringLiteral("Znacka");
        QTest::newRow("picture taller than a page is clipped")
            << texts.arg(QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("9"))
                   + QStringLiteral("<picture name=\"Obrazek\" left=\"86\" width=\"4\" height=\"150\" sizing=\"Stretch\">"
                                    "<embedded>%1</embedded></picture>")
                         .arg(QString::fromLatin1(pngBytes().toBase64()))
            << QString() << QStringLiteral("Obrazek");
        QTest::newRow("line taller than a page is clipped")
            << texts.arg(QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("9"))
                   + QStringLiteral("<text name=\"Velky\" left=\"86\" width=\"4\" height=\"11\" canGrow=\"true\" "
                                    "font=\"Liberation Sans, 400\"><content>W</content></text>")
            << QString() << QStringLiteral("Velky");
    }
    void bandIsCutWhereItsTextsCanBe()
    {
        QFETCH(QString, objects);
        QFETCH(QString, moved);
        QFETCH(QString, clipped);
        Filled f;
        fill(pageTemplate(QStringLiteral("<band name=\"Zaznam\" type=\"MasterData\" height=\"15\" canGrow=\"true\">%1</band>")
                              .arg(objects)),
             f);
        QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));
        QVERIFY(f.out.pages().count() >= 3);
        for (int p = 0; p < f.out.pages().count(); ++p) {
            for (const page::Item& item : f.out.pages().page(p)->items) {
                if (objectOf(item) != QStringLiteral("PataText")) {
                    QVERIFY2(printedBottom(item) <= bodyBottom + tolerance,
                             qPrintable(QStringLiteral("%1 on page %2 ends at %3\n%4")
                                            .arg(objectOf(item))
                                            .arg(p + 1)
                                            .arg(printedBottom(item))
                                            .arg(f.dump())));
                }
            }
        }
        QCOMPARE(printedWords(f.out, QStringLiteral("A")), words(QStringLiteral("prvni"), 220));
        QCOMPARE(printedWords(f.out, QStringLiteral("B")), words(QStringLiteral("druhy"), 220));
        // The text below prints once, right under the lower of the two ends.
        const auto a = boxes<page::FrameItem>(f.out, QStringLiteral("A"));
        const auto b = boxes<page::FrameItem>(f.out, QStringLiteral("B"));
        const auto below = boxes<page::TextItem>(f.out, QStringLiteral("Pod"));
        QCOMPARE(below.size(), std::size_t(1));
        const int lastPage = std::max(a.back().first, b.back().first);
        QCOMPARE(below.front().first, lastPage);
        double end = 0.0;
        for (const auto& part : {a.back(), b.back()}) {
            if (part.first == lastPage)
                end = std::max(end, part.second.bottom());
        }
        QVERIFY2(qAbs(below.front().second.top() - end) < tolerance, qPrintable(f.dump()));
        if (!moved.isEmpty()) {
            const auto parts = boxes<page::ShapeItem>(f.out, moved);
            QCOMPARE(parts.size(), std::size_t(1));
            QCOMPARE(parts.front().second.height(), 20.0);
        }
        QCOMPARE(warned(f.diagnostics, clipped), !clipped.isEmpty());
    }

    // A band of absurd height makes pages for ever (a billion of them): cancelling stops it.
    void cancelStopsABandCutForEver_data()
    {
        QTest::addColumn<QString>("band");
        QTest::newRow("empty band") << QStringLiteral("<band name=\"Obri\" type=\"MasterData\" height=\"1e12\"/>");
        QTest::newRow("band with a text") << QStringLiteral(
            "<band name=\"Obri\" type=\"MasterData\" height=\"1e12\"><text name=\"T\" width=\"90\">"
            "<content>text</content></text></band>");
    }
    void cancelStopsABandCutForEver()
    {
        QFETCH(QString, band);
        std::atomic<bool> cancel{false};
        FillOptions options;
        options.cancel = &cancel;
        options.progress = [&](int pages) {
            if (pages == 3)
                cancel = true;
        };
        Filled f;
        fill(pageTemplate(band), f, options);
        QVERIFY(!f.ok);
        QVERIFY2(!f.diagnostics.hasErrors(), qPrintable(f.diagnostics.toString()));
        QVERIFY(f.out.pages().finished());
        QVERIFY(f.out.pages().count() >= 3 && f.out.pages().count() <= 4);
    }

    // So high that cutting a page off leaves it as high: its empty rest is
    // left out, with a warning, instead of making pages for ever.
    void bandTooHighToCutEnds()
    {
        Filled f;
        fill(pageTemplate(QStringLiteral("<band name=\"Obri\" type=\"MasterData\" height=\"1e300\"><text name=\"T\" "
                                         "width=\"90\"><content>text</content></text></band>")),
             f);
        QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));
        QCOMPARE(f.out.pages().count(), 1);
        QVERIFY(f.dump().contains(QStringLiteral("\"text\"")));
        QVERIFY2(warned(f.diagnostics, QStringLiteral("Obri")), qPrintable(f.diagnostics.toString()));
    }

    // A band that takes no room stacks every row on one page; past the
    // allowed number of items the fill stops with an error naming the band
    // and the page, instead of filling memory. Rows that take room make
    // pages as usual, however many items the whole report holds.
    void pageItemsAreBounded_data()
    {
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<bool>("stops");
        QTest::newRow("zero height") << QStringLiteral("0") << QStringLiteral("1") << true;
        QTest::newRow("zero-height labels") << QStringLiteral("0") << QStringLiteral("3") << true;
        QTest::newRow("rows with height") << QStringLiteral("5") << QStringLiteral("1") << false;
    }
    void pageItemsAreBounded()
    {
        QFETCH(QString, height);
        QFETCH(QString, columns);
        QFETCH(bool, stops);
        FillOptions options;
        options.maxPageItems = 500;
        Filled f;
        fill(pageTemplate(QStringLiteral("<band name=\"Plochy\" type=\"MasterData\" height=\"%1\" columns=\"%2\" "
                                         "rowCount=\"2000\"><text name=\"T\" width=\"20\" height=\"5\">"
                                         "<content>řádek</content></text></band>")
                              .arg(height, columns)),
             f, options);
        QCOMPARE(f.ok, !stops);
        QCOMPARE(f.diagnostics.hasErrors(), stops);
        if (stops) {
            const Diagnostic& d = f.diagnostics.items().back();
            QCOMPARE(d.object, QStringLiteral("Plochy"));
            QVERIFY2(d.message.contains(QStringLiteral("Na straně 1 je přes 500 prvků")), qPrintable(d.message));
            QVERIFY2(d.message.contains(QStringLiteral("„Plochy“")), qPrintable(d.message));
        } else {
            QVERIFY(f.out.pages().count() > 100);
        }
    }

    // Labels and the bands at the top of a page are never cut: one taller
    // than a page says so.
    void uncutBandTallerThanAPageWarns_data()
    {
        QTest::addColumn<QString>("band");
        QTest::newRow("label") << QStringLiteral(
            "<band name=\"Velky\" type=\"MasterData\" height=\"90\" columns=\"2\" rowCount=\"3\"/>");
        QTest::newRow("report title") << QStringLiteral(
            "<band name=\"Velky\" type=\"ReportTitle\" height=\"68\"/>"
            "<band name=\"Radek\" type=\"MasterData\" height=\"5\"><text name=\"R\" width=\"90\"><content>řádek</content></text></band>");
        QTest::newRow("page header") << QStringLiteral("<band name=\"Velky\" type=\"PageHeader\" height=\"90\"/>");
    }
    void uncutBandTallerThanAPageWarns()
    {
        QFETCH(QString, band);
        Filled f;
        fill(pageTemplate(band), f);
        QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));
        QVERIFY2(warned(f.diagnostics, QStringLiteral("Velky")), qPrintable(f.diagnostics.toString()));
        // What follows goes where there is room for it.
        QCOMPARE(f.diagnostics.items().size(), std::size_t(1));
        for (const auto& [page, box] : boxes<page::TextItem>(f.out, QStringLiteral("R")))
            QVERIFY2(page == 1 && box.bottom() <= bodyBottom, qPrintable(f.dump()));
    }

    // Nested groups of 5 mm bands, 13 to a page: the second outer group
    // starts so low that its innermost kept group, after one row, does not
    // fit and moves. The headers above it go along; a reprinted header is
    // not printed twice.
    void headerIsNeverLeftAloneAtThePageEnd_data()
    {
        QTest::addColumn<QString>("kept");      // levels kept together, outermost first
        QTest::addColumn<bool>("reprinted");    // the outer header reprints on new pages
        QTest::newRow("two levels, inner kept") << QStringLiteral("ny") << false;
        QTest::newRow("two levels, outer header reprinted") << QStringLiteral("ny") << true;
        QTest::newRow("three levels, inner kept") << QStringLiteral("nny") << false;
        QTest::newRow("three levels, two kept") << QStringLiteral("nyy") << false;
    }
    void headerIsNeverLeftAloneAtThePageEnd()
    {
        QFETCH(QString, kept);
        QFETCH(bool, reprinted);
        const int levels = int(kept.size());
        const QString fields = QStringLiteral("abc").left(levels);
        // The first outer group fills 12 - levels slots, the second has three rows.
        QString csv;
        for (QChar field : fields)
            csv += field + u';';
        csv += QStringLiteral("id\n");
        int id = 0;
        for (int outer = 1; outer <= 2; ++outer) {
            const int rows = outer == 1 ? 12 - 2 * levels : 3;
            for (int r = 0; r < rows; ++r)
                csv += QString(QStringLiteral("%1;").arg(outer)) + QStringLiteral("1;").repeated(levels - 1)
                    + QString::number(++id) + u'\n';
        }
        QFile file(m_dir.filePath(QStringLiteral("skupiny.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv.toUtf8());
        file.close();

        QString bands = QStringLiteral("<band name=\"Radek\" type=\"MasterData\" height=\"5\" dataSet=\"D\">"
                                       "<text name=\"R\" width=\"90\"><content>[D.id]</content></text></band>");
        for (int i = levels - 1; i >= 0; --i) {
            const QChar field = fields[i];
            bands = QStringLiteral("<band name=\"G%1\" type=\"GroupHeader\" height=\"5\" condition=\"D.%1\"%2%3>"
                                   "<text name=\"H%1\" width=\"90\"><content>%1[D.%1]</content></text>%4</band>")
                        .arg(field)
                        .arg(kept[i] == u'y' ? QStringLiteral(" keepTogether=\"true\"") : QString())
                        .arg(i == 0 && reprinted ? QStringLiteral(" reprintOnNewPage=\"true\"") : QString())
                        .arg(bands);
        }
        Filled f;
        FillOptions options;
        options.templateFolder = m_dir.path();
        fill(pageTemplate(bands, QStringLiteral("<csv name=\"D\" file=\"skupiny.csv\"/>")), f, options);
        QVERIFY2(f.ok, qPrintable(f.diagnostics.toString()));
        QCOMPARE(f.out.pages().count(), 2);
        int headers = 0;
        for (int p = 0; p < 2; ++p) {
            QString last;
            for (const page::Item& item : f.out.pages().page(p)->items) {
                const QString object = objectOf(item);
                if (object.startsWith(u'H'))
                    ++headers;
                if (object != QStringLiteral("PataText"))
                    last = object;
            }
            QVERIFY2(last == QStringLiteral("R"), qPrintable(f.dump()));
        }
        QCOMPARE(headers, 2 * levels);
        // Page 2 starts with the second outer group's headers, in order.
        const auto& top = f.out.pages().page(1)->items;
        for (int i = 0; i < levels; ++i) {
            QCOMPARE(objectOf(top[std::size_t(i)]), QStringLiteral("H") + fields[i]);
            QCOMPARE(boxOf(top[std::size_t(i)]).top(), 5.0 + 5.0 * i);
        }
    }
};

QTEST_MAIN(TstPageLayout)
#include "tst_page_layout.moc"
