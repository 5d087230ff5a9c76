// The geometry the page painter and the PDF writer share: shape outlines,
// the Double stroke's two lines and its band, dash patterns, frame sides.

#include "page/item_geometry.h"

#include <QPen>
#include <QTest>

using namespace sestava::page;

Q_DECLARE_METATYPE(ShapeKind)
Q_DECLARE_METATYPE(LineStyle)
Q_DECLARE_METATYPE(Qt::PenStyle)
Q_DECLARE_METATYPE(Qt::PenCapStyle)

namespace {

// The points that fall on the wrong side of `area`'s edge, listed; empty when all are right.
QString misplacedPoints(const QPainterPath& area, const QList<QPointF>& inside, const QList<QPointF>& outside)
{
    QStringList wrong;
    for (const QPointF& p : inside) {
        if (!area.contains(p))
            wrong << QStringLiteral("(%1, %2) má ležet uvnitř").arg(p.x()).arg(p.y());
    }
    for (const QPointF& p : outside) {
        if (area.contains(p))
            wrong << QStringLiteral("(%1, %2) má ležet vně").arg(p.x()).arg(p.y());
    }
    return wrong.join(QStringLiteral("; "));
}

} // namespace

class TstItemGeometry : public QObject {
    Q_OBJECT

private slots:
    void shapeOutlineCoversItsShape_data();
    void shapeOutlineCoversItsShape();
    void roundedShapeInAnInvertedBox();
    void doubleBandIsTheTwoLines_data();
    void doubleBandIsTheTwoLines();
    void lineStyles_data();
    void lineStyles();
    void frameSidesInItemOrder();
};

void TstItemGeometry::shapeOutlineCoversItsShape_data()
{
    QTest::addColumn<ShapeKind>("kind");
    QTest::addColumn<double>("cornerRadius");
    QTest::addColumn<QList<QPointF>>("inside");
    QTest::addColumn<QList<QPointF>>("outside");
    // Every box is 20 x 10 mm and lies at (50, 30) on the page.
    QTest::newRow("obdélník") << ShapeKind::Rectangle << 5.0 << QList<QPointF>{{0.2, 0.2}, {19.8, 9.8}}
                              << QList<QPointF>{{20.2, 5}, {10, -0.2}};
    QTest::newRow("zaoblený obdélník") << ShapeKind::RoundedRectangle << 3.0
                                       << QList<QPointF>{{3, 0.2}, {0.2, 5}, {2, 2}}
                                       << QList<QPointF>{{0.3, 0.3}, {19.7, 9.7}};
    // A radius beyond half the shorter side is cut to 5: the ends are half circles.
    QTest::newRow("poloměr větší než polovina výšky") << ShapeKind::RoundedRectangle << 40.0
                                                      << QList<QPointF>{{0.2, 5}, {5.2, 0.2}, {14.8, 9.8}}
                                                      << QList<QPointF>{{1, 1}, {19, 9}};
    QTest::newRow("záporný poloměr jsou ostré rohy") << ShapeKind::RoundedRectangle << -3.0
                                                     << QList<QPointF>{{0.1, 0.1}, {19.9, 9.9}}
                                                     << QList<QPointF>{};
    QTest::newRow("elipsa") << ShapeKind::Ellipse << 0.0 << QList<QPointF>{{0.2, 5}, {10, 0.2}, {19.8, 5}}
                            << QList<QPointF>{{1, 1}, {19, 9}};
    QTest::newRow("trojúhelník") << ShapeKind::Triangle << 0.0
                                 << QList<QPointF>{{10, 0.3}, {0.3, 9.9}, {19.7, 9.9}}
                                 << QList<QPointF>{{1, 1}, {19, 1}, {10, 10.2}};
    QTest::newRow("kosočtverec") << ShapeKind::Diamond << 0.0
                                 << QList<QPointF>{{10, 0.3}, {0.3, 5}, {10, 9.7}, {19.7, 5}}
                                 << QList<QPointF>{{1, 1}, {19, 1}, {1, 9}, {19, 9}};
}

void TstItemGeometry::shapeOutlineCoversItsShape()
{
    QFETCH(ShapeKind, kind);
    QFETCH(double, cornerRadius);
    QFETCH(QList<QPointF>, inside);
    QFETCH(QList<QPointF>, outside);
    ShapeItem item;
    item.box = QRectF(50, 30, 20, 10);
    item.shape = kind;
    item.cornerRadius = cornerRadius;
    const QPainterPath outline = shapeOutline(item);
    // Relative to the box, filling it edge to edge.
    QCOMPARE(outline.boundingRect(), QRectF(0, 0, 20, 10));
    QCOMPARE(misplacedPoints(outline, inside, outside), QString());
}

void TstItemGeometry::roundedShapeInAnInvertedBox()
{
    ShapeItem item;
    item.box = QRectF(50, 30, -20, 10);
    item.shape = ShapeKind::RoundedRectangle;
    item.cornerRadius = 3.0;
    QCOMPARE(shapeOutline(item).boundingRect(), QRectF(-20, 0, 20, 10));
}

