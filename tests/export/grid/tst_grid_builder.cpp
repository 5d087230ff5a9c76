// The grid builder: page layouts in, rows, columns, merges and borders out;
// the report walk into one sheet or a sheet per page; fixed character cells.

#include "export/grid/grid_builder.h"

#include <QTest>

using namespace sestava;
using namespace sestava::exporting;
using namespace Qt::StringLiterals;

namespace {

using Layout = std::vector<page::Item>;

// Pages are put together by hand from texts, frames, lines and pictures with known millimetre
// positions, then turned into a grid, and the grid is compared with expected strings. For single
// pages, build first collects the column edges and then makes the rows and cells from them;
// forEachGridPage is tested for whole reports, and buildCharPage for fixed character cells. The
// describe, widths and heights helpers flatten a grid into short text, so an expected layout fits
// in one table row. Each test makes its own report, which supplies the font ids its texts use.
constexpr double em = 10.0 * 25.4 / 72.0; // the test font's size in mm

// A one-line text laid out in `box` as the fill does it: 0.5 mm padding,
// 2 mm per character, placed by `align`.
page::TextItem text(page::PreparedReport& report, const QRectF& box, const QString& content,
                    CellHAlign align = CellHAlign::Left, bool bold = false)
{
    page::TextItem item;
    item.box = box;
    page::TextRun run;
    run.text = content;
    run.font = report.fontId({u"Liberation Sans"_s, 10.0, bold, false});
    run.width = 2.0 * content.size();
    // The item stores no alignment, just the position and width of the run, so the builder has to
    // work the alignment out from these. With "120" (6 mm) in a box 30 mm wide, x is 0.5 for left,
    // 23.5 for right and 12 for centre.
    run.x = align == CellHAlign::Left    ? 0.5
            : align == CellHAlign::Right ? box.width() - 0.5 - run.width
                                         : (box.width() - run.width) / 2.0;
    run.baseline = 0.5 + 0.8 * em;
    item.runs.push_back(run);
    return item;
}

page::Stroke solid(double width = 0.2)
{
    return {0xff000000, width, page::LineStyle::Solid};
}

// A fill of 0 is fully transparent and stands for no fill. All four sides get the same stroke.
page::FrameItem frame(const QRectF& box, QRgb fill = 0, page::Stroke side = solid())
{
    page::FrameItem item;
    item.box = box;
    item.fill = fill;
    item.sides.fill(side);
    return item;
}

// The end points are stored relative to the top-left corner of the normalised box, so a line may
// be given in either direction. From (13, 39) to (53, 39) the box is 40 x 0 mm, p1 is (0, 0) and
// p2 is (40, 0).
page::LineItem line(QPointF a, QPointF b, page::Stroke stroke = solid())
{
    page::LineItem item;
    item.box = QRectF(a, b).normalized();
    item.p1 = a - item.box.topLeft();
    item.p2 = b - item.box.topLeft();
    item.stroke = stroke;
    return item;
}

// The default size is A4 portrait. Items are taken by value, so a test that needs the same layout
// twice passes a copy and others move theirs in.
page::PreparedPage pageOf(Layout items, QSizeF size = {210, 297})
{
    page::PreparedPage page;
    page.size = size;
    page.items = std::move(items);
    return page;
}

// u"r,c=text"_s per content cell, u"r,c rsxcs=text"_s when merged.
QStringList describe(const GridPage& grid)
{
    QStringList out;
    for (const GridRow& row : grid.rows) {
        for (const GridCell& cell : row.cells) {
            // Cells that hold nothing but borders or fill are left out; tests that care about them
            // use cellAt.
            if (!cell.hasContent())
                continue;
            QString place = u"%1,%2"_s.arg(cell.row).arg(cell.column);
            if (cell.isMerge())
                place += u" %1x%2"_s.arg(cell.rowSpan).arg(cell.columnSpan);
            // Line breaks inside a cell show as |, which keeps each cell on one line of the
            // expected list.
            out << place + u'=' + QString(cell.text).replace(u'\n', u'|');
        }
    }
    return out;
}

// The columns are kept beside the grid because cells name their columns by index, while the widths
// come from the GridColumns object.
struct Built {
    GridColumns columns;
    GridPage grid;
};

// The order matters: the columns must have seen the page before buildGridPage places cells in
// them. Both steps get the same options, so an item the filter drops from the columns is judged
// the same way in the grid.
Built build(const page::PreparedReport& report, const page::PreparedPage& page, const GridOptions& options)
{
    Built b{GridColumns(options.tolerance), {}};
    b.columns.addPage(page, options.keep);
    b.grid = buildGridPage(page, 0, report, b.columns, options);
    return b;
}

// Looks for a cell by its own row and column, not by the area a merge covers. The result is null
// when there is no such cell, so tests verify it before use, and it points into the grid, which
// must outlive it.
const GridCell* cellAt(const GridPage& grid, int row, int column)
{
    for (const GridRow& r : grid.rows)
        for (const GridCell& c : r.cells)
            if (c.row == row && c.column == column)
                return &c;
    return nullptr;
}

// One decimal is enough to tell the layouts apart and hides floating-point noise from subtracting
// edges.
QString heights(const GridPage& grid)
{
    QStringList out;
    for (const GridRow& row : grid.rows)
        out << QString::number(row.height, 'f', 1);
    return out.join(u' ');
}

QString widths(const GridColumns& columns)
{
    QStringList out;
    for (double w : columns.widths())
        out << QString::number(w, 'f', 1);
    return out.join(u' ');
}

// A left-aligned text of several lines, `gap` mm from one baseline to the
// next, its box from column `column` and `top` mm down (10 cpi cells).
page::TextItem multiLine(page::PreparedReport& report, int column, double top, const QStringList& lines,
                         double gap)
{
    page::TextItem item;
    // The half millimetre taken off here is put back by run.x, so the text itself starts exactly
    // on the column's left edge: column 2 gives 5.08 mm.
    item.box = QRectF(column * 2.54 - 0.5, top, 60, gap * double(lines.size()) + 2.0);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        page::TextRun run;
        run.text = lines[i];
        run.font = report.fontId({u"Liberation Sans"_s, 10.0, false, false});
        run.width = 2.0 * lines[i].size();
        run.x = 0.5;
        // The first baseline lies 3.32 mm below the top of the box, and each further line adds the
        // gap. A text at 2.0 mm with a gap of 3.0 has baselines at 5.32 and 8.32 mm.
        run.baseline = 0.5 + 0.8 * em + gap * double(i);
        item.runs.push_back(run);
    }
    return item;
}

} // namespace

