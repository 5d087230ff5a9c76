// The text object's filler: formatting of inserts, the look (style,
// highlight), alignment, grow/shrink/auto width, rotation, deferred page
// totals and cutting a grown text between lines.

#include "object_fixture.h"

#include "model/style.h"
#include "objects/text_object.h"

#include <QTest>

using namespace sestava;
using test::itemsOf;

namespace {

// Formatted numbers separate thousands with a no-break space; an ordinary space in the expected
// texts would not match.
constexpr QChar nbsp{0x00A0};

// Joins the runs of the first text item with bars, so styled or wrapped pieces show: three runs a,
// b, c give a|b|c. An expected text without a bar therefore also says that the text came out as
// one run. No text item gives an empty string.
QString printed(const ObjectOutput& out)
{
    const auto texts = itemsOf<page::TextItem>(out);
    if (texts.empty())
        return {};
    QString all;
    for (const page::TextRun& run : texts.front()->runs)
        all += (all.isEmpty() ? QString() : QStringLiteral("|")) + run.text;
    return all;
}

// The font is fixed because the tests below compare measured widths, heights and baselines in mm.
// The default box of 40 x 5 mm holds a single 10 pt line. The name Text1 is checked in the
// unknown-style diagnostic.
std::unique_ptr<TextObject> textObject(const QString& content, double width = 40.0, double height = 5.0)
{
    auto t = std::make_unique<TextObject>();
    t->setName(QStringLiteral("Text1"));
    t->text = content;
    t->width = width;
    t->height = height;
    t->font = QFont(QStringLiteral("Liberation Sans"), 10);
    return t;
}

// Long enough to wrap into at least five lines in a 40 mm box, which the cutting test needs: two
// lines, then one, then a remainder.
const QString longText = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy a pak ještě dlouho běžel po louce, "
                                        "až doběhl k řece, kde se napil a odpočinul si ve stínu stromů.");

} // namespace