void TstItemGeometry::doubleBandIsTheTwoLines_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QPointF>("along");  // a point on the path away from its ends and corners
    QTest::addColumn<QPointF>("normal"); // unit normal of the path there
    QTest::addColumn<QList<QPointF>>("inside");
    QTest::addColumn<QList<QPointF>>("outside");
    // The stroke is 3 mm wide: lines 1 mm wide whose centres lie 1 mm off the path.
    QPainterPath horizontal(QPointF(0, 0));
    horizontal.lineTo(30, 0);
    // Flat ends: nothing before the start or past the end.
    QTest::newRow("vodorovná čára") << horizontal << QPointF(15, 0) << QPointF(0, 1)
                                    << QList<QPointF>{{0.2, 1}, {29.8, -1}}
                                    << QList<QPointF>{{-0.2, 1}, {30.2, -1}};
    QPainterPath diagonal(QPointF(0, 0));
    diagonal.lineTo(30, 40);
    QTest::newRow("šikmá čára") << diagonal << QPointF(15, 20) << QPointF(-0.8, 0.6) << QList<QPointF>{}
                                << QList<QPointF>{};
    // Mitred corners: the outer line keeps its full corner.
    QPainterPath rectangle;
    rectangle.addRect(0, 0, 30, 20);
    QTest::newRow("obdélník") << rectangle << QPointF(15, 20) << QPointF(0, 1)
                              << QList<QPointF>{{-1.3, -1.3}, {31.3, 21.3}} << QList<QPointF>{{0, 0}, {-1.6, -1.6}};
}

void TstItemGeometry::doubleBandIsTheTwoLines()
{
    QFETCH(QPainterPath, path);
    QFETCH(QPointF, along);
    QFETCH(QPointF, normal);
    QFETCH(QList<QPointF>, inside);
    QFETCH(QList<QPointF>, outside);
    // The PDF writer strokes the two lines, the painter fills the band: both
    // must cover the same ground.
    constexpr double strokeWidth = 3.0;
    const DoubleLines lines = doubleLines(strokeWidth);
    QCOMPARE(lines.width, 1.0);
    QCOMPARE(lines.offset, 1.0);
    const QPainterPath band = doubleLineBand(path, strokeWidth);
    const double edge = 0.05;
    const double near = lines.offset - lines.width / 2, far = lines.offset + lines.width / 2;
    for (const double side : {1.0, -1.0}) {
        inside << along + side * lines.offset * normal << along + side * (near + edge) * normal
               << along + side * (far - edge) * normal;
        outside << along + side * (near - edge) * normal << along + side * (far + edge) * normal;
    }
    QCOMPARE(misplacedPoints(band, inside, outside), QString());
}

void TstItemGeometry::lineStyles_data()
{
    QTest::addColumn<LineStyle>("style");
    QTest::addColumn<Qt::PenStyle>("qtStyle"); // Qt's built-in pattern of that name, which the table follows
    QTest::addColumn<Qt::PenCapStyle>("frameCap");
    QTest::newRow("plná") << LineStyle::Solid << Qt::SolidLine << Qt::SquareCap;
    QTest::newRow("čárkovaná") << LineStyle::Dash << Qt::DashLine << Qt::FlatCap;
    QTest::newRow("tečkovaná") << LineStyle::Dot << Qt::DotLine << Qt::FlatCap;
    QTest::newRow("čerchovaná") << LineStyle::DashDot << Qt::DashDotLine << Qt::FlatCap;
    QTest::newRow("dvojtečkovaná čerchovaná") << LineStyle::DashDotDot << Qt::DashDotDotLine << Qt::FlatCap;
    QTest::newRow("dvojitá") << LineStyle::Double << Qt::SolidLine << Qt::FlatCap;
}

void TstItemGeometry::lineStyles()
{
    QFETCH(LineStyle, style);
    QFETCH(Qt::PenStyle, qtStyle);
    QFETCH(Qt::PenCapStyle, frameCap);
    const std::span<const double> dashes = dashPattern(style);
    QCOMPARE(QList<qreal>(dashes.begin(), dashes.end()), QPen(QBrush(Qt::black), 1.0, qtStyle).dashPattern());
    QCOMPARE(frameSideCap(style), frameCap);
}

void TstItemGeometry::frameSidesInItemOrder()
{
    const std::array<QLineF, 4> sides = frameSides(QRectF(10, 20, 30, 40));
    QCOMPARE(sides[0], QLineF(10, 20, 10, 60)); // left
    QCOMPARE(sides[1], QLineF(10, 20, 40, 20)); // top
    QCOMPARE(sides[2], QLineF(40, 20, 40, 60)); // right
    QCOMPARE(sides[3], QLineF(10, 60, 40, 60)); // bottom
}

QTEST_MAIN(TstItemGeometry)
#include "tst_item_geometry.moc"