// Each slot builds its own report and layout, so the tests don't depend on one another or on their
// order.
class TestGridBuilder : public QObject {
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void frameGivesBordersAndFill();
    void lineBorderMovesWithDroppedRows();
    void cellStyleFromText();
    void picturesAnchorAtTheirCell();
    void oneSheetAndPerPage();
    void emptyReportWalksWithoutPages();
    void fixedCells();
    void charRowsKeepEveryLine_data();
    void charRowsKeepEveryLine();
    void charLinesYieldToText();
};

// The number in the first column picks a case of the switch in layouts(), so the two lists have to
// be changed together. Columns and rows are expected as widths and heights in mm, from the first
// edge in use rather than from the page's border.
void TestGridBuilder::layouts_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("emptyLines");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<QString>("columnWidths");
    QTest::addColumn<QString>("rowHeights");
    QTest::addColumn<QStringList>("cells");

    // 0: a list: header and two rows in two aligned columns.
    QTest::newRow("aligned columns") << 0 << true << 1.0 << u"40.0 30.0"_s << u"5.0 5.0 5.0"_s
                                     << QStringList{u"0,0=Jméno"_s, u"0,1=Částka"_s, u"1,0=Novák"_s, u"1,1=120"_s,
                                                    u"2,0=Svoboda"_s, u"2,1=80"_s};
    // 1: the data column starts 0.4 mm right of its header.
    QTest::newRow("near edges are one") << 1 << true << 1.0 << u"40.0 30.0"_s << u"5.0 5.0"_s
                                        << QStringList{u"0,0=Jméno"_s, u"0,1=Částka"_s, u"1,0=Novák"_s, u"1,1=120"_s};
    // The left edges 10 and 10.4 mm are now too far apart to be joined, which leaves a column of
    // 0.4 mm. The header starts at 10 and so spans columns 0 and 1, while the name starts at 10.4,
    // in column 1.
    QTest::newRow("tolerance below the offset")
        << 1 << true << 0.1 << u"0.4 39.6 30.0"_s << u"5.0 5.0"_s
        << QStringList{u"0,0 1x2=Jméno"_s, u"0,2=Částka"_s, u"1,1=Novák"_s, u"1,2=120"_s};
    // 2: a title over both columns.
    QTest::newRow("wide title merges")
        << 2 << true << 1.0 << u"40.0 30.0"_s << u"8.0 5.0"_s
        << QStringList{u"0,0 1x2=Přehled plateb"_s, u"1,0=Novák"_s, u"1,1=120"_s};
    // 3: B starts inside A's box, lower and further right.
    QTest::newRow("overlap: merge stops where a text starts")
        << 3 << true << 1.0 << u"20.0 20.0 30.0"_s << u"2.0 3.0 2.0"_s << QStringList{u"0,0 1x2=A"_s, u"1,1 2x2=B"_s};
    // 4: two texts with the same top-left corner.
    QTest::newRow("overlap: same corner joins") << 4 << true << 1.0 << u"40.0"_s << u"5.0"_s
                                                << QStringList{u"0,0=první|druhý"_s};
    // 5: two lines with a gap of 15 mm.
    QTest::newRow("empty lines kept") << 5 << true << 1.0 << u"40.0"_s << u"5.0 15.0 5.0"_s
                                      << QStringList{u"0,0=nahoře"_s, u"2,0=dole"_s};
    // Without the gap row the second text moves from row 2 up to row 1.
    QTest::newRow("empty lines dropped") << 5 << false << 1.0 << u"40.0"_s << u"5.0 5.0"_s
                                         << QStringList{u"0,0=nahoře"_s, u"1,0=dole"_s};
    // 6: a text two rows high beside two one-row texts.
    QTest::newRow("tall text merges rows")
        << 6 << true << 1.0 << u"30.0 30.0"_s << u"5.0 5.0"_s << QStringList{u"0,0 2x1=Adresa"_s, u"0,1=Praha"_s, u"1,1=Brno"_s};
}

