// The page painter: every primitive lands where the page says, in the right
// colour, and text is drawn exactly inside the runs that layout made.

#include "page/text_frame.h"
#include "render/page_painter.h"
#include "text/font_registry.h"
#include "text/run_glyphs.h"
#include "text/text_layout.h"

#include <QTest>

using namespace sestava;
using namespace sestava::page;

namespace {

constexpr double dpi = 254.0; // 10 pixels per millimetre
constexpr double px = 10.0;

bool near(QRgb actual, QRgb expected, int tolerance = 24)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance
        && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// The pixel under a point given in mm.
QRgb at(const QImage& image, double xMm, double yMm)
{
    return image.pixel(int(xMm * px), int(yMm * px));
}

bool dark(QRgb c)
{
    return qGray(c) < 128;
}

text::Span span(const QString& text, double sizePt = 12.0)
{
    text::Span s;
    s.text = text;
    s.font = FontKey{QStringLiteral("Liberation Sans"), sizePt, false, false};
    return s;
}

// A text item whose runs come from layout in the item's frame.
TextItem laidOutText(PreparedReport& report, const QRectF& box, int rotation, const std::vector<text::Span>& spans,
                     text::HAlign align = text::HAlign::Left)
{
    TextItem item;
    item.box = box;
    item.rotation = rotation;
    const QSizeF frame = textFrameSize(item);
    text::LayoutSpec spec;
    spec.width = frame.width();
    spec.height = frame.height();
    spec.padding = QMarginsF(1, 1, 1, 1);
    spec.hAlign = align;
    item.runs = text::layoutText(spans, spec, report).runs;
    return item;
}

// The page area a run may ink: its advance box from ascent to descent.
QRectF runArea(const TextItem& item, const TextRun& run, PreparedReport& report)
{
    const FontKey key = report.font(run.font);
    const text::FontFace& face = text::FontRegistry::instance().face(key.family, key.bold, key.italic);
    const QRectF inFrame(run.x, run.baseline - face.ascentMm(key.sizePt), run.width,
                         face.ascentMm(key.sizePt) + face.descentMm(key.sizePt));
    return textFrameToPage(item).mapRect(inFrame);
}

// The bounding box of dark pixels, in mm.
QRectF inkBox(const QImage& image, const QRectF& within)
{
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    const QRect r = QRectF(within.topLeft() * px, within.size() * px).toAlignedRect() & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (dark(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    return QRectF(left / px, top / px, (right + 1 - left) / px, (bottom + 1 - top) / px);
}

// Where a run's ink should start and end along the line, in frame
// coordinates: its advance less the side bearings of its outer glyphs.
QRectF expectedInk(const TextItem& item, const TextRun& run, PreparedReport& report)
{
    const FontKey key = report.font(run.font);
    const text::FontFace& face = text::FontRegistry::instance().face(key.family, key.bold, key.italic);
    text::RunGlyphs glyphs;
    text::placeGlyphs(face, key.sizePt, QString(run.text).trimmed(), run.wordSpacing, glyphs);
    const double unit = face.mmPerUnit(key.sizePt);
    const QRawFont outlines = face.rawFontAt(face.unitsPerEm()); // in font units
    const QRectF first = outlines.boundingRect(glyphs.glyphs.front());
    const QRectF last = outlines.boundingRect(glyphs.glyphs.back());
    const double left = run.x + first.left() * unit;
    const double right = run.x + glyphs.x.back() + last.right() * unit;
    const double ascent = face.ascentMm(key.sizePt);
    return textFrameToPage(item).mapRect(QRectF(left, run.baseline - ascent, right - left, ascent));
}

} // namespace

class TestPagePainter : public QObject {
    Q_OBJECT
private slots:
    void primitives()
    {
        PreparedReport report;
        PreparedPage page;
        page.size = QSizeF(60, 50);

        FrameItem filled;
        filled.box = QRectF(5, 5, 10, 10);
        filled.fill = qRgb(255, 0, 0);
        page.items.emplace_back(filled);

        FrameItem sides;
        sides.box = QRectF(20, 5, 20, 10);
        sides.sides[1] = Stroke{qRgb(0, 0, 255), 1.0, LineStyle::Solid};
        sides.sides[3] = Stroke{qRgb(0, 160, 0), 1.5, LineStyle::Double};
        page.items.emplace_back(sides);

        const QRgb green = qRgb(0, 200, 0);
        const QRectF shapeBoxes[] = {QRectF(5, 35, 10, 8), QRectF(20, 20, 10, 10), QRectF(5, 20, 10, 10),
                                     QRectF(35, 20, 10, 10), QRectF(50, 20, 8, 10)};
        for (int k = 0; k < 5; ++k) {
            ShapeItem shape;
            shape.box = shapeBoxes[k];
            shape.shape = ShapeKind(k);
            shape.cornerRadius = 3.0;
            if (shape.shape == ShapeKind::Rectangle)
                shape.stroke = Stroke{qRgb(0, 0, 0), 0.5, LineStyle::Solid};
            else
                shape.fill = green;
            page.items.emplace_back(shape);
        }

        QImage quarters(2, 2, QImage::Format_RGB32);
        quarters.setPixel(0, 0, qRgb(255, 0, 0));
        quarters.setPixel(1, 0, qRgb(0, 255, 0));
        quarters.setPixel(0, 1, qRgb(0, 0, 255));
        quarters.setPixel(1, 1, qRgb(255, 255, 0));
        ImageItem image;
        image.box = QRectF(20, 35, 10, 10);
        image.image = report.addImage(ImageData{quarters, {}, {}});
        page.items.emplace_back(image);

        QImage magenta(4, 4, QImage::Format_RGB32);
        magenta.fill(qRgb(255, 0, 255));
        ImageItem clipped;
        clipped.box = QRectF(35, 35, 10, 10);
        clipped.image = report.addImage(ImageData{magenta, {}, {}});
        clipped.clip = QRectF(35, 35, 5, 10);
        page.items.emplace_back(clipped);

        ImageItem missing; // an id the report does not have
        missing.box = QRectF(45, 45, 5, 5);
        missing.image = 99;
        page.items.emplace_back(missing);

        PathItem path;
        path.box = QRectF(50, 35, 8, 8);
        path.path.addRect(0, 0, 8, 8);
        path.fill = qRgb(0, 255, 255);
        page.items.emplace_back(path);

        LineItem line;
        line.box = QRectF(5, 47, 50, 0);
        line.p2 = QPointF(50, 0);
        line.stroke = Stroke{qRgb(0, 0, 0), 1.0, LineStyle::Solid};
        page.items.emplace_back(line);

        LinkItem link;
        link.box = QRectF(45, 5, 10, 10);
        link.url = QStringLiteral("https://example.org");
        page.items.emplace_back(link);

        const QImage img = render::renderPageImage(page, report, dpi);
        QCOMPARE(img.size(), QSize(600, 500));
        const QRgb white = qRgb(255, 255, 255);
        struct Expect {
            const char* what;
            double x, y;
            QRgb colour;
        };
        const Expect expectations[] = {
            {"filled frame", 10, 10, qRgb(255, 0, 0)},
            {"outside the frame", 4, 4, white},
            {"top side", 30, 5, qRgb(0, 0, 255)},
            {"inside the sides", 30, 10, white},
            {"double bottom, outer line", 30, 14.45, qRgb(0, 160, 0)},
            {"double bottom, gap", 30, 15.0, white},
            {"double bottom, inner line", 30, 15.55, qRgb(0, 160, 0)},
            {"rectangle outline", 5.0, 39, qRgb(0, 0, 0)},
            {"rectangle inside", 10, 39, white},
            {"ellipse centre", 10, 25, green},
            {"ellipse corner", 5.3, 20.3, white},
            {"rounded rectangle centre", 25, 25, green},
            {"rounded rectangle corner", 20.2, 20.2, white},
            {"triangle base", 40, 29.5, green},
            {"triangle beside the apex", 35.5, 20.5, white},
            {"diamond centre", 54, 25, green},
            {"diamond corner", 50.3, 20.3, white},
            {"image top left", 22.5, 37.5, qRgb(255, 0, 0)},
            {"image top right", 27.5, 37.5, qRgb(0, 255, 0)},
            {"image bottom left", 22.5, 42.5, qRgb(0, 0, 255)},
            {"image bottom right", 27.5, 42.5, qRgb(255, 255, 0)},
            {"image inside its clip", 37.5, 40, qRgb(255, 0, 255)},
            {"image outside its clip", 42.5, 40, white},
            {"missing image draws nothing", 47.5, 47.5, white},
            {"path", 54, 39, qRgb(0, 255, 255)},
            {"line", 30, 47, qRgb(0, 0, 0)},
            {"link is invisible", 50, 10, white},
        };
        for (const Expect& e : expectations) {
            const QRgb c = at(img, e.x, e.y);
            QVERIFY2(near(c, e.colour), qPrintable(QStringLiteral("%1: %2 instead of %3")
                                                       .arg(QLatin1StringView(e.what), QColor(c).name(),
                                                            QColor(e.colour).name())));
        }
    }

    void optionsPlaceAndMark()
    {
        PreparedReport report;
        PreparedPage page;
        page.size = QSizeF(20, 20);
        FrameItem filled;
        filled.box = QRectF(0, 0, 5, 5);
        filled.fill = qRgb(255, 0, 0);
        page.items.emplace_back(filled);

        QImage img(400, 400, QImage::Format_ARGB32_Premultiplied);
        img.fill(qRgb(0, 0, 0));
        QPainter painter(&img);
        render::PaintOptions options;
        options.scale = 10.0;
        options.offset = QPointF(100, 50);
        options.highlights = {QRectF(10, 10, 5, 5)};
        options.highlightColor = qRgba(0, 0, 255, 255);
        render::paintPage(painter, page, report, options);
        painter.end();
        QVERIFY(near(img.pixel(125, 75), qRgb(255, 0, 0)));   // the frame, moved by the offset
        QVERIFY(near(img.pixel(175, 125), qRgb(255, 255, 255))); // background
        QVERIFY(near(img.pixel(225, 175), qRgb(0, 0, 255)));   // highlight
        QVERIFY(near(img.pixel(50, 50), qRgb(0, 0, 0)));       // outside the page
        QVERIFY(near(img.pixel(350, 350), qRgb(0, 0, 0)));

        QImage clear(400, 400, QImage::Format_ARGB32_Premultiplied);
        clear.fill(qRgb(0, 0, 0));
        QPainter overlay(&clear);
        options.background = false;
        render::paintPage(overlay, page, report, options);
        overlay.end();
        QVERIFY(near(clear.pixel(175, 125), qRgb(0, 0, 0)));
    }

    // Ink stays inside the runs' boxes and spans them, in every rotation.
    void textInsideRuns_data()
    {
        QTest::addColumn<int>("rotation");
        for (int r : {0, 90, 180, 270})
            QTest::addRow("%d", r) << r;
    }
    void textInsideRuns()
    {
        QFETCH(int, rotation);
        PreparedReport report;
        PreparedPage page;
        page.size = QSizeF(100, 100);
        const QRectF box = rotation % 180 ? QRectF(30, 10, 30, 60) : QRectF(10, 30, 60, 30);
        std::vector<text::Span> spans{span(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. "))};
        spans.push_back(span(QStringLiteral("Ó!"), 16.0));
        const TextItem item = laidOutText(report, box, rotation, spans);
        QVERIFY(item.runs.size() >= 3);
        page.items.emplace_back(item);
        const QImage img = render::renderPageImage(page, report, dpi);

        std::vector<QRectF> areas;
        for (const TextRun& run : item.runs)
            areas.push_back(runArea(item, run, report).adjusted(-0.15, -0.15, 0.15, 0.15));
        int outside = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (!dark(img.pixel(x, y)))
                    continue;
                const QPointF p((x + 0.5) / px, (y + 0.5) / px);
                if (std::none_of(areas.begin(), areas.end(), [&](const QRectF& a) { return a.contains(p); }))
                    ++outside;
            }
        }
        QCOMPARE(outside, 0);
        // The ink of each run starts and ends where the glyph advances put
        // its outer glyphs, to a pixel or so.
        const bool upright = rotation % 180 == 0;
        for (const TextRun& run : item.runs) {
            const QRectF ink = inkBox(img, runArea(item, run, report));
            const QRectF expected = expectedInk(item, run, report);
            QVERIFY2(!ink.isEmpty(), qPrintable(run.text));
            const double startError = upright ? ink.left() - expected.left() : ink.top() - expected.top();
            const double endError = upright ? ink.right() - expected.right() : ink.bottom() - expected.bottom();
            QVERIFY2(std::abs(startError) < 0.15 && std::abs(endError) < 0.15,
                     qPrintable(QStringLiteral("%1: ink off by %2 and %3 mm").arg(run.text).arg(startError).arg(endError)));
        }
    }

    void justifiedAndDeferred()
    {
        PreparedReport report;
        PreparedPage page;
        page.size = QSizeF(100, 60);
        const TextItem justified = laidOutText(report, QRectF(10, 5, 80, 30), 0,
                                               {span(QStringLiteral("Jedno dvě tři čtyři pět šest sedm osm devět deset jedenáct dvanáct"))},
                                               text::HAlign::Justify);
        QVERIFY(justified.runs.size() >= 2);
        QVERIFY(justified.runs[0].wordSpacing > 0.0);
        page.items.emplace_back(justified);

        TextItem footer;
        footer.box = QRectF(10, 45, 80, 8);
        footer.deferred = DeferredText{QStringLiteral("Strana 1 z ") + totalPagesToken,
                                       report.fontId(span({}).font), qRgb(0, 0, 0),
                                       std::uint8_t(RunFlag::Underline), 2, 1, QMarginsF(1, 1, 1, 1)};
        page.items.emplace_back(footer);
        report.pages().append(page);
        report.pages().append(PreparedPage{QSizeF(100, 60), {}});

        const QImage img = render::renderPageImage(page, report, dpi);
        // The justified first line reaches the right padding edge.
        const QRectF ink = inkBox(img, runArea(justified, justified.runs[0], report));
        const QRectF expected = expectedInk(justified, justified.runs[0], report);
        QCOMPARE(justified.runs[0].x + justified.runs[0].width, 79.0);
        QVERIFY2(std::abs(ink.right() - expected.right()) < 0.15, qPrintable(QString::number(ink.right())));
        QVERIFY(std::abs(ink.left() - expected.left()) < 0.15);

        // The footer is drawn resolved, right-aligned and underlined.
        const auto runs = text::resolveDeferred(footer, report.totalPages(), report);
        QCOMPARE(runs.front().text, QStringLiteral("Strana 1 z 2"));
        // The underline spans the whole advance.
        const QRectF footerInk = inkBox(img, footer.box);
        QVERIFY2(std::abs(footerInk.right() - 89.0) < 0.15, qPrintable(QString::number(footerInk.right())));
        QVERIFY2(std::abs(footerInk.width() - runs.front().width) < 0.15, qPrintable(QString::number(footerInk.width())));
        const double underlineY = footer.box.top() + runs.front().baseline + 0.2;
        int underlined = 0;
        for (double x = footer.box.right() - 1 - runs.front().width + 0.2; x < 88.8; x += 0.1)
            underlined += dark(at(img, x, underlineY));
        QVERIFY2(underlined > runs.front().width * 10 * 0.95, qPrintable(QString::number(underlined)));
    }

    void damagedInputDrawsNothing()
    {
        PreparedReport report;
        PreparedPage page;
        page.size = QSizeF(20, 20);
        TextItem text;
        text.box = QRectF(0, 0, 20, 20);
        text.runs.push_back(TextRun{QStringLiteral("x"), 40, qRgb(0, 0, 0), 0, 1, 5, 3, 0}); // no font 40
        page.items.emplace_back(text);
        const QImage img = render::renderPageImage(page, report, dpi);
        QVERIFY(inkBox(img, QRectF(0, 0, 20, 20)).isEmpty());
        QVERIFY(render::renderPageImage(page, report, -1).isNull());
        QVERIFY(render::renderPageImage(PreparedPage{QSizeF(1e9, 10), {}}, report, dpi).isNull());
    }

    void hugeDashedStrokeIsDrawn()
    {
        PreparedReport report;
        PreparedPage page;
        page.size = QSizeF(20, 20);
        ShapeItem shape;
        shape.box = QRectF(5, 5, 10, 10);
        shape.stroke = Stroke{qRgb(0, 0, 0), 1.4e308, LineStyle::DashDot};
        page.items.emplace_back(shape);
        const QImage img = render::renderPageImage(page, report, dpi);
        QVERIFY(dark(at(img, 2, 2)));
    }
};

QTEST_MAIN(TestPagePainter)
#include "tst_page_painter.moc"
