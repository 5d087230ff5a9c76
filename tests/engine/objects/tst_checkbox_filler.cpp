// The check box: which values check it, as the dump of its page shows, the
// marks and the frame, and a value that is neither true nor false reported.

#include "object_fixture.h"

#include "objects/checkbox_object.h"
#include "page/page_dump.h"

#include <QTest>

using namespace sestava;
using test::itemsOf;

namespace {

// The checked property holds an expression, here the name of a variable, so a test has to set
// "hodnota" on the fixture's script engine before it fills the object. The box is deliberately not
// square, which lets marksAndFrame see how the square is placed in it.
std::unique_ptr<CheckBoxObject> checkBox()
{
    auto c = std::make_unique<CheckBoxObject>();
    c->setName(QStringLiteral("Zaplaceno"));
    c->checked = QStringLiteral("hodnota");
    c->left = 10;
    c->top = 10;
    c->width = 6;
    c->height = 5;
    return c;
}

// Turns the output into the text dump of a page, in which the tests look for the words path and
// frame to learn which items were printed.
QString dumpOf(const ObjectOutput& out)
{
    page::PreparedPage page;
    page.size = QSizeF(50, 50);
    page.items = out.items;
    return page::dumpPage(page, 1, 1);
}

} // namespace

class TstCheckBoxFiller : public QObject {
    Q_OBJECT
private slots:
    // Numbers check the box when they are not zero, negative ones included. Texts are compared
    // without regard to case and outer spaces, as "Ano " and "FALSE" show. Empty text and null
    // leave the box unchecked and count as valid values, since the test allows no diagnostics for
    // any row.
    void valuesCheckIt_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("checked");
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("-2.5") << QVariant(-2.5) << true;
        QTest::newRow("0.0") << QVariant(0.0) << false;
        QTest::newRow("\"ano\"") << QVariant(QStringLiteral("ano")) << true;
        QTest::newRow("\"Ano \"") << QVariant(QStringLiteral("Ano ")) << true;
        QTest::newRow("\"ne\"") << QVariant(QStringLiteral("ne")) << false;
        QTest::newRow("\"true\"") << QVariant(QStringLiteral("true")) << true;
        QTest::newRow("\"FALSE\"") << QVariant(QStringLiteral("FALSE")) << false;
        QTest::newRow("\"1\"") << QVariant(QStringLiteral("1")) << true;
        QTest::newRow("\"0\"") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("empty text") << QVariant(QString()) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void valuesCheckIt()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, checked);
        test::ObjectFixture fx;
        fx.script.setVariable(QStringLiteral("hodnota"), value);
        auto c = checkBox();
        const ObjectOutput out = fx.fill(*c);
        QVERIFY2(fx.diagnostics.isEmpty(), qPrintable(fx.diagnostics.toString()));
        const QString dump = dumpOf(out);
        // The mark is a path and is there only when the box is checked. The frame must be printed
        // in both cases, so an unchecked box can still be seen.
        QCOMPARE(dump.contains(QStringLiteral("path")), checked);
        QVERIFY2(dump.contains(QStringLiteral("frame")), qPrintable(dump));
    }

    void marksAndFrame()
    {
        test::ObjectFixture fx;
        fx.script.setVariable(QStringLiteral("hodnota"), true);
        auto c = checkBox();
        // The square is the box's shorter side, centred.
        ObjectOutput out = fx.fill(*c);
        // The box is 6 by 5 mm at 10, 10, so the square has a side of 5 and the spare 1 mm is
        // halved: 10 + 0.5 = 10.5 from the left.
        QCOMPARE(itemsOf<page::FrameItem>(out).at(0)->box, QRectF(10.5, 10, 5, 5));
        const QRectF check = itemsOf<page::PathItem>(out).at(0)->path.boundingRect();
        // A move and two lines: the check mark is one bent stroke.
        QCOMPARE(itemsOf<page::PathItem>(out).at(0)->path.elementCount(), 3);

        c->mark = CheckBoxObject::Mark::Cross;
        c->size = 4;
        c->frame = false;
        out = fx.fill(*c);
        QVERIFY(itemsOf<page::FrameItem>(out).empty());
        const page::PathItem* cross = itemsOf<page::PathItem>(out).at(0);
        // The cross is two separate strokes, each a move and a line. It must come out narrower
        // than the check mark because the size is now 4 mm instead of the 5 mm taken from the box.
        QCOMPARE(cross->path.elementCount(), 4);
        QVERIFY(cross->path.boundingRect().width() < check.width());

        // A character is printed as text and not as a path, so its colour is looked for in the
        // text run.
        c->mark = CheckBoxObject::Mark::Character;
        c->character = QStringLiteral("X");
        c->color = Qt::red;
        out = fx.fill(*c);
        const auto texts = itemsOf<page::TextItem>(out);
        QCOMPARE(texts.size(), std::size_t(1));
        QCOMPARE(texts[0]->runs.at(0).text, QStringLiteral("X"));
        QCOMPARE(texts[0]->runs.at(0).color, QColor(Qt::red).rgba());
    }

    void invalidValueIsReported()
    {
        test::ObjectFixture fx;
        fx.script.setVariable(QStringLiteral("hodnota"), QStringLiteral("možná"));
        auto c = checkBox();
        c->setSourcePosition({12, 3});
        // The same filler has to serve both fills: a new one would report the value again.
        auto filler = fx.filler(*c);
        const ObjectOutput out = fx.fill(*filler);
        fx.fill(*filler); // the same value again is not reported twice
        QCOMPARE(fx.diagnostics.items().size(), std::size_t(1));
        const Diagnostic& d = fx.diagnostics.items().front();
        QCOMPARE(d.object, QStringLiteral("Zaplaceno"));
        QCOMPARE(d.line, 12);
        QCOMPARE(d.kind, FaultKind::Data);
        QVERIFY2(d.message.contains(QStringLiteral("„možná“")), qPrintable(d.message));
        // A value that cannot be understood leaves the box unchecked.
        QVERIFY(!dumpOf(out).contains(QStringLiteral("path")));
    }
};

QTEST_MAIN(TstCheckBoxFiller)
#include "tst_checkbox_filler.moc"