void TestGridBuilder::layouts()
{
    QFETCH(int, layout);
    QFETCH(bool, emptyLines);
    QFETCH(double, tolerance);
    QFETCH(QString, columnWidths);
    QFETCH(QString, rowHeights);
    QFETCH(QStringList, cells);

    page::PreparedReport report;
    Layout items;
    // Puts a left-aligned text on the page; the order of the calls is the order of the items.
    auto add = [&](const QRectF& box, const QString& s) { items.emplace_back(text(report, box, s)); };
    switch (layout) {
    case 0:
        add({10, 10, 40, 5}, u"Jméno"_s);
        add({50, 10, 30, 5}, u"Částka"_s);
        add({10, 15, 40, 5}, u"Novák"_s);
        add({50, 15, 30, 5}, u"120"_s);
        add({10, 20, 40, 5}, u"Svoboda"_s);
        add({50, 20, 30, 5}, u"80"_s);
        break;
    case 1:
        add({10, 10, 40, 5}, u"Jméno"_s);
        add({50, 10, 30, 5}, u"Částka"_s);
        // This box starts at 10.4 mm but still ends at 50, so its left edge is the only one that
        // differs from the header's.
        add({10.4, 15, 39.6, 5}, u"Novák"_s);
        add({50, 15, 30, 5}, u"120"_s);
        break;
    case 2:
        // The title reaches from 10 to 80 mm. The edge at 50 that splits it comes from the row
        // below, which is why it becomes a merge of two columns.
        add({10, 2, 70, 8}, u"Přehled plateb"_s);
        add({10, 10, 40, 5}, u"Novák"_s);
        add({50, 10, 30, 5}, u"120"_s);
        break;
    case 3:
        add({10, 10, 40, 5}, u"A"_s);
        // The edges are 10, 30, 50 and 80 mm across and 10, 12, 15 and 17 mm down. A would cover
        // rows 0 and 1, but B starts in row 1, column 1, inside that area, so A is held to row 0
        // and keeps its two columns.
        add({30, 12, 50, 5}, u"B"_s);
        break;
    case 4:
        add({10, 10, 40, 5}, u"první"_s);
        // With the same box as the first text, this one can't get a cell of its own; both texts
        // end up in one cell, a line each, in item order.
        add({10, 10, 40, 5}, u"druhý"_s);
        break;
    case 5:
        add({10, 10, 40, 5}, u"nahoře"_s);
        // The first box ends at 15 mm and this one starts at 30, which makes the 15 mm row between
        // them.
        add({10, 30, 40, 5}, u"dole"_s);
        break;
    case 6:
        // The address is 10 mm high, and the edge at 15 mm between the two texts on the right cuts
        // it into two rows.
        add({10, 10, 30, 10}, u"Adresa"_s);
        add({40, 10, 30, 5}, u"Praha"_s);
        add({40, 15, 30, 5}, u"Brno"_s);
        break;
    }
    GridOptions options;
    options.emptyLines = emptyLines;
    options.tolerance = tolerance;
    const Built b = build(report, pageOf(std::move(items)), options);
    QCOMPARE(widths(b.columns), columnWidths);
    QCOMPARE(heights(b.grid), rowHeights);
    QCOMPARE(describe(b.grid), cells);
}

