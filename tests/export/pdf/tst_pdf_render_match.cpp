// The same page rasterised from the written PDF (pdftoppm) and drawn by the
// page painter must look the same: grey images, downscaled, compared where
// either has ink.

#include "pdf_test_support.h"
#include "render/page_painter.h"

#include <QImage>

using namespace sestava;
using namespace sestava::pdftest;

namespace {

// Used both for the painter and for pdftoppm's -r, so the two images come out equally large; the
// size check in the test depends on that. An A4 width of 210 mm gives 210 / 25.4 * 96 = 794 px,
// about 132 px once grey() has divided it by 6.
constexpr double dpi = 96.0;

// Both sides of the comparison pass through here, so conversion and smoothing affect them alike. A
// null image stays null, which lets the test check the painter's result after the call.
QImage grey(const QImage& image)
{
    // Downscaled so that antialiasing differences average out, while a real
    // misplacement (2 mm is 1.3 px here) still shows.
    return image.convertToFormat(QImage::Format_Grayscale8)
        .scaled(image.width() / 6, image.height() / 6, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Mean absolute difference over the pixels where either image is not white.
double inkDifference(const QImage& a, const QImage& b, int* inkPixels)
{
    double sum = 0.0;
    int n = 0;
    // Only the common area is walked, so a size mismatch would go unnoticed here; the caller
    // compares the sizes first.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        const uchar* pa = a.constScanLine(y);
        const uchar* pb = b.constScanLine(y);
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            // Paper that is white in both images is left out, otherwise a mostly empty page would
            // dilute the mean. Ink in just one image counts in full: 100 pixels of 0 against 255
            // and 100 equal dark ones give a mean of 127.5.
            if (pa[x] < 250 || pb[x] < 250) {
                sum += std::abs(int(pa[x]) - int(pb[x]));
                ++n;
            }
        }
    }
    *inkPixels = n;
    // With no ink at all the result is 0.0, the same as a perfect match, so the caller has to look
    // at inkPixels as well.
    return n ? sum / n : 0.0;
}

// One value for each data row of the test. A new value needs a case in addContent() and a row in
// pdfLooksLikeThePainter_data().
enum class Content { Text, TurnedText, Frames, Shapes, Picture, Gradients };

// Adds the items of one content kind to page; shift moves them to the right in millimetres. Only
// boxes and the picture's clip take the shift, because points of lines, paths and gradients are
// relative to their item's box. Fonts and images are registered in report, so the page must be
// drawn or written together with that same report.
void addContent(page::PreparedReport& report, page::PreparedPage& page, Content content, double shift)
{
    switch (content) {
    case Content::Text:
        for (int i = 0; i < 6; ++i) {
            TextSpec spec;
            spec.text = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy %1").arg(i);
            // The sizes run 8, 11, 14, 17, 20 and 23 pt. Odd lines are bold, so the underlined
            // line, i == 3, is bold at 17 pt.
            spec.sizePt = 8 + 3 * i;
            spec.bold = i % 2;
            spec.flags = i == 3 ? std::uint8_t(page::RunFlag::Underline) : 0;
            page.items.emplace_back(textItem(report, QRectF(15 + shift, 20 + 16 * i, 190, 14), spec));
        }
        break;
    case Content::TurnedText:
        for (int i = 0; i < 3; ++i) {
            TextSpec spec;
            spec.text = QStringLiteral("Svislý text ďábelské ódy");
            spec.sizePt = 16;
            spec.rotation = 90 * (i + 1);
            // The half turn (i == 1, 180 degrees) keeps a lying box of 130 x 12 mm; the quarter
            // turns, 90 and 270 degrees, need upright ones, at x = 30 and x = 150.
            const QRectF box = i == 1 ? QRectF(40 + shift, 200, 130, 12) : QRectF(30 + 60 * i + shift, 30, 12, 130);
            page.items.emplace_back(textItem(report, box, spec));
        }
        break;
    case Content::Frames: {
        page::FrameItem frame;
        frame.box = QRectF(20 + shift, 20, 120, 40);
        frame.fill = qRgb(220, 230, 255);
        frame.sides = {page::Stroke{qRgb(0, 0, 0), 1.0, page::LineStyle::Solid},
                       page::Stroke{qRgb(0, 0, 0), 1.5, page::LineStyle::Dash},
                       page::Stroke{qRgb(0, 0, 0), 1.0, page::LineStyle::Dot},
                       page::Stroke{qRgb(0, 0, 0), 2.0, page::LineStyle::Double}};
        page.items.emplace_back(frame);
        for (int i = 0; i < 4; ++i) {
            page::LineItem line;
            line.box = QRectF(20 + shift, 80 + 10 * i, 150, 20);
            line.p1 = QPointF(0, 0);
            // The first three lines are horizontal; the last one falls 20 mm over its 150 mm, so a
            // slanted stroke is covered too.
            line.p2 = QPointF(150, i == 3 ? 20 : 0);
            // Casts 1 to 4 to LineStyle, so the styles covered here depend on the numeric order of
            // that enum.
            line.stroke = page::Stroke{qRgb(0, 0, 0), 0.8, page::LineStyle(i + 1)};
            page.items.emplace_back(line);
        }
        break;
    }
    case Content::Shapes:
        for (int k = 0; k < 5; ++k) {
            page::ShapeItem shape;
            shape.box = QRectF(15 + 38 * k + shift, 40, 32, 50);
            // Casts 0 to 4 to ShapeKind, so reordering that enum changes which shape gets which
            // fill and stroke below.
            shape.shape = page::ShapeKind(k);
            // Even shapes get a translucent blue (alpha 90 of 255), odd ones an opaque green, so
            // both ways of filling are compared.
            shape.fill = k % 2 ? qRgb(120, 180, 120) : qRgba(0, 0, 255, 90);
            shape.stroke = page::Stroke{qRgb(0, 0, 0), 1.2, k == 4 ? page::LineStyle::Double : page::LineStyle::Solid};
            shape.cornerRadius = 6;
            page.items.emplace_back(shape);
        }
        {
            page::PathItem path;
            path.box = QRectF(20 + shift, 120, 150, 60);
            path.path.moveTo(0, 60);
            // The control points at y = -20 and y = 100 lie outside the 60 mm high box. The path
            // then runs down the right side and closes along the bottom edge.
            path.path.cubicTo(40, -20, 80, 100, 150, 0);
            path.path.lineTo(150, 60);
            path.path.closeSubpath();
            path.fill = qRgb(255, 200, 120);
            path.stroke = page::Stroke{qRgb(100, 0, 0), 0.7, page::LineStyle::Solid};
            page.items.emplace_back(path);
        }
        break;
    case Content::Gradients: {
        // Both linear axes and diagonals, an ellipse, and a gradient inside a path.
        const QRgb start = qRgb(250, 240, 120), end = qRgb(20, 40, 160);
        const QPointF axes[4][2] = {{{0, 0}, {80, 0}}, {{0, 0}, {0, 50}}, {{0, 0}, {80, 50}}, {{0, 50}, {80, 0}}};
        for (int k = 0; k < 4; ++k) {
            page::GradientItem linear;
            // Two columns 95 mm apart and two rows 60 mm apart: k == 3 lands at x = 15 + 95 = 110,
            // y = 20 + 60 = 80.
            linear.box = QRectF(15 + 95 * (k % 2) + shift, 20 + 60 * (k / 2), 80, 50);
            linear.from = axes[k][0];
            linear.to = axes[k][1];
            linear.start = start;
            linear.end = end;
            page.items.emplace_back(linear);
        }
        page::GradientItem radial;
        radial.kind = page::GradientKind::Radial;
        radial.box = QRectF(15 + shift, 150, 80, 50);
        radial.from = QPointF(40, 25);
        // The offset from the centre (40, 25) is half the box times the square root of two, about
        // 56.6 x 35.4 mm. An ellipse with these half axes passes through the corners of the box.
        radial.to = QPointF(40 + 40 * 1.4142, 25 + 25 * 1.4142);
        radial.start = start;
        radial.end = end;
        page.items.emplace_back(radial);
        // The copy keeps the kind, centre and colours; its box has the same size, so the centre
        // (40, 25) is still the middle.
        page::GradientItem inPath = radial;
        inPath.box = QRectF(110 + shift, 150, 80, 50);
        inPath.area.moveTo(0, 50);
        inPath.area.cubicTo(20, -20, 60, 20, 80, 0);
        inPath.area.lineTo(80, 50);
        inPath.area.closeSubpath();
        page.items.emplace_back(inPath);
        break;
    }
    case Content::Picture: {
        QImage picture(90, 60, QImage::Format_ARGB32);
        // The left 45 columns are opaque and the rest have alpha 120, so transparency is compared
        // as well. The ramps in red and green and the 15 px squares in blue would show a flipped
        // or mirrored picture.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgba(x * 2, 255 - y * 3, (x / 15 + y / 15) % 2 ? 40 : 220, x < 45 ? 255 : 120));
        page::ImageItem item;
        item.image = report.addImage(page::ImageData{picture, {}, "png"});
        item.box = QRectF(20 + shift, 30, 120, 80);
        page.items.emplace_back(item);
        item.box = QRectF(20 + shift, 130, 120, 80);
        // The second item refers to the same stored image and shows only part of it. The clip is
        // in page coordinates like the box, hence it takes the shift too; it lies wholly inside
        // the box.
        item.clip = QRectF(40 + shift, 140, 60, 40);
        page.items.emplace_back(item);
        break;
    }
    }
}

} // namespace

