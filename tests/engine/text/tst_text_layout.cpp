// Line breaking and placement against the advances of Liberation Sans.

#include "page/text_frame.h"
#include "text/text_layout.h"
#include "liberation_sans.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace sestava;
using namespace sestava::text;
namespace lib = liberation;

namespace {

// A span of Liberation Sans Regular, the face whose advances liberation_sans.h lists; another face
// would need other figures. A positive script raises the text, a negative one lowers it.
Span span(const QString& text, double sizePt = 10.0, int script = 0)
{
    Span s;
    s.text = text;
    s.font = page::FontKey{QStringLiteral("Liberation Sans"), sizePt, false, false};
    s.script = script;
    return s;
}

// The tests count on the defaults of the other fields: no padding, and text that starts at the top
// left.
LayoutSpec box(double width, double height = 100.0)
{
    LayoutSpec spec;
    spec.width = width;
    spec.height = height;
    return spec;
}

// The text of each line: runs belong to the line whose bottom is the first
// one below their baseline (an empty line has no runs).
QStringList lineTexts(const LaidOutText& out)
{
    QStringList lines;
    std::size_t run = 0;
    for (double bottom : out.lineBottoms) {
        QString line;
        // Runs are expected in line order, so one index passes through them once. Baselines of
        // 3.19 and 7.25 with bottoms of 4.06 and 8.11 give one run to each line.
        for (; run < out.runs.size() && out.runs[run].baseline < bottom; ++run)
            line += out.runs[run].text;
        lines << line;
    }
    // Runs left over lie below the last bottom; the marker text makes the comparison fail instead
    // of dropping them silently.
    return run == out.runs.size() ? lines : QStringList{u"runs below the last line"_s};
}

const double aaa = lib::mm(3 * lib::a);

} // namespace