void TestGridBuilder::frameGivesBordersAndFill()
{
    // A filled frame around two texts that sit 0.5 mm inside it.
    page::PreparedReport report;
    const QRgb yellow = qRgb(255, 255, 0);
    Layout items;
    // The frame's edges lie at 10 and 80 mm, those of the texts at 10.5 and 79.5. The default
    // tolerance has to join them, or thin extra rows and columns would appear; the counts of two
    // columns and one row below check this.
    items.emplace_back(frame({10, 10, 70, 10}, yellow, solid(0.5)));
    items.emplace_back(text(report, {10.5, 10.5, 39.5, 9}, u"Celkem"_s));
    items.emplace_back(text(report, {50, 10.5, 29.5, 9}, u"200"_s, CellHAlign::Right));
    const Built b = build(report, pageOf(std::move(items)), {});
    QCOMPARE(b.columns.count(), 2);
    QCOMPARE(int(b.grid.rows.size()), 1);
    QCOMPARE(describe(b.grid), (QStringList{u"0,0=Celkem"_s, u"0,1=200"_s}));
    const GridCell* left = cellAt(b.grid, 0, 0);
    const GridCell* right = cellAt(b.grid, 0, 1);
    QVERIFY(left && right);
    QCOMPARE(left->style.fill, yellow);
    QCOMPARE(right->style.fill, yellow);
    QVERIFY(left->style.borders[SideLeft].visible());
    QVERIFY(left->style.borders[SideTop].visible());
    QVERIFY(left->style.borders[SideBottom].visible());
    // The frame's side belongs to the outer edge of the group, so the inner edge between the two
    // texts has no border on either cell, though the fill covers both.
    QVERIFY(!left->style.borders[SideRight].visible());
    QVERIFY(right->style.borders[SideRight].visible());
    QVERIFY(!right->style.borders[SideLeft].visible());
    QCOMPARE(right->style.borders[SideTop].width, 0.5);
    // The run of "200" is 6 mm wide and starts at 23 mm in a box of 29.5, leaving 0.5 mm on the
    // right, from which right alignment is read.
    QCOMPARE(right->style.hAlign, CellHAlign::Right);
    QCOMPARE(left->style.hAlign, CellHAlign::Left);
}

void TestGridBuilder::lineBorderMovesWithDroppedRows()
{
    // A frame 3 mm larger than its text on every side: with empty lines
    // dropped, the frame's top and bottom stay on the text's row.
    page::PreparedReport report;
    Layout items;
    items.emplace_back(frame({10, 10, 46, 11}));
    items.emplace_back(text(report, {13, 13, 40, 5}, u"V rámečku"_s));
    // A line under a second text, 4 mm below it.
    items.emplace_back(text(report, {13, 30, 40, 5}, u"Podtrženo"_s));
    // The line has no height and lies 4 mm below the text's bottom edge at 35 mm, so it adds an
    // edge of its own at 39.
    items.emplace_back(line({13, 39}, {53, 39}));

    GridOptions keep;
    // A copy of the items is passed, as the second build needs the same layout.
    const Built all = build(report, pageOf(items), keep);
    // The heights follow from the edges at 10, 13, 18, 21, 30, 35 and 39 mm: frame top, text,
    // frame bottom, second text, line.
    QCOMPARE(heights(all.grid), u"3.0 5.0 3.0 9.0 5.0 4.0"_s);
    // The frame's sides in the empty rows around the text are blank cells with borders.
    const GridCell* corner = cellAt(all.grid, 0, 0);
    QVERIFY(corner && !corner->hasContent());
    QVERIFY(corner->style.borders[SideTop].visible() && corner->style.borders[SideLeft].visible());

    GridOptions drop;
    drop.emptyLines = false;
    const Built b = build(report, pageOf(items), drop);
    // Four of the six rows hold no text and go. What is left are the two text rows of 5 mm.
    QCOMPARE(heights(b.grid), u"5.0 5.0"_s);
    // Dropping rows leaves the columns as they were: the strip from 10 to 13 mm beside the text is
    // still column 0, so the text stays in column 1.
    const GridCell* framed = cellAt(b.grid, 0, 1);
    QVERIFY(framed);
    QCOMPARE(framed->text, u"V rámečku"_s);
    QVERIFY(framed->style.borders[SideTop].visible());
    QVERIFY(framed->style.borders[SideBottom].visible());
    // The line was the bottom edge of a dropped row, and its border is now expected on the bottom
    // of the text's row above.
    const GridCell* underlined = cellAt(b.grid, 1, 1);
    QVERIFY(underlined);
    QVERIFY(underlined->style.borders[SideBottom].visible());
}