// Lets Content pass through QTest::addColumn and QFETCH. The macro specialises a Qt template, so
// it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Content)

class TstPdfRenderMatch : public QObject {
    Q_OBJECT

private slots:
    void pdfLooksLikeThePainter_data();
    void pdfLooksLikeThePainter();

private:
    // Holds match.pdf and match.png, which each variant and each data row overwrite; removed with
    // the test object.
    QTemporaryDir m_dir;
};

void TstPdfRenderMatch::pdfLooksLikeThePainter_data()
{
    QTest::addColumn<Content>("content");
    QTest::newRow("text") << Content::Text;
    QTest::newRow("otočený text") << Content::TurnedText;
    QTest::newRow("rámečky a čáry") << Content::Frames;
    QTest::newRow("tvary a cesta") << Content::Shapes;
    QTest::newRow("obrázek") << Content::Picture;
    QTest::newRow("přechody barev") << Content::Gradients;
}

void TstPdfRenderMatch::pdfLooksLikeThePainter()
{
    QFETCH(Content, content);
    // The painter draws the page as it is; the PDF is written once as it is
    // and once moved by 2 mm, which the comparison must notice.
    page::PreparedReport painted;
    page::PreparedPage paintedPage = a4Page();
    addContent(painted, paintedPage, content, 0.0);
    // The painter takes the page directly, so it is not appended to the report, which here only
    // supplies the fonts and images registered by addContent().
    const QImage screen = grey(render::renderPageImage(paintedPage, painted, dpi));
    QVERIFY(!screen.isNull());

    // Index 0 is the PDF written in place, index 1 the one moved by 2 mm; both are measured
    // against the same unmoved screen image.
    double differences[2] = {0, 0};
    for (int variant = 0; variant < 2; ++variant) {
        page::PreparedReport report;
        page::PreparedPage page = a4Page();
        addContent(report, page, content, variant ? 2.0 : 0.0);
        report.pages().append(std::move(page));
        report.pages().finish();
        // Both variants reuse the name. That works because the PNG is loaded into memory before
        // the next round, and -singlefile makes pdftoppm write exactly match.png, without a page
        // number.
        const QString file = m_dir.filePath(QStringLiteral("match.pdf"));
        QCOMPARE(writeFile(report, file), QString());
        const QString prefix = m_dir.filePath(QStringLiteral("match"));
        // In colour: both sides go grey through the same conversion.
        QCOMPARE(runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                      QStringLiteral("-singlefile"), file, prefix})
                     .exitCode,
                 0);
        const QImage fromPdf = grey(QImage(prefix + QStringLiteral(".png")));
        // Must hold before inkDifference(), which would otherwise quietly compare the overlap
        // only.
        QCOMPARE(fromPdf.size(), screen.size());
        int ink = 0;
        differences[variant] = inkDifference(fromPdf, screen, &ink);
        QVERIFY2(ink > 200, "the page has almost no ink; the comparison would prove nothing");
    }
    qInfo("rozdíl %.2f, posunuto o 2 mm %.2f", differences[0], differences[1]);
    // Glyph edges antialias differently in the two rasterisers, hence the
    // margin; a misplaced item costs several times more.
    QVERIFY2(differences[0] < 12.0, qPrintable(QString::number(differences[0])));
    // The limit is relative to the unmoved result: with 3.0 in place, the moved page has to exceed
    // 9.0. This proves that the absolute limit above is not met merely because the comparison is
    // blind.
    QVERIFY2(differences[1] > 3 * differences[0], qPrintable(QString::number(differences[1])));
}

QTEST_MAIN(TstPdfRenderMatch)
#include "tst_pdf_render_match.moc"