class TestTextLayout : public QObject {
    Q_OBJECT
private slots:
    void breaking_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QStringList>("lines");
        // Six letters and a space are 7403 units, 12.752 mm at 10 pt; a single word is 5.886 mm,
        // so the 10 mm rows hold one word.
        const double twoWords = lib::mm(6 * lib::a + lib::space);
        QTest::newRow("fits") << "aaa aaa" << twoWords + 0.01 << true << QStringList{u"aaa aaa"_s};
        QTest::newRow("fits exactly") << "aaa aaa" << twoWords << true << QStringList{u"aaa aaa"_s};
        QTest::newRow("wraps at the space") << "aaa aaa" << 10.0 << true << QStringList{u"aaa"_s, u"aaa"_s};
        QTest::newRow("spaces at the break vanish") << "aaa   aaa" << 10.0 << true << QStringList{u"aaa"_s, u"aaa"_s};
        // Five letters take 9.810 mm and a sixth needs 1.962 more, so ten letters split five and
        // five.
        QTest::newRow("long word broken") << "aaaaaaaaaa" << lib::mm(5 * lib::a) + 0.001 << true
                                          << QStringList{u"aaaaa"_s, u"aaaaa"_s};
        QTest::newRow("long word after a short one") << "a aaaaaaaaaa" << lib::mm(5 * lib::a) + 0.001 << true
                                                     << QStringList{u"a"_s, u"aaaaa"_s, u"aaaaa"_s};
        QTest::newRow("after a hyphen") << "aaa-aaa" << 10.0 << true << QStringList{u"aaa-"_s, u"aaa"_s};
        // With no break allowed at the hyphen, the word is cut where it stops fitting: 111-1 is
        // 9.023 mm, and one more digit would make 10.985.
        QTest::newRow("not after a hyphen between digits") << "111-111" << 10.0 << true
                                                           << QStringList{u"111-1"_s, u"11"_s};
        QTest::newRow("hard break") << "aa\naaa" << 100.0 << true << QStringList{u"aa"_s, u"aaa"_s};
        QTest::newRow("CR LF") << "aa\r\naaa" << 100.0 << true << QStringList{u"aa"_s, u"aaa"_s};
        QTest::newRow("trailing line break") << "aa\n" << 100.0 << true << QStringList{u"aa"_s, u""_s};
        QTest::newRow("empty line inside") << "a\n\na" << 100.0 << true << QStringList{u"a"_s, u""_s, u"a"_s};
        QTest::newRow("no word wrap") << "aaa aaa" << 5.0 << false << QStringList{u"aaa aaa"_s};
        // A line takes at least one letter even when that is too wide; otherwise breaking could
        // not advance.
        QTest::newRow("narrower than a letter") << "aa" << 0.5 << true << QStringList{u"a"_s, u"a"_s};
        // Empty text has no lines at all, unlike the empty line after a trailing break.
        QTest::newRow("empty") << "" << 100.0 << true << QStringList{};
        QTest::newRow("Czech text") << "Příliš žluťoučký kůň" << 30.0 << true
                                    << QStringList{u"Příliš žluťoučký"_s, u"kůň"_s};
    }
    void breaking()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(bool, wrap);
        QFETCH(QStringList, lines);
        page::PreparedReport report;
        LayoutSpec spec = box(width);
        spec.wordWrap = wrap;
        const LaidOutText out = layoutText({span(text)}, spec, report);
        QCOMPARE(lineTexts(out), lines);
        QCOMPARE(out.lineBottoms.size(), std::size_t(lines.size()));
        for (std::size_t i = 0; i < out.lineBottoms.size(); ++i)
            QCOMPARE(out.lineBottoms[i], (i + 1) * lib::lineHeight());
        QCOMPARE(out.contentHeight, lines.size() * lib::lineHeight());
    }

    void horizontalAlignment_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<QList<double>>("x");
        // "aaa aaaaa" in 14 mm: "aaa" and "aaaaa", padding 1 left and 2 right
        const double room = 14.0 - 3.0;
        const double aaaaa = lib::mm(5 * lib::a);
        QTest::newRow("left") << int(HAlign::Left) << QList<double>{1.0, 1.0};
        // The room is 11 mm: centred, aaa starts at 1 + (11 - 5.886) / 2 = 3.557; aligned right it
        // starts at 12 - 5.886 = 6.114.
        QTest::newRow("centre") << int(HAlign::Center) << QList<double>{1 + (room - aaa) / 2, 1 + (room - aaaaa) / 2};
        QTest::newRow("right") << int(HAlign::Right) << QList<double>{1 + room - aaa, 1 + room - aaaaa};
    }
    void horizontalAlignment()
    {
        QFETCH(int, align);
        QFETCH(QList<double>, x);
        page::PreparedReport report;
        LayoutSpec spec = box(14.0);
        spec.padding = QMarginsF(1, 0, 2, 0);
        spec.hAlign = HAlign(align);
        const LaidOutText out = layoutText({span(QStringLiteral("aaa aaaaa"))}, spec, report);
        QCOMPARE(lineTexts(out), (QStringList{u"aaa"_s, u"aaaaa"_s}));
        QCOMPARE(out.runs[0].x, x[0]);
        QCOMPARE(out.runs[1].x, x[1]);
        QCOMPARE(out.runs[0].width, aaa);
        QCOMPARE(out.contentWidth, 3.0 + lib::mm(5 * lib::a));
    }

    // Justified lines reach the right edge through word spacing; the last
    // line of each paragraph stays as it is.
    void justify()
    {
        page::PreparedReport report;
        // Two words need 12.752 mm and three 19.618, so the first paragraph breaks after its
        // second word.
        LayoutSpec spec = box(16.0);
        spec.hAlign = HAlign::Justify;
        const LaidOutText out = layoutText({span(QStringLiteral("aaa aaa aaa\naaa aaa"))}, spec, report);
        QCOMPARE(lineTexts(out), (QStringList{u"aaa aaa"_s, u"aaa"_s, u"aaa aaa"_s}));
        const page::TextRun& first = out.runs[0];
        // The line has one space, which takes the whole remainder of 3.248 mm; the run's width
        // includes it, as the next check shows.
        QCOMPARE(first.wordSpacing, 16.0 - lib::mm(6 * lib::a + lib::space));
        QCOMPARE(first.x + first.width, 16.0);
        // The second line ends at the hard break and the third at the end of the text, so both
        // count as last lines.
        QCOMPARE(out.runs[1].wordSpacing, 0.0);
        QCOMPARE(out.runs[2].wordSpacing, 0.0);
        QCOMPARE(out.runs[2].x, 0.0);
    }

    void verticalAlignment_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("baseline");
        // box 20 mm high, padding 2 top and 4 bottom
        const double a = lib::mm(lib::ascent), l = lib::lineHeight();
        QTest::newRow("top") << int(VAlign::Top) << "a" << 2 + a;
        // The padding leaves 14 mm and a line is 4.057 high, so the centred baseline is 2 + 4.972
        // + 3.194 = 10.165.
        QTest::newRow("centre") << int(VAlign::Center) << "a" << 2 + (14 - l) / 2 + a;
        QTest::newRow("bottom") << int(VAlign::Bottom) << "a" << 20 - 4 - l + a;
        QTest::newRow("bottom, two lines") << int(VAlign::Bottom) << "a\na" << 20 - 4 - 2 * l + a;
        // Four lines take 16.226 mm and the room is 14, so bottom alignment gives way and the
        // first line starts at the top padding.
        QTest::newRow("too tall starts at the top") << int(VAlign::Bottom) << "a\na\na\na" << 2 + a;
    }
    void verticalAlignment()
    {
        QFETCH(int, align);
        QFETCH(QString, text);
        QFETCH(double, baseline);
        page::PreparedReport report;
        LayoutSpec spec = box(50.0, 20.0);
        spec.padding = QMarginsF(0, 2, 0, 4);
        spec.vAlign = VAlign(align);
        const LaidOutText out = layoutText({span(text)}, spec, report);
        QCOMPARE(out.runs.front().baseline, baseline);
        QCOMPARE(out.lineBottoms.front(), baseline - lib::mm(lib::ascent) + lib::lineHeight());
        QCOMPARE(out.contentHeight, 6 + out.runs.size() * lib::lineHeight());
    }

    void lineSpacing()
    {
        page::PreparedReport report;
        LayoutSpec spec = box(50.0);
        spec.lineSpacing = 1.5;
        const LaidOutText out = layoutText({span(QStringLiteral("a\na"))}, spec, report);
        QCOMPARE(out.runs[1].baseline - out.runs[0].baseline, 1.5 * lib::lineHeight());
        // The factor applies to the first line as well: the bottoms are 6.085 and 12.170 mm.
        QCOMPARE(out.lineBottoms, (std::vector<double>{1.5 * lib::lineHeight(), 3 * lib::lineHeight()}));
    }

    void subAndSuperscript_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<double>("shift"); // down from the base line, mm
        // Shifts are fractions of the base size, 10 pt or 3.528 mm, not of the reduced size; a
        // superscript goes up by 1.164 mm.
        const double em = 10.0 * 25.4 / 72.0;
        QTest::newRow("superscript") << 1 << -0.33 * em;
        QTest::newRow("subscript") << -1 << 0.15 * em;
    }
    void subAndSuperscript()
    {
        QFETCH(int, script);
        QFETCH(double, shift);
        page::PreparedReport report;
        const LaidOutText out =
            layoutText({span(QStringLiteral("H")), span(QStringLiteral("2"), 10.0, script)}, box(50.0), report);
        QCOMPARE(out.runs.size(), std::size_t(2));
        QCOMPARE(out.runs[1].x, lib::mm(lib::H));
        QCOMPARE(out.runs[1].baseline, out.runs[0].baseline + shift);
        // Scripts are set at 0.6 of the span's size, 10 pt giving 6, and the run's font id leads
        // to that reduced size in the report.
        QCOMPARE(report.font(out.runs[1].font).sizePt, 6.0);
        QCOMPARE(out.runs[1].width, lib::mm(lib::one, 6.0));
        QCOMPARE(out.lineBottoms.size(), std::size_t(1));
    }

    // Spans of different sizes on one line share the baseline of the tallest.
    void mixedFontsShareBaseline()
    {
        page::PreparedReport report;
        Span bold = span(QStringLiteral("a a"), 20.0);
        bold.font.bold = true;
        bold.flags = std::uint8_t(page::RunFlag::Underline);
        const LaidOutText out = layoutText({span(QStringLiteral("a ")), bold}, box(100.0), report);
        QCOMPARE(out.runs.size(), std::size_t(2));
        // The small run goes down to 6.387 mm, where alone it would sit at 3.194. The figures are
        // those of the regular face, so the checks count on the bold one having the same ascent,
        // descent and line gap.
        const double ascent20 = lib::mm(lib::ascent, 20.0);
        QCOMPARE(out.runs[0].baseline, ascent20);
        QCOMPARE(out.runs[1].baseline, ascent20);
        QCOMPARE(out.runs[1].x, lib::mm(lib::a + lib::space));
        QCOMPARE(out.runs[1].flags, std::uint8_t(page::RunFlag::Underline));
        QVERIFY(report.font(out.runs[1].font).bold);
        QCOMPARE(out.lineBottoms.front(), lib::lineHeight(20.0));
    }

    // A word may run across spans; it is broken as one word.
    void wordAcrossSpans()
    {
        page::PreparedReport report;
        // The first span alone is 8.828 mm and fits, but one more letter does not. The break must
        // go back to the space inside that span and take its last letter along.
        const LaidOutText out =
            layoutText({span(QStringLiteral("aaa a")), span(QStringLiteral("aa"), 10.0)}, box(10.0), report);
        QCOMPARE(lineTexts(out), (QStringList{u"aaa"_s, u"aaa"_s}));
    }

    // A long paragraph loses no character, and no line is wider than the box.
    void longParagraph()
    {
        const QStringList words{u"Příliš"_s, u"žluťoučký"_s, u"kůň"_s, u"úpěl"_s, u"ďábelské"_s, u"ódy"_s,
                                u"a"_s, u"v"_s, u"Českých"_s, u"Budějovicích"_s};
        QStringList text;
        // A fixed formula mixes the word order, so a failure repeats on the next run; the first
        // indices are 0, 7, 4 and 2.
        for (int i = 0; i < 20000; ++i)
            text << words[(i * 7 + i / 3) % words.size()];
        page::PreparedReport report;
        const LaidOutText out = layoutText({span(text.join(u' '))}, box(50.0), report);
        const QStringList lines = lineTexts(out);
        QVERIFY(lines.size() > 1000);
        // A break swallows the one space it falls on, so joining the lines with spaces must give
        // the text back. This holds while no word is wider than the box.
        QCOMPARE(lines.join(u' '), text.join(u' '));
        for (const page::TextRun& run : out.runs)
            QVERIFY2(run.x + run.width <= 50.0 + 1e-9, qPrintable(run.text));
    }

    void deferredText_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::newRow("upright") << 0;
        QTest::newRow("turned") << 90;
    }
    void deferredText()
    {
        QFETCH(int, rotation);
        page::PreparedReport report;
        page::TextItem item;
        // Turned by 90 degrees the box swaps its sides, but the text is still laid out in a frame
        // 190 wide and 6 high, so both rows expect the same numbers.
        item.box = rotation ? QRectF(10, 10, 6, 190) : QRectF(10, 10, 190, 6);
        item.rotation = rotation;
        page::DeferredText d;
        d.pattern = QStringLiteral("Strana 3 z ") + page::totalPagesToken;
        // The deferred text stores a font id, so its font has to be registered in the same report
        // that later resolves it.
        d.font = report.fontId(span({}).font);
        d.hAlign = 2;
        d.vAlign = 1;
        d.padding = QMarginsF(0.5, 0.5, 0.5, 0.5);
        item.deferred = d;
        const auto runs = resolveDeferred(item, 12, report);
        QCOMPARE(runs.size(), std::size_t(1));
        QCOMPARE(runs[0].text, QStringLiteral("Strana 3 z 12"));
        // Positions are relative to the box, not the page: 190 - 0.5 = 189.5, without the 10 at
        // which the box starts.
        QCOMPARE(runs[0].x + runs[0].width, 189.5);
        // Equal padding cancels out in centring: 0.972 + 3.194 = 4.165.
        QCOMPARE(runs[0].baseline, (6 - lib::lineHeight()) / 2 + lib::mm(lib::ascent));
    }
};

QTEST_MAIN(TestTextLayout)
#include "tst_text_layout.moc"