void TestGridBuilder::cellStyleFromText()
{
    page::PreparedReport report;
    Layout items;
    page::TextItem two = text(report, {10, 10, 60, 12}, u"první řádek"_s, CellHAlign::Centre, true);
    // The copy is taken before the first run gets its colour, so the two runs differ in colour but
    // share font and position. The cell is expected to have the first run's colour.
    page::TextRun second = two.runs.front();
    second.text = u"druhý"_s;
    // A baseline 5 mm lower makes the run a second line, which the cell shows as a line break with
    // wrapping switched on.
    second.baseline += 5.0;
    second.flags = std::uint8_t(page::RunFlag::Underline);
    two.runs.push_back(second);
    two.runs.front().color = qRgb(200, 0, 0);
    // Both runs are underlined, so the cell's underline holds for its whole text.
    two.runs.front().flags = std::uint8_t(page::RunFlag::Underline);
    two.url = u"https://example.org/"_s;
    items.emplace_back(two);
    const Built b = build(report, pageOf(std::move(items)), {});
    const GridCell* cell = cellAt(b.grid, 0, 0);
    QVERIFY(cell);
    QCOMPARE(cell->text, u"první řádek\ndruhý"_s);
    QVERIFY(cell->style.wrap);
    QVERIFY(cell->style.font.bold);
    QCOMPARE(cell->style.font.family, u"Liberation Sans"_s);
    QCOMPARE(cell->style.font.sizePt, 10.0);
    QVERIFY(cell->style.underline);
    QCOMPARE(cell->style.color, qRgb(200, 0, 0));
    QCOMPARE(cell->style.hAlign, CellHAlign::Centre);
    QCOMPARE(cell->url, u"https://example.org/"_s);
}

void TestGridBuilder::picturesAnchorAtTheirCell()
{
    page::PreparedReport report;
    Layout items;
    items.emplace_back(text(report, {10, 10, 40, 5}, u"Logo:"_s));
    page::ImageItem image;
    // The picture reaches from 10 to 25 mm down, and the text's bottom edge at 15 splits that into
    // two rows, hence the row span of 2. Its left edge at 50 mm meets the end of the text, which
    // puts it in column 1 with no offset.
    image.box = QRectF(50, 10, 20, 15);
    items.emplace_back(image);
    const Built b = build(report, pageOf(std::move(items)), {});
    QCOMPARE(b.grid.pictures.size(), std::size_t(1));
    const GridPicture& p = b.grid.pictures.front();
    QCOMPARE(p.row, 0);
    QCOMPARE(p.column, 1);
    QCOMPARE(p.rowSpan, 2);
    QCOMPARE(p.columnSpan, 1);
    QCOMPARE(p.offset, QPointF(0, 0));
    QCOMPARE(p.size, QSizeF(20, 15));
    // The picture is named by its index among the page's items; the text before it is item 0.
    QCOMPARE(p.item, 1);
    // The picture's rows are not empty rows: they stay without EmptyLines.
    GridOptions drop;
    drop.emptyLines = false;
    const Built dropped = build(report, pageOf({image}), drop);
    // Alone on the page the picture makes a single row, which stays although it has no text.
    QCOMPARE(dropped.grid.rows.size(), std::size_t(1));
}

void TestGridBuilder::oneSheetAndPerPage()
{
    page::PreparedReport report;
    for (int i = 0; i < 3; ++i) {
        Layout items;
        items.emplace_back(text(report, {10, 5, 190, 5}, u"Záhlaví %1"_s.arg(i + 1)));
        items.emplace_back(text(report, {10, 20, 40, 5}, u"Řádek %1"_s.arg(i + 1)));
        // Page 2 has a column the others lack.
        if (i == 1)
            items.emplace_back(text(report, {60, 20, 30, 5}, u"navíc"_s));
        report.pages().append(pageOf(std::move(items)));
    }
    report.pages().finish();

    GridOptions options;
    options.emptyLines = false;
    // Page headers are left out by the filter.
    options.keep = [](const page::Item& item) {
        const auto* t = std::get_if<page::TextItem>(&item);
        return !t || !t->runs.front().text.startsWith(u"Záhlaví"_s);
    };

    QStringList seen;
    std::vector<int> progress;
    GridSheetCallbacks callbacks;
    // The widths go into the same list as the pages, so the comparison also proves that the sheet
    // begins before its pages arrive.
    callbacks.beginSheet = [&](const GridColumns& columns) {
        seen << u"list %1"_s.arg(widths(columns));
        return true;
    };
    callbacks.page = [&](const GridPage& grid, const page::PreparedPage&) {
        // In one sheet the cells carry row numbers counted through the whole sheet, and firstRow
        // tells where the page starts: page 2 begins at row 1 and its cell reads 1,0.
        seen << u"strana %1 od %2%3: %4"_s
                    .arg(grid.pageIndex + 1)
                    .arg(grid.firstRow)
                    .arg(grid.pageBreakBefore ? u" zlom"_s : QString())
                    .arg(describe(grid).join(u' '));
        return true;
    };
    callbacks.progress = [&](int done, int total) {
        // Packs both numbers into one, so step 2 of 6 becomes 26. This works while the total stays
        // below ten.
        progress.push_back(done * 10 + total);
        return true;
    };
    QString error;
    QVERIFY(forEachGridPage(report, options, GridSheets::OneSheet, callbacks, &error));
    // The sheet already begins with the column that page 2 alone needs (60 to 90 mm, with a gap
    // column of 10 mm before it), so the columns of all pages are gathered before the first page
    // is handed out.
    QCOMPARE(seen, (QStringList{u"list 40.0 10.0 30.0"_s, u"strana 1 od 0: 0,0=Řádek 1"_s,
                                u"strana 2 od 1 zlom: 1,0=Řádek 2 1,2=navíc"_s, u"strana 3 od 2 zlom: 2,0=Řádek 3"_s}));
    // Three pages give six steps, because one sheet takes two passes: one for the columns and one
    // for the rows.
    QCOMPARE(progress, (std::vector<int>{16, 26, 36, 46, 56, 66}));

    // The callbacks append to these lists, so both are emptied before the next walk.
    seen.clear();
    progress.clear();
    QVERIFY(forEachGridPage(report, options, GridSheets::PerPage, callbacks, &error));
    // With a sheet per page the widths follow each page alone, the rows start at 0 again and no
    // page break is marked.
    QCOMPARE(seen, (QStringList{u"list 40.0"_s, u"strana 1 od 0: 0,0=Řádek 1"_s, u"list 40.0 10.0 30.0"_s,
                                u"strana 2 od 0: 0,0=Řádek 2 0,2=navíc"_s, u"list 40.0"_s, u"strana 3 od 0: 0,0=Řádek 3"_s}));
    // Columns and rows of a page are made in one step here, so the total is the number of pages.
    QCOMPARE(progress, (std::vector<int>{13, 23, 33}));

    // A false from a callback stops the walk.
    int pages = 0;
    // Returns true for the first page and false for the second; page 3 must not be reached.
    callbacks.page = [&](const GridPage&, const page::PreparedPage&) { return ++pages < 2; };
    QVERIFY(!forEachGridPage(report, options, GridSheets::OneSheet, callbacks, &error));
    QCOMPARE(pages, 2);
    // A stopped walk returns false but sets no error, which lets a caller tell a cancelled export
    // from a failed one.
    QVERIFY(error.isEmpty());
}

