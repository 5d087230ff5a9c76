#pragma once
// Pages with every kind of primitive, varied by a seed, for round trips.

#include "page/page_items.h"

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
    text.runs.push_back(TextRun{QStringLiteral("úpěl ďábelské ódy 😀"), 2, qRgb(0, 0, 0), 0, 0.5, 7.9, 40.0, 1.5});
    text.rotation = seed % 2 ? 90 : 0;
    text.url = seed % 3 ? QString() : QStringLiteral("https://example.org/?q=%1").arg(seed);
    page.items.emplace_back(text);

    TextItem footer;
    footer.box = QRectF(10, 281, 190, 6);
    footer.object = QStringLiteral("Strana");
    footer.deferred = DeferredText{QStringLiteral("Strana %1 z ").arg(seed + 1) + totalPagesToken, 0,
                                   qRgb(0, 0, 0), 0, 2, 1, QMarginsF(0.5, 0.5, 0.5, 0.5)};
    page.items.emplace_back(footer);

    LineItem line;
    line.box = QRectF(10, 40, 190, 0);
    line.object = QStringLiteral("Čára");
    line.p1 = QPointF(0, 0);
    line.p2 = QPointF(190, 0);
    line.stroke = Stroke{qRgb(0, 0, 255), 0.3, LineStyle::DashDot};
    page.items.emplace_back(line);

    for (int k = 0; k < 5; ++k) {
        ShapeItem shape;
        shape.box = QRectF(10 + 20 * k, 50, 15, 10 + s);
        shape.object = QStringLiteral("Tvar");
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
    if (seed % 2)
        link.url = QStringLiteral("mailto:ucetni@example.cz");
    else
        link.targetPage = seed / 2, link.targetY = 12.5;
    page.items.emplace_back(link);
    return page;
}

} // namespace sestava::page::testing
