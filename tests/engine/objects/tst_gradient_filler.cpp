// The gradient object: each direction drawn by the page painter runs from
// the start colour to the end colour where a user expects it and matches its
// reference picture; the PDF holds shadings, not pictures; a frame prints
// over the gradient.

#include "object_fixture.h"
#include "reference_image.h"

#include "export/pdf/pdf_writer.h"
#include "objects/gradient_object.h"
#include "render/page_painter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using test::itemsOf;
using Direction = GradientObject::Direction;

Q_DECLARE_METATYPE(Direction)

namespace {

// At this resolution the box of 40 by 20 mm becomes about 113 by 57 pixels.
constexpr double dpi = 72.0;
// The two colours lie far apart in each channel, 220 in red, 170 in green and 130 in blue, so the
// distances checked below cannot be met by chance.
const QColor startColor(250, 230, 40);
const QColor endColor(30, 60, 170);

std::unique_ptr<GradientObject> gradient(Direction direction)
{
    auto g = std::make_unique<GradientObject>();
    g->setName(QStringLiteral("Pozadi"));
    g->direction = direction;
    g->startColor = startColor;
    g->endColor = endColor;
    g->width = 40;
    g->height = 20;
    return g;
}

// The page has the size of the gradient's box, so a share of the picture is also a share of the
// box.
page::PreparedPage pageOf(const ObjectOutput& out)
{
    page::PreparedPage page;
    page.size = QSizeF(40, 20);
    page.items = out.items;
    return page;
}

// Colour distance, the largest channel difference.
int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

} // namespace

class TstGradientFiller : public QObject {
    Q_OBJECT
private slots:
    void runsFromStartToEnd_data()
    {
        // The points lie 1 or 2 % inside the edges. There the colour has already moved a little,
        // in red by 2 % of 220 or about 4, which the limit of 12 in the test allows for.
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<QPointF>("start"); // where the start colour shows, as a share of the box
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<QString>("reference");
        QTest::newRow("vodorovně") << Direction::Horizontal << QPointF(0.01, 0.5) << QPointF(0.99, 0.5)
                                   << QStringLiteral("gradient_horizontal.png");
        QTest::newRow("svisle") << Direction::Vertical << QPointF(0.5, 0.02) << QPointF(0.5, 0.98)
                                << QStringLiteral("gradient_vertical.png");
        QTest::newRow("úhlopříčně dolů") << Direction::DiagonalDown << QPointF(0.01, 0.02) << QPointF(0.99, 0.98)
                                         << QStringLiteral("gradient_diagonal_down.png");
        QTest::newRow("úhlopříčně nahoru") << Direction::DiagonalUp << QPointF(0.01, 0.98) << QPointF(0.99, 0.02)
                                           << QStringLiteral("gradient_diagonal_up.png");
        // Only this direction starts in the middle; its end colour is reached at the corners.
        QTest::newRow("od středu") << Direction::Radial << QPointF(0.5, 0.5) << QPointF(0.99, 0.98)
                                   << QStringLiteral("gradient_radial.png");
    }
    void runsFromStartToEnd()
    {
        QFETCH(Direction, direction);
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        QFETCH(QString, reference);
        test::ObjectFixture fx;
        const auto g = gradient(direction);
        const ObjectOutput out = fx.fill(*g);
        QCOMPARE(itemsOf<page::GradientItem>(out).size(), std::size_t(1));
        const QImage image = render::renderPageImage(pageOf(out), fx.prepared, dpi);
        // Turns a share of the box into a pixel. A share of 1 would give an index equal to the
        // width or height, one past the last pixel, hence the limit.
        auto at = [&](QPointF share) {
            return image.pixelColor(std::min(image.width() - 1, int(share.x() * image.width())),
                                    std::min(image.height() - 1, int(share.y() * image.height())));
        };
        QVERIFY2(distance(at(start), startColor) < 12, qPrintable(at(start).name()));
        QVERIFY2(distance(at(end), endColor) < 12, qPrintable(at(end).name()));
        // Half way the colour is half way too.
        const QColor middle = at((start + end) / 2);
        // Half way along a linear gradient the colour is about 110 from both ends. Asking for more
        // than 40 catches a hard step between the two colours, which the checks at the ends would
        // let through.
        QVERIFY2(distance(middle, startColor) > 40 && distance(middle, endColor) > 40, qPrintable(middle.name()));
        const QString mismatch = testing::compareWithReference(
            image, QStringLiteral(SESTAVA_SOURCE_DIR "/tests/engine/objects/reference/") + reference, 0.01);
        // The comparison returns an empty string when the pictures agree, and otherwise a
        // description that becomes the failure message.
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void frameOverTheGradient()
    {
        test::ObjectFixture fx;
        auto g = gradient(Direction::Vertical);
        for (FrameLine& side : g->frame.sides) {
            side.visible = true;
            side.width = 0.5;
        }
        const ObjectOutput out = fx.fill(*g);
        // Later items are painted over earlier ones, so the order matters as much as the count: a
        // frame in first place would disappear under the gradient.
        QCOMPARE(out.items.size(), std::size_t(2));
        QVERIFY(std::holds_alternative<page::GradientItem>(out.items[0]));
        QVERIFY(std::holds_alternative<page::FrameItem>(out.items[1]));
    }

    void pdfHoldsShadingsNotPictures()
    {
        test::ObjectFixture fx;
        page::PreparedPage page;
        page.size = QSizeF(60, 130);
        // Counts on the directions having the values 0 to 4. Each box is 20 mm high and starts 25
        // mm below the last, so the fifth ends at 120 mm, inside the 130 mm page.
        for (int k = 0; k < 5; ++k) {
            auto g = gradient(Direction(k));
            g->top = 25 * k;
            for (page::Item& item : fx.fill(*g).items)
                page.items.push_back(std::move(item));
        }
        fx.prepared.pages().append(std::move(page));
        fx.prepared.pages().finish();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prechody.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QString error;
        QVERIFY2(writePdf(fx.prepared, file, {}, &error), qPrintable(error));
        // Closing writes out what is still buffered; the same file is then opened again for
        // reading.
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        // Four linear gradients of the same colours share one shading.
        QCOMPARE(pdf.count("/ShadingType 2"), 1);
        QCOMPARE(pdf.count("/ShadingType 3"), 1);
        QVERIFY(!pdf.contains("/Subtype/Image"));
    }
};

QTEST_MAIN(TstGradientFiller)
#include "tst_gradient_filler.moc"