void TestGridBuilder::emptyReportWalksWithoutPages()
{
    // One sheet, no columns, no pages, no error.
    page::PreparedReport report;
    report.pages().finish();
    QString error;
    int sheets = 0;
    GridSheetCallbacks callbacks;
    callbacks.beginSheet = [&](const GridColumns& columns) {
        ++sheets;
        // Returning false would stop the walk, so an unexpected column shows up as a failure of
        // the call below.
        return columns.count() == 0;
    };
    QVERIFY(forEachGridPage(report, {}, GridSheets::OneSheet, callbacks, &error));
    QCOMPARE(sheets, 1);
    QVERIFY(error.isEmpty());
}

void TestGridBuilder::fixedCells()
{
    // 10 cpi and 6 lpi: cells of 2.54 x 4.233 mm on a page of 100 x 50 mm.
    const double cw = 2.54;
    const double ch = 25.4 / 6.0;
    page::PreparedReport report;
    Layout items;
    // Left-aligned from column 2, row 1.
    items.emplace_back(text(report, {2 * cw - 0.5, ch, 30, ch}, u"Účet"_s, CellHAlign::Left, true));
    // Right-aligned to end at column 20 (exclusive), row 2.
    page::TextItem number = text(report, {30, 2 * ch, 20 * cw + 0.5 - 30, ch}, u"1 234"_s,
                                 CellHAlign::Right);
    // The box ends at 51.3 mm and its padding leaves the text ending at 50.8, the edge before
    // column 20. Five characters then take columns 15 to 19. By its left end, 40.8 mm, the text
    // would start in column 16, so for right-aligned text the right end has to decide.
    items.emplace_back(number);
    // A frame from column 1 to 25, rows 4 to 7; a double line on row 9.
    items.emplace_back(frame({1.5 * cw, 4.5 * ch, 24 * cw, 3 * ch}));
    // The line runs through the middle of cells 0 to 3 of row 9. At its ends it touches just one
    // side of the cell, so column 0 has no left part and column 3 no right part.
    items.emplace_back(line({0.5 * cw, 9.5 * ch}, {3.5 * cw, 9.5 * ch}, {0xff000000, 0.5, page::LineStyle::Double}));
    // Text on the frame's top side takes that row from the frame's top line.
    items.emplace_back(text(report, {5 * cw - 0.5, 4 * ch, 20, ch}, u"X"_s));

    CharGridOptions options;
    const CharPage p = buildCharPage(pageOf(std::move(items), {100, 50}), report, options);
    // Part cells count as whole ones: 100 / 2.54 is 39.4 and gives 40 columns, 50 / 4.233 is 11.8
    // and gives 12 rows.
    QCOMPARE(p.columns, 40);
    QCOMPARE(p.rows, 12);
    QCOMPARE(p.rowText(1), u"  Účet"_s);
    QCOMPARE(p.at(1, 2).flags, std::uint8_t(CharBold));
    QCOMPARE(p.rowText(2), u"               1 234"_s);
    QCOMPARE(p.at(2, 15).flags, std::uint8_t(0));
    QCOMPARE(p.rowText(4), u"     X"_s);

    // Without the text on this row the corner would also have a part to the right. The text
    // removes the horizontal parts of the whole row and leaves the downward ones at columns 1 and
    // 25, so the frame's sides still join up.
    QCOMPARE(p.at(4, 1).lines, std::uint8_t(LineDown));
    QCOMPARE(p.at(4, 2).lines, std::uint8_t(0));
    QCOMPARE(p.at(4, 25).lines, std::uint8_t(LineDown));
    QCOMPARE(p.at(4, 5).lines, std::uint8_t(0));
    QCOMPARE(p.at(5, 1).lines, std::uint8_t(LineUp | LineDown));
    QCOMPARE(p.at(7, 1).lines, std::uint8_t(LineRight | LineUp));
    QCOMPARE(p.at(7, 25).lines, std::uint8_t(LineLeft | LineUp));
    // Inside the frame, away from its sides, a cell has no line parts.
    QCOMPARE(p.at(5, 2).lines, std::uint8_t(0));
    QCOMPARE(p.at(9, 0).lines, std::uint8_t(LineRight | LineDoubleHorizontal));
    QCOMPARE(p.at(9, 3).lines, std::uint8_t(LineLeft | LineDoubleHorizontal));
    QCOMPARE(p.at(4, 5).ch, U'X');

    // 12 cpi and 8 lpi make a finer grid of the same page.
    options.cpi = 12;
    options.lpi = 8;
    // An empty page is enough here, as the grid's size depends on the page size and the pitch:
    // 47.2 columns become 48 and 15.75 rows become 16.
    const CharPage fine = buildCharPage(pageOf({}, {100, 50}), report, options);
    QCOMPARE(fine.columns, 48);
    QCOMPARE(fine.rows, 16);
}