// Each test builds its own fixture, so script variables, fonts and diagnostics do not carry over.
// Tests that need one filler over several rows, or to cut its output, take it from f.filler() and
// pass it to f.fill(); the simpler ones pass the object itself.
class TstTextFiller : public QObject {
    Q_OBJECT
private slots:
    void formatsInserts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("hideZeros");
        QTest::addColumn<QString>("expected");
        const QString n = QString(nbsp);
        QTest::newRow("plain text") << QVariant(QStringLiteral("Žluťoučký")) << int(TextObject::Format::None)
                                    << QString() << false << QStringLiteral("Částka: Žluťoučký");
        // The pattern is written with a comma for groups and a point for decimals, but the output
        // is Czech: no-break spaces between groups and a decimal comma. The second decimal is
        // padded, so .5 prints as ,50.
        QTest::newRow("number pattern") << QVariant(1234567.5) << int(TextObject::Format::Number)
                                        << QStringLiteral("#,##0.00") << false
                                        << QStringLiteral("Částka: 1") + n + QStringLiteral("234") + n
                                               + QStringLiteral("567,50");
        QTest::newRow("date pattern") << QVariant(QDate(2024, 3, 5)) << int(TextObject::Format::Date)
                                      << QStringLiteral("dd.MM.yyyy") << false << QStringLiteral("Částka: 05.03.2024");
        // Hiding a zero empties just the insert; the constant text before it still prints,
        // including its trailing space.
        QTest::newRow("zero hidden") << QVariant(0) << int(TextObject::Format::Number) << QStringLiteral("#,##0.00")
                                     << true << QStringLiteral("Částka: ");
        QTest::newRow("zero shown") << QVariant(0) << int(TextObject::Format::Number) << QStringLiteral("#,##0.00")
                                    << false << QStringLiteral("Částka: 0,00");
    }
    void formatsInserts()
    {
        QFETCH(QVariant, value);
        QFETCH(int, format);
        QFETCH(QString, pattern);
        QFETCH(bool, hideZeros);
        QFETCH(QString, expected);
        test::ObjectFixture f;
        f.script.setVariable(QStringLiteral("hodnota"), value);
        // 80 mm keeps the longest row on one line. A wrap would split it into two runs and put a
        // bar into the printed text.
        auto t = textObject(QStringLiteral("Částka: [hodnota]"), 80.0);
        t->format = TextObject::Format(format);
        t->formatString = pattern;
        t->hideZeros = hideZeros;
        QCOMPARE(printed(f.fill(*t)), expected);
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
    }

    // A text that is one [insert] keeps its value beside the runs, typed as
    // it printed, with a spreadsheet form of its format; any other text has none.
    void keepsTheValueOfASingleInsert_data()
    {
        using K = page::CellValue::Kind;
        QTest::addColumn<QString>("content");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("typed"); // number, date, date-time, time or text
        QTest::addColumn<QString>("numberFormat");
        const QString one = QStringLiteral("[hodnota]");
        // Enums travel through the data table as int, a type QVariant knows without registration;
        // the test casts them back.
        const auto F = [](TextObject::Format f) { return int(f); };
        QTest::newRow("number") << one << QVariant(1234.5) << F(TextObject::Format::Number)
                                << QStringLiteral("#,##0.00") << int(K::Number) << QVariant(1234.5)
                                << QStringLiteral("#,##0.00");
        // The Number format makes the filler read the text as a number, with a decimal point, so
        // the typed value is 1234.5 and not the string.
        QTest::newRow("number held as text") << one << QVariant(QStringLiteral("1234.5"))
                                             << F(TextObject::Format::Number) << QStringLiteral("0.0##")
                                             << int(K::Number) << QVariant(1234.5) << QStringLiteral("0.0##");
        // With no pattern the kind's default applies. The spreadsheet form puts the currency in
        // quotes, so that it is taken as literal text.
        QTest::newRow("currency, default pattern") << one << QVariant(99.9) << F(TextObject::Format::Currency)
                                                   << QString() << int(K::Currency) << QVariant(99.9)
                                                   << QStringLiteral("#,##0.00 \"Kč\"");
        QTest::newRow("date, default pattern") << one << QVariant(QDate(2024, 3, 5)) << F(TextObject::Format::Date)
                                               << QString() << int(K::Date) << QVariant(QDate(2024, 3, 5))
                                               << QStringLiteral("d. m. yyyy");
        // Text in ISO form becomes a real date. The pattern is translated as well: MM is the month
        // in Qt, while the spreadsheet form writes it in lower case.
        QTest::newRow("date from ISO text") << one << QVariant(QStringLiteral("2024-03-05"))
                                            << F(TextObject::Format::Date) << QStringLiteral("dd.MM.yyyy")
                                            << int(K::Date) << QVariant(QDate(2024, 3, 5))
                                            << QStringLiteral("dd.mm.yyyy");
        // Here m is the month after the day and mm the minutes after the hour; a spreadsheet tells
        // them apart by position.
        QTest::newRow("date and time") << one << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 5)))
                                       << F(TextObject::Format::DateTime) << QString() << int(K::DateTime)
                                       << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 5)))
                                       << QStringLiteral("d. m. yyyy h:mm");
        QTest::newRow("time") << one << QVariant(QTime(8, 30)) << F(TextObject::Format::Time)
                              << QStringLiteral("HH:mm:ss") << int(K::Time) << QVariant(QTime(8, 30))
                              << QStringLiteral("hh:mm:ss");
        // A truth value is stored as the number 1 or 0. The spreadsheet format has sections for
        // positive, negative and zero, so 1 shows Ano, 0 shows Ne, and the middle section repeats
        // Ano.
        QTest::newRow("truth") << one << QVariant(true) << F(TextObject::Format::Boolean) << QStringLiteral("Ano;Ne")
                               << int(K::Bool) << QVariant(1.0) << QStringLiteral("\"Ano\";\"Ano\";\"Ne\"");
        QTest::newRow("plain number") << one << QVariant(42) << F(TextObject::Format::None) << QString()
                                      << int(K::Number) << QVariant(42.0) << QStringLiteral("General");
        QTest::newRow("text") << one << QVariant(QStringLiteral("Novák")) << F(TextObject::Format::None) << QString()
                              << int(K::Text) << QVariant(QStringLiteral("Novák")) << QStringLiteral("@");
        // A value that cannot be read as a number falls back to text with the text format. The
        // test also requires that this raises no diagnostic.
        QTest::newRow("number format on text") << one << QVariant(QStringLiteral("Praha"))
                                               << F(TextObject::Format::Number) << QStringLiteral("#,##0.00")
                                               << int(K::Text) << QVariant(QStringLiteral("Praha"))
                                               << QStringLiteral("@");
        // Constant text around the insert, or a second insert as in the next row, means the
        // printed text is no longer one value, so none is kept even though the format is numeric.
        QTest::newRow("mixed text") << QStringLiteral("Celkem [hodnota]") << QVariant(12.5)
                                    << F(TextObject::Format::Number) << QString() << int(K::None) << QVariant()
                                    << QString();
        QTest::newRow("two inserts") << QStringLiteral("[hodnota][hodnota]") << QVariant(12.5)
                                     << F(TextObject::Format::Number) << QString() << int(K::None) << QVariant()
                                     << QString();
        QTest::newRow("constant") << QStringLiteral("Celkem") << QVariant() << F(TextObject::Format::None)
                                  << QString() << int(K::None) << QVariant() << QString();
    }
    void keepsTheValueOfASingleInsert()
    {
        QFETCH(QString, content);
        QFETCH(QVariant, value);
        QFETCH(int, format);
        QFETCH(QString, pattern);
        QFETCH(int, kind);
        QFETCH(QVariant, typed);
        QFETCH(QString, numberFormat);
        test::ObjectFixture f;
        f.script.setVariable(QStringLiteral("hodnota"), value);
        auto t = textObject(content, 80.0);
        t->format = TextObject::Format(format);
        t->formatString = pattern;
        const ObjectOutput out = f.fill(*t);
        const auto texts = itemsOf<page::TextItem>(out);
        QCOMPARE(texts.size(), std::size_t(1));
        const page::TextItem& item = *texts.front();
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
        // None stands for an item with no value at all, not for a value of that kind. Returning
        // here keeps the checks below from dereferencing an empty handle.
        if (kind == int(page::CellValue::Kind::None)) {
            QVERIFY(!item.value);
            return;
        }
        QVERIFY(item.value);
        const page::CellValue& v = *item.value;
        QCOMPARE(int(v.kind), kind);
        // The value carries two formats: the object's own pattern as written, empty if it was
        // empty, and the spreadsheet form, in which the default has been filled in.
        QCOMPARE(v.format, pattern);
        QCOMPARE(v.numberFormat, numberFormat);
        // Which field holds the value depends on the kind. A date-time is split over date and time
        // and joined again here; number, currency and truth values all use number and fall to the
        // default case.
        switch (v.kind) {
        case page::CellValue::Kind::Date: QCOMPARE(QVariant(v.date), typed); break;
        case page::CellValue::Kind::DateTime: QCOMPARE(QVariant(QDateTime(v.date, v.time)), typed); break;
        case page::CellValue::Kind::Time: QCOMPARE(QVariant(v.time), typed); break;
        case page::CellValue::Kind::Text: QCOMPARE(QVariant(v.text), typed); break;
        default: QCOMPARE(QVariant(v.number), typed); break;
        }
    }

    // Rows repeating a value share one typed value; a new value gets its own,
    // and a value hidden as a zero prints nothing to carry one.
    void repeatedValuesShareOneTypedValue()
    {
        test::ObjectFixture f;
        auto t = textObject(QStringLiteral("[hodnota]"));
        t->format = TextObject::Format::Number;
        t->hideZeros = true;
        // One filler serves all the rows, so it can hand out the value of the previous row again.
        auto filler = f.filler(*t);
        // Prints one row and returns its typed value. The handle is returned by value, so it
        // outlives the output it came from. It is empty both when no text item was printed and
        // when the item carries no value.
        const auto valueOf = [&](const QVariant& v) {
            f.script.setVariable(QStringLiteral("hodnota"), v);
            const ObjectOutput out = f.fill(*filler);
            const auto texts = itemsOf<page::TextItem>(out);
            return texts.empty() ? page::SharedCellValue() : texts.front()->value;
        };
        const page::SharedCellValue first = valueOf(5.0);
        const page::SharedCellValue again = valueOf(5.0);
        QVERIFY(first && again);
        // Compares addresses, not contents. The first handle is still held, so a newly made value
        // could not sit at the same address by chance.
        QCOMPARE(&*first, &*again);
        // Sharing by printed text would hand back the value 5 here and lose the .001, so the typed
        // value itself must be compared.
        const page::SharedCellValue other = valueOf(5.001); // prints as "5,00" too
        QVERIFY(other);
        QCOMPARE(other->number, 5.001);
        QVERIFY(!valueOf(0.0));
    }

    void alignsInItsBox_data()
    {
        QTest::addColumn<int>("hAlign");
        QTest::addColumn<int>("vAlign");
        QTest::newRow("left top") << int(TextObject::HAlign::Left) << int(TextObject::VAlign::Top);
        QTest::newRow("center center") << int(TextObject::HAlign::Center) << int(TextObject::VAlign::Center);
        QTest::newRow("right bottom") << int(TextObject::HAlign::Right) << int(TextObject::VAlign::Bottom);
    }
    void alignsInItsBox()
    {
        QFETCH(int, hAlign);
        QFETCH(int, vAlign);
        test::ObjectFixture f;
        // One short word in a box of 50 x 20 mm leaves room on every side, so the three alignments
        // give clearly different positions.
        auto t = textObject(QStringLiteral("Kůň"), 50.0, 20.0);
        t->hAlign = TextObject::HAlign(hAlign);
        t->vAlign = TextObject::VAlign(vAlign);
        const ObjectOutput out = f.fill(*t);
        const auto texts = itemsOf<page::TextItem>(out);
        QCOMPARE(texts.size(), std::size_t(1));
        QCOMPARE(texts.front()->runs.size(), std::size_t(1));
        const page::TextRun& run = texts.front()->runs.front();
        // The gaps are measured from the inside of the padding. Left alignment needs the left gap
        // to be 0, right alignment the right one, and centring needs the two to be equal.
        const double left = run.x - t->padding.left();
        const double right = t->width - t->padding.right() - (run.x + run.width);
        switch (t->hAlign) {
        case TextObject::HAlign::Left: QVERIFY(qAbs(left) < 0.01); break;
        case TextObject::HAlign::Center: QVERIFY(qAbs(left - right) < 0.01); break;
        default: QVERIFY(qAbs(right) < 0.01); break;
        }
        // 10 pt text: the baseline of a top-aligned line is near the top,
        // a bottom-aligned one near the bottom.
        if (t->vAlign == TextObject::VAlign::Top)
            QVERIFY(run.baseline < 5.0);
        else if (t->vAlign == TextObject::VAlign::Center)
            QVERIFY(run.baseline > 8.0 && run.baseline < 13.0);
        else
            QVERIFY(run.baseline > 16.0);
        // Alignment moves the run inside the box; the box itself keeps its designed place and
        // size.
        QCOMPARE(out.box, t->geometry());
    }

    void growsShrinksOrClips()
    {
        test::ObjectFixture f;
        // With neither growing nor shrinking allowed the box stays 10 mm high, and lines that do
        // not fit are left out of the runs. Their count is the measure for the grown box below.
        auto t = textObject(longText, 40.0, 10.0);
        const ObjectOutput fixed = f.fill(*t);
        QCOMPARE(fixed.box.height(), 10.0);
        const std::size_t fixedLines = itemsOf<page::TextItem>(fixed).front()->runs.size();

        t->canGrow = true;
        const ObjectOutput grown = f.fill(*t);
        const std::size_t lines = itemsOf<page::TextItem>(grown).front()->runs.size();
        QVERIFY2(lines > fixedLines, "the fixed box must clip lines that the grown box shows");
        QVERIFY(grown.box.height() > 10.0);
        // There is one split point between each two neighbouring lines, so four lines give three.
        // The top and bottom of the box are not among them.
        QCOMPARE(grown.splitPoints.size(), lines - 1);
        for (const page::TextRun& run : itemsOf<page::TextItem>(grown).front()->runs)
            QVERIFY(run.baseline < grown.box.height());

        auto shortText = textObject(QStringLiteral("Krátce"), 40.0, 30.0);
        shortText->canShrink = true;
        // A box of 30 mm comes down to one line plus padding, and the object stays visible.
        const ObjectOutput shrunk = f.fill(*shortText);
        QVERIFY(shrunk.box.height() < 8.0);
        QVERIFY(shrunk.visible);

        // With no text left, shrinking goes further than a low box: the object is reported as not
        // visible.
        shortText->text.clear();
        QVERIFY2(!f.fill(*shortText).visible, "an empty text that can shrink takes no room");
    }

    void autoWidthKeepsTheAlignedEdge()
    {
        test::ObjectFixture f;
        auto t = textObject(QStringLiteral("Krátký text"), 80.0);
        // The designed box runs from 10 to 90 mm. Left alignment must keep the edge at 10 while
        // the width shrinks to the text.
        t->left = 10.0;
        t->autoWidth = true;
        const ObjectOutput left = f.fill(*t);
        QCOMPARE(left.box.left(), 10.0);
        QVERIFY(left.box.width() < 30.0);

        t->hAlign = TextObject::HAlign::Right;
        const ObjectOutput right = f.fill(*t);
        // Right alignment keeps the edge at 10 + 80 = 90, so the narrower box moves right. With a
        // text 20 mm wide it would start at 70.
        QVERIFY(qAbs(right.box.right() - 90.0) < 0.001);
        QVERIFY(qAbs(right.box.width() - left.box.width()) < 0.001);
        // Run positions are relative to the box, so the run still begins at the left padding
        // although the box has moved.
        const page::TextRun& run = itemsOf<page::TextItem>(right).front()->runs.front();
        QVERIFY(qAbs(run.x - t->padding.left()) < 0.01);
    }

    void rotatedTextUsesTheBoxHeightAsItsWidth()
    {
        test::ObjectFixture f;
        // The box is 8 mm wide and 60 mm high. Turned by 90 degrees, the line runs along the
        // height; laid across the 8 mm it would have to wrap.
        auto t = textObject(QStringLiteral("Svislý nápis přes celou výšku"), 8.0, 60.0);
        t->rotation = 90;
        const ObjectOutput out = f.fill(*t);
        const auto texts = itemsOf<page::TextItem>(out);
        QCOMPARE(texts.front()->rotation, 90);
        QCOMPARE(texts.front()->runs.size(), std::size_t(1)); // 60 mm of line: no wrap
        // The reported box is not swapped: width and height stay as designed, and the rotation is
        // carried by the text item.
        QCOMPARE(out.box, t->geometry());
        QVERIFY(out.splitPoints.empty());
    }

    void styleAndHighlight()
    {
        test::ObjectFixture f;
        // The report is the style's parent and owns it, so there is nothing to delete here. The
        // text object refers to it by name alone.
        auto* style = new Style(&f.report);
        style->setName(QStringLiteral("Tucne"));
        style->font = QFont(QStringLiteral("Liberation Serif"), 12, QFont::Bold);
        style->textColor = QColor(0, 0, 200);
        style->fill = QColor(230, 230, 230);

        // Built by hand because textObject() sets a font on the object, while this test needs the
        // font to come from the style.
        auto t = std::make_unique<TextObject>();
        t->setName(QStringLiteral("Styl"));
        t->text = QStringLiteral("[castka]");
        t->style = QStringLiteral("Tucne");
        t->textColor = QColor(200, 0, 0); // the object's own colour wins over the style's
        t->highlightIf = QStringLiteral("castka < 0");
        t->highlightFill = QColor(255, 255, 0);
        t->highlightBold = true;

        f.script.setVariable(QStringLiteral("castka"), 5);
        // The same filler prints both rows, so the highlight condition has to be evaluated again
        // for each fill: 5 < 0 is false, -5 < 0 is true.
        auto filler = f.filler(*t);
        const ObjectOutput normal = f.fill(*filler);
        const page::TextRun run = itemsOf<page::TextItem>(normal).front()->runs.front();
        // A run holds just a reference to its font; the family and size are looked up in the
        // prepared output's font table.
        const page::FontKey font = f.prepared.font(run.font);
        QCOMPARE(font.family, QStringLiteral("Liberation Serif"));
        QCOMPARE(font.sizePt, 12.0);
        QCOMPARE(run.color, QColor(200, 0, 0).rgba());
        // The background is a frame item of its own, apart from the text. The object sets no fill,
        // so the style's grey shows until the highlight replaces it.
        QCOMPARE(itemsOf<page::FrameItem>(normal).front()->fill, QColor(230, 230, 230).rgba());

        f.script.setVariable(QStringLiteral("castka"), -5);
        const ObjectOutput marked = f.fill(*filler);
        QCOMPARE(itemsOf<page::FrameItem>(marked).front()->fill, QColor(255, 255, 0).rgba());
        QVERIFY(f.prepared.font(itemsOf<page::TextItem>(marked).front()->runs.front().font).bold);
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
    }

    void unknownStyleIsReportedOnce()
    {
        test::ObjectFixture f;
        auto t = textObject(QStringLiteral("x"));
        t->style = QStringLiteral("Neni");
        f.fill(*t);
        f.fill(*t);
        // Two fills give one diagnostic. It is a warning, unlike the error for a missing picture,
        // and it names both the style and the object.
        QCOMPARE(f.diagnostics.items().size(), std::size_t(1));
        QCOMPARE(f.diagnostics.items().front().severity, Severity::Warning);
        QVERIFY(f.diagnostics.items().front().message.contains(QStringLiteral("Neni")));
        QCOMPARE(f.diagnostics.items().front().object, QStringLiteral("Text1"));
    }

    void suppressesRepeatedValuesOnAPage()
    {
        test::ObjectFixture f;
        auto t = textObject(QStringLiteral("[mesto]"));
        t->suppressRepeated = true;
        // The filler remembers what it printed last, so the whole sequence must go through this
        // one instance.
        auto filler = f.filler(*t);
        auto show = [&](const char* city) {
            f.script.setVariable(QStringLiteral("mesto"), QString::fromUtf8(city));
            return printed(f.fill(*filler));
        };
        QCOMPARE(show("Brno"), QStringLiteral("Brno"));
        QCOMPARE(show("Brno"), QString());
        QCOMPARE(show("Cheb"), QStringLiteral("Cheb"));
        // The city is the same as in the row before, so the page number is the one thing that can
        // make it print again.
        f.script.state().page = 2;
        QCOMPARE(show("Cheb"), QStringLiteral("Cheb")); // shown again at the top of a new page
    }

    void simpleHtmlGivesStyledRuns()
    {
        test::ObjectFixture f;
        auto t = textObject(QStringLiteral("<b>Tučně</b> a <font color=\"#ff0000\">červeně</font>"), 80.0);
        t->htmlTags = true;
        const ObjectOutput out = f.fill(*t);
        const auto& runs = itemsOf<page::TextItem>(out).front()->runs;
        // The plain text between the two tags is a run of its own, including its spaces. The bold
        // must end with its closing tag and not spill into it.
        QCOMPARE(runs.size(), std::size_t(3));
        QCOMPARE(runs[0].text, QStringLiteral("Tučně"));
        QVERIFY(f.prepared.font(runs[0].font).bold);
        QVERIFY(!f.prepared.font(runs[1].font).bold);
        QCOMPARE(runs[2].color, QColor(255, 0, 0).rgba());
    }

    void pageTotalIsDeferredUnlessTheLayoutDependsOnIt()
    {
        test::ObjectFixture f;
        f.script.state().page = 3;
        // Page is known while filling and TotalPages is not, so one text mixes an insert that can
        // be printed at once with one that has to wait.
        auto t = textObject(QStringLiteral("Strana [Page] z [TotalPages]"), 60.0);
        t->hAlign = TextObject::HAlign::Right;
        const ObjectOutput out = f.fill(*t);
        const page::TextItem* item = itemsOf<page::TextItem>(out).front();
        QVERIFY(item->deferred.has_value());
        // The page number is already filled in; a token holds the place of the total until it is
        // known.
        QCOMPARE(item->deferred->pattern, QStringLiteral("Strana 3 z ") + page::totalPagesToken);
        // The alignment is kept with the pattern, 2 for right, because the text changes width when
        // the token is replaced and has to be placed again.
        QCOMPARE(item->deferred->hAlign, std::uint8_t(2));
        // Must be checked before the growing text is filled, since that raises the flag on this
        // same compiler. A fixed box does not depend on the length of the total, so replacing the
        // token later is enough.
        QVERIFY(!f.compiler.needsKnownTotalPages());

        auto growing = textObject(QStringLiteral("Celkem [TotalPages] stran"));
        // The height of a growing box depends on its text, so the total cannot be put in
        // afterwards and has to be known before the layout.
        growing->canGrow = true;
        f.fill(*growing);
        QVERIFY(f.compiler.needsKnownTotalPages());

        // Once the total is set, the same object prints it directly and leaves nothing deferred.
        f.script.state().totalPages = 7; // the second pass knows the total
        const ObjectOutput known = f.fill(*t);
        QVERIFY(!itemsOf<page::TextItem>(known).front()->deferred);
        QCOMPARE(printed(known), QStringLiteral("Strana 3 z 7"));
    }

    void urlMakesALink()
    {
        test::ObjectFixture f;
        auto t = textObject(QStringLiteral("Web"));
        // The url is a script expression, not fixed text: the inner quotes make two strings, which
        // are joined when the object is filled.
        t->url = QStringLiteral("'https://example.org/' + 'a'");
        QCOMPARE(itemsOf<page::TextItem>(f.fill(*t)).front()->url, QStringLiteral("https://example.org/a"));
    }

    // Cut twice, as over three pages: every part starts at the top of its
    // box like the first line did, and no line is lost or doubled.
    void cutsBetweenLines()
    {
        test::ObjectFixture f;
        auto t = textObject(longText, 40.0, 5.0);
        t->canGrow = true;
        t->frame = *Frame::fromString(QStringLiteral("all 0.2 solid #000000"));
        auto filler = f.filler(*t);
        ObjectOutput out = f.fill(*filler);
        // A copy, because split() changes out below and the uncut lines are needed for comparison
        // at the end.
        const std::vector<page::TextRun> whole = itemsOf<page::TextItem>(out).front()->runs;
        const std::size_t lines = whole.size();
        QVERIFY(lines >= 5);
        // Split point 0 lies after the first line and 1 after the second, so the first part keeps
        // two lines.
        const double at = out.splitPoints[1]; // after the second line
        const double height = out.box.height();
        ObjectOutput rest;
        filler->split(out, at, rest);
        QCOMPARE(out.box.height(), at);
        // Used split points stay in the list and firstSplit skips them. Two lines are gone, so
        // lines - 2 remain with lines - 3 places to cut: from five lines, three remain with two.
        QCOMPARE(rest.splitPoints.size() - rest.firstSplit, lines - 3);
        // Both parts have their own top and bottom padding, so together they are higher than the
        // uncut box by one padding of each kind.
        QVERIFY(qAbs(out.box.height() + rest.box.height() - height - t->padding.top() - t->padding.bottom()) < 1e-9);

        // Split points keep the coordinates of the uncut text. Subtracting cutAway, the height
        // already removed above, turns the next one into a height within this part.
        const double at2 = rest.splitPoints[rest.firstSplit] - rest.cutAway; // one more line
        ObjectOutput last;
        filler->split(rest, at2, last);
        QCOMPARE(rest.box.height(), at2);
        // The last part is not split again, so it is finished explicitly. This moves its content
        // to the top of its box and leaves cutAway at 0.
        filler->finishCut(last);
        QCOMPARE(last.cutAway, 0.0);

        // Counts through the uncut lines across the three parts. A lost line shows as a text
        // mismatch or a short count at the end; a doubled one also fails the range check, which
        // comes before the index is used.
        std::size_t next = 0;
        for (const ObjectOutput* part : {&out, &rest, &last}) {
            const auto& runs = itemsOf<page::TextItem>(*part).front()->runs;
            QCOMPARE(runs.front().baseline, whole.front().baseline);
            for (const page::TextRun& run : runs) {
                QVERIFY(next < lines);
                QCOMPARE(run.text, whole[next++].text);
                QVERIFY(run.baseline > 0.0 && run.baseline < part->box.height());
            }
            // The frame is drawn again around each part at that part's own height.
            QCOMPARE(itemsOf<page::FrameItem>(*part).front()->box, part->box);
        }
        QCOMPARE(next, lines);
        QCOMPARE(itemsOf<page::TextItem>(rest).front()->runs.size(), std::size_t(1));
    }

    void scriptChangeIsPickedUp()
    {
        test::ObjectFixture f;
        auto t = textObject(QStringLiteral("před"));
        // The filler is made before the text changes, so whatever it prepared from the old text
        // must be replaced.
        auto filler = f.filler(*t);
        QCOMPARE(printed(f.fill(*filler)), QStringLiteral("před"));
        // The change goes through the property system, by name, and turns a constant text into one
        // with an expression. The next fill has to notice the new insert and evaluate it.
        t->setProperty("text", QStringLiteral("po [1 + 1]"));
        QCOMPARE(printed(f.fill(*filler)), QStringLiteral("po 2"));
    }
};

// Measuring text needs the font system, so the tests run with the application object this macro
// creates. The moc include after it is required because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TstTextFiller)
#include "tst_text_filler.moc"
