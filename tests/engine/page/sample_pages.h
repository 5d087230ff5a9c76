/*
 * Builds page content for the page tests: samplePage() derives a full page from a seed, and
 * version1Page() writes the bytes of an old page by hand beside the page they must decode to. The
 * same seed gives an equal page each time, so a test can keep just the number and build the page
 * again to compare. Remainders of the seed switch optional parts on and off, so a few seeds reach
 * different branches. Item order matters to callers: the codec tests pick items by index and
 * expect the link last.
 */
#pragma once
// Pages with every kind of primitive, varied by a seed, for round trips.

#include "page/byte_io.h"
#include "page/page_items.h"

#include <QByteArray>

#include <utility>

namespace sestava::page::testing {

inline PreparedPage samplePage(int seed)
{
    const double s = seed * 0.37;
    PreparedPage page;
    page.size = QSizeF(210.0, 297.0);

    FrameItem frame;
    frame.box = QRectF(10 + s, 10, 190, 8.25);
    frame.object = QStringLiteral("Rámeček");
    frame.fill = qRgba(255, 240, 200, 255);
    frame.sides[1] = Stroke{qRgb(0, 0, 0), 0.26, LineStyle::Solid};
    frame.sides[3] = Stroke{qRgb(200, 0, 0), 0.5, LineStyle::Double};
    page.items.emplace_back(frame);

    TextItem text;
    text.box = QRectF(10, 20 + s, 100, 12);
    text.object = QStringLiteral("Jméno");
    text.runs.push_back(TextRun{QStringLiteral("Příliš žluťoučký kůň %1").arg(seed), 1, qRgb(10, 20, 30),
                                std::uint8_t(RunFlag::Underline), 0.5, 3.7, 61.25, 0.0});
    // The emoji takes two UTF-16 units and four UTF-8 bytes, so a string length counted in the
    // wrong unit would show up here.
    text.runs.push_back(TextRun{QStringLiteral("úpěl ďábelské ódy 😀"), 2, qRgb(0, 0, 0), 0, 0.5, 7.9, 40.0, 1.5});
    text.rotation = seed % 2 ? 90 : 0;
    text.url = seed % 3 ? QString() : QStringLiteral("https://example.org/?q=%1").arg(seed);
    text.role = BandRole(seed % bandRoleCount);
    // Seeds divisible by 7, 0 among them, leave the text without a value. The others reach Kind(2)
    // to Kind(7), and each kind fills just the fields that belong to it; seed 1 gives Kind(2).
    if (seed % 7) {
        CellValue value;
        value.kind = CellValue::Kind(seed % 7 + 1); // Number ... Text
        value.date = value.kind == CellValue::Kind::Date || value.kind == CellValue::Kind::DateTime
            ? QDate(2024, 3, 5).addDays(seed)
            : QDate();
        value.time = value.kind == CellValue::Kind::DateTime || value.kind == CellValue::Kind::Time
            ? QTime(14, 5, 30, 250)
            : QTime();
        if (value.kind == CellValue::Kind::Number || value.kind == CellValue::Kind::Currency
            || value.kind == CellValue::Kind::Bool)
            value.number = seed % 2 ? 1234.5 + seed : -0.25;
        value.text = value.kind == CellValue::Kind::Text ? QStringLiteral("Žluťoučký %1").arg(seed) : QString();
        value.format = seed % 2 ? QStringLiteral("#,##0.00 Kč") : QString();
        value.numberFormat = QStringLiteral("#,##0.00 \"Kč\"");
        text.value = SharedCellValue(value);
    }
    page.items.emplace_back(text);

    // A second value of the same object shares its formats in the string table.
    TextItem amount = text;
    // The copy keeps the runs, link and value of the first text; the box moves down from y = 20 +
    // s to 30 + s.
    amount.box.translate(0, 10);
    amount.role = BandRole::DataFooter;
    page.items.emplace_back(amount);

    TextItem footer;
    footer.box = QRectF(10, 281, 190, 6);
    footer.object = QStringLiteral("Strana");
    footer.deferred = DeferredText{QStringLiteral("Strana %1 z ").arg(seed + 1) + totalPagesToken, 0,
                                   qRgb(0, 0, 0), 0, 2, 1, QMarginsF(0.5, 0.5, 0.5, 0.5)};
    page.items.emplace_back(footer);

    LineItem line;
    line.box = QRectF(10, 40, 190, 0);
    line.object = QStringLiteral("Čára");
    // The end points count from the corner of the box, not of the page: p2.x equals the box's
    // width of 190.
    line.p1 = QPointF(0, 0);
    line.p2 = QPointF(190, 0);
    line.stroke = Stroke{qRgb(0, 0, 255), 0.3, LineStyle::DashDot};
    line.role = BandRole::PageFooter;
    page.items.emplace_back(line);

    for (int k = 0; k < 5; ++k) {
        ShapeItem shape;
        shape.box = QRectF(10 + 20 * k, 50, 15, 10 + s);
        shape.object = QStringLiteral("Tvar");
        // k runs through the five shape kinds the codec accepts, 0 to 4, and pairs each with the
        // line style of the same number. Odd k gets a half-transparent fill, even k gets 0, which
        // means no fill.
        shape.shape = ShapeKind(k);
        shape.fill = k % 2 ? qRgba(0, 128, 0, 128) : 0;
        shape.stroke = Stroke{qRgb(0, 0, 0), 0.2 * (k + 1), LineStyle(k)};
        shape.cornerRadius = k == 1 ? 2.5 : 0.0;
        page.items.emplace_back(shape);
    }

    PathItem path;
    path.box = QRectF(120, 50, 40, 20);
    path.object = QStringLiteral("Graf");
    path.path.moveTo(0, 0);
    path.path.lineTo(10, 5 + s);
    path.path.cubicTo(15, 0, 20, 20, 40, 10);
    path.path.addRect(1, 1, 3, 3);
    // QPainterPath starts with the odd-even rule, so a codec that dropped the rule would give back
    // a path that compares unequal.
    path.path.setFillRule(Qt::WindingFill);
    path.fill = qRgb(255, 0, 255);
    path.stroke = Stroke{qRgb(1, 2, 3), 0.1, LineStyle::Dot};
    page.items.emplace_back(path);

    ImageItem image;
    image.box = QRectF(150, 10, 40, 20);
    image.object = QStringLiteral("Logo");
    image.image = std::uint32_t(seed % 4);
    if (seed % 2)
        image.clip = QRectF(150, 10, 30, 15);
    page.items.emplace_back(image);

    GradientItem gradient;
    gradient.box = QRectF(20, 200, 60 + s, 30);
    gradient.object = QStringLiteral("Přechod");
    gradient.kind = GradientKind(seed % 2);
    gradient.from = QPointF(1.5, 2);
    gradient.to = QPointF(60, 30 - s);
    gradient.start = qRgb(255, 255, 255);
    // qRgb() keeps the low eight bits of each channel, so seeds above 182 wrap instead of failing:
    // seed 1000 gives -818, stored as 206.
    gradient.end = qRgb(218, 214, 182 - seed);
    if (seed % 3 == 1) {
        gradient.area.moveTo(0, 0);
        gradient.area.cubicTo(10, 30, 40, 0, 60, 30);
        gradient.area.closeSubpath();
    }
    page.items.emplace_back(gradient);

    LinkItem link;
    link.box = QRectF(10, 70, 50, 5);
    link.object = QString(); // an item without a template object
    // Odd seeds link to an address, even ones to a page: seed 4 points at page 2. The comma keeps
    // both target assignments under the else.
    if (seed % 2)
        link.url = QStringLiteral("mailto:ucetni@example.cz");
    else
        link.targetPage = seed / 2, link.targetY = 12.5;
    page.items.emplace_back(link);
    return page;
}

// A page as version 1 of the page codec wrote it (a shape and a text, no
// band roles, no values), byte by byte, and the page it holds.
inline std::pair<QByteArray, PreparedPage> version1Page()
{
    PreparedPage page;
    page.size = QSizeF(100, 80);
    ShapeItem shape;
    shape.box = QRectF(1, 2, 3, 4);
    shape.object = QStringLiteral("Tvar");
    shape.stroke = Stroke{qRgb(0, 0, 0), 0.2, LineStyle::Dash};
    page.items.emplace_back(shape);
    TextItem text;
    text.box = QRectF(5, 6, 50, 5);
    text.object = QStringLiteral("Částka");
    text.runs.push_back(TextRun{QStringLiteral("1 234,50 Kč"), 0, qRgb(0, 0, 0), 0, 0.5, 3.5, 20.0, 0.0});
    page.items.emplace_back(text);

    QByteArray bytes;
    // The fields are written one by one because encodePage() would produce the current layout. The
    // values must stay in step with the page built above.
    detail::ByteWriter w(bytes);
    w.u8(1);
    w.f64(100);
    w.f64(80);
    // The name table: its count, then the names. Items refer to them by position, so the shape
    // below writes 0 and the text writes 1.
    w.varint(2);
    w.string(shape.object);
    w.string(text.object);
    w.varint(2);
    const auto rect = [&w](const QRectF& r) {
        w.f64(r.x());
        w.f64(r.y());
        w.f64(r.width());
        w.f64(r.height());
    };
    w.u8(3); // ShapeItem
    w.varint(0);
    // In this layout the box follows the name index directly; the current one has a band role byte
    // between them.
    rect(shape.box);
    w.u8(0);  // rectangle
    w.u32(0); // no fill
    w.u32(shape.stroke.color);
    w.f64(shape.stroke.width);
    w.u8(std::uint8_t(LineStyle::Dash));
    w.f64(0.0); // corner radius
    w.u8(1);    // TextItem
    w.varint(1);
    rect(text.box);
    w.varint(1);
    const TextRun& run = text.runs.front();
    // The text of a run stands inline, unlike the object names, which go through the table.
    w.string(run.text);
    w.u16(run.font);
    w.u32(run.color);
    w.u8(run.flags);
    w.f64(run.x);
    w.f64(run.baseline);
    w.f64(run.width);
    w.f64(run.wordSpacing);
    w.svarint(0);       // rotation
    w.string({});       // url
    w.u8(0);            // not deferred
    w.finish();
    return {bytes, page};
}

} // namespace sestava::page::testing