void TestGridBuilder::charRowsKeepEveryLine_data()
{
    // Texts as "column,top mm,gap mm,line|line", on a 10 cpi / 6 lpi page
    // (rows of 4.23 mm) of `pageRows` rows; the rows expected, from row 0.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("pageRows");
    QTest::addColumn<QStringList>("rows");

    // The baselines at 5.32 and 8.32 mm both lie in row 1, which runs from 4.23 to 8.47 mm. The
    // second line is expected one row further down instead of over the first.
    QTest::newRow("lines of one text closer than a row")
        << QStringList{u"2,2.0,3.0,Třída Svobody 5|Ústí nad Labem"_s} << 6
        << QStringList{u""_s, u"  Třída Svobody 5"_s, u"  Ústí nad Labem"_s};
    // The tops are 3.5 mm apart, less than a row, and both texts start in column 2, so the lower
    // one has to give way downwards.
    QTest::newRow("two texts closer than a row")
        << QStringList{u"2,2.0,5,Jan Novák"_s, u"2,5.5,5,Praha 4"_s} << 6
        << QStringList{u""_s, u"  Jan Novák"_s, u"  Praha 4"_s};
    // The vertical distance is the same as above, but "Jan" ends before column 5 and the other
    // text starts at column 8. Nothing overlaps, so they share row 1.
    QTest::newRow("a text beside, not over, keeps its row")
        << QStringList{u"2,2.0,5,Jan"_s, u"8,5.5,5,Praha"_s} << 6
        << QStringList{u""_s, u"  Jan   Praha"_s};
    // Both rows from its own on down are taken, so the text goes to the free row above.
    QTest::newRow("nearest free row above when the rows below are taken")
        << QStringList{u"2,0.5,5,Nahoře"_s, u"2,8.7,5,Dole|Konec"_s, u"2,8.7,5,Jedna"_s} << 4
        << QStringList{u"  Nahoře"_s, u"  Jedna"_s, u"  Dole"_s, u"  Konec"_s};
    // The values keep their rows: an amount beside another row's name would mislead.
    QTest::newRow("a text running on from the left is cut before the next one")
        << QStringList{u"2,2.0,5,jana.hajkova@demo.cz"_s, u"15,2.0,5,1"_s, u"30,2.0,5,13 183"_s} << 6
        << QStringList{u""_s, u"  jana.hajkova 1              13 183"_s};
    // The amount starts at column 20 and one blank is kept before it, which leaves columns 2 to 18
    // for the address: 17 characters, so the second one is cut after "@dem".
    QTest::newRow("rows of a table stay rows when a column is too wide")
        << QStringList{u"2,2.0,5,marketa.ruzickova@demo.cz"_s, u"20,2.0,5,32 786"_s,
                       u"2,6.3,5,matej.stastny@demo.cz"_s, u"20,6.3,5,19 169"_s} << 6
        << QStringList{u""_s, u"  marketa.ruzickova 32 786"_s, u"  matej.stastny@dem 19 169"_s};
    QTest::newRow("no free row left: the page grows, lines in order")
        << QStringList{u"2,0.5,1.0,A|B|C|D"_s} << 2 << QStringList{u"  A"_s, u"  B"_s, u"  C"_s, u"  D"_s};
    // The page has 40 columns and six characters from column 36 would need 42, so the text starts
    // at column 34.
    QTest::newRow("a line past the right edge is shifted in")
        << QStringList{u"36,0.5,5,Celkem"_s} << 2 << QStringList{QString(34, u' ') + u"Celkem"_s};
}

void TestGridBuilder::charRowsKeepEveryLine()
{
    QFETCH(QStringList, texts);
    QFETCH(int, pageRows);
    QFETCH(QStringList, rows);

    page::PreparedReport report;
    Layout items;
    for (const QString& spec : texts) {
        // The fields are split at each comma, so a text in the table must not contain one; |
        // separates its lines.
        const QStringList f = spec.split(u',');
        items.emplace_back(multiLine(report, f[0].toInt(), f[1].toDouble(), f[3].split(u'|'), f[2].toDouble()));
    }
    const CharPage p = buildCharPage(pageOf(std::move(items), {100, pageRows * 25.4 / 6.0}), report, {});
    QStringList got;
    // The loop goes by the rows of the result, not by pageRows, since the page may have grown.
    for (int r = 0; r < p.rows; ++r)
        got << p.rowText(r);
    // Empty rows at the end are dropped so the expected lists can stop at the last text. Empty
    // rows before it stay and are listed as empty strings.
    while (!got.isEmpty() && got.last().isEmpty())
        got.removeLast();
    QCOMPARE(got, rows);
}

void TestGridBuilder::charLinesYieldToText()
{
    const double cw = 2.54;
    const double ch = 25.4 / 6.0;
    page::PreparedReport report;
    Layout items;
    // A table row of two texts with a separator and a column line through it.
    items.emplace_back(text(report, {3 * cw - 0.5, ch, 40, ch}, u"Desky s tiskem"_s));
    items.emplace_back(text(report, {26 * cw - 0.5, ch, 20, ch}, u"120,00"_s));
    // The separator crosses columns 0 to 39 in the middle of row 1 and so runs over both texts.
    items.emplace_back(line({0.5 * cw, 1.5 * ch}, {39.5 * cw, 1.5 * ch}));
    // The column line stands in column 22, between the end of the first text at column 16 and the
    // start of the second at 26, and reaches from row 0 to row 2.
    items.emplace_back(line({22.5 * cw, 0.5 * ch}, {22.5 * cw, 2.5 * ch}));
    // A line on a text row that does not reach the text stays.
    items.emplace_back(text(report, {2 * cw - 0.5, 3 * ch, 20, ch}, u"Celkem"_s));
    // This line starts at column 20, well past "Celkem" in columns 2 to 7, so it has no cell in
    // common with a text.
    items.emplace_back(line({20.5 * cw, 3.5 * ch}, {30.5 * cw, 3.5 * ch}));
    const CharPage p = buildCharPage(pageOf(std::move(items), {100, 20}), report, {});
    QCOMPARE(p.rowText(1), u"   Desky s tiskem         120,00"_s);
    // Checks each cell of the row, including those far from any text, as no stub of the separator
    // may be left.
    for (int c = 0; c < p.columns; ++c)
        QCOMPARE(p.at(1, c).lines & (LineLeft | LineRight), 0);
    // The column line stays between the texts; the separator yields on the whole row.
    QCOMPARE(p.at(1, 22).lines, std::uint8_t(LineUp | LineDown));
    QCOMPARE(p.at(1, 0).lines, std::uint8_t(0));
    QCOMPARE(p.at(1, 33).lines, std::uint8_t(0));
    // Rows without text keep it.
    QCOMPARE(p.at(0, 22).lines, std::uint8_t(LineDown));
    QCOMPARE(p.rowText(3), u"  Celkem"_s);
    QCOMPARE(p.at(3, 20).lines, std::uint8_t(LineRight));
    QCOMPARE(p.at(3, 25).lines, std::uint8_t(LineLeft | LineRight));
}

// Run widths are set by hand at 2 mm per character, so the layouts don't depend on measured fonts
// and a core application is enough.
QTEST_GUILESS_MAIN(TestGridBuilder)
#include "tst_grid_builder.moc"
