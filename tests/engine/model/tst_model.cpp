// The template model: nesting rules, paper geometry, clearing a report and
// the text forms of property values.

#include "model/band.h"
#include "model/data_items.h"
#include "model/diagnostics.h"
#include "model/report.h"
#include "model/report_page.h"
#include "model/style.h"
#include "model/value_types.h"

#include <QtTest>

using namespace sestava;
using Type = Band::Type;

// Qt Test stores column values by meta type, so these enums are declared to the meta type system.
// The macro must stand outside any namespace, and the alias Type is covered because it names the
// same type as Band::Type.
Q_DECLARE_METATYPE(Band::Type)
Q_DECLARE_METATYPE(ReportPage::Paper)
Q_DECLARE_METATYPE(ReportPage::Orientation)

namespace {

// Ownership depends on the second argument: without a parent the caller must free the band, with
// one the parent deletes it.
Band* makeBand(Type type, QObject* parent = nullptr)
{
    auto* band = new Band(parent);
    band->type = type;
    return band;
}

} // namespace

// These tests work on model objects directly, without loading or validating a template. Nesting
// questions go to acceptsChild, and the text forms are checked both ways, from text to value and
// back, with separate tables for texts that must be refused.
class TestModel : public QObject {
    Q_OBJECT
private slots:
    void pageAcceptsPageLevelBands_data();
    void pageAcceptsPageLevelBands();
    void bandNesting_data();
    void bandNesting();
    void bandNestingCountsExistingSubBands_data();
    void bandNestingCountsExistingSubBands();
    void dataItemsNesting();
    void pageGeometry_data();
    void pageGeometry();
    void clearResetsPropertiesAndKeepsDictionary();
    void frameText_data();
    void frameText();
    void badFrameText_data();
    void badFrameText();
    void fontText_data();
    void fontText();
    void badValueTexts_data();
    void badValueTexts();
    void colorAndMarginText();
    void diagnosticText();
};

// The refused types here are the ones that belong inside another band: detail data and data
// headers under a data band, group footers under a group header, child bands under a band.
void TestModel::pageAcceptsPageLevelBands_data()
{
    QTest::addColumn<Type>("type");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("report title") << Type::ReportTitle << true;
    QTest::newRow("page footer") << Type::PageFooter << true;
    QTest::newRow("overlay") << Type::Overlay << true;
    QTest::newRow("master data") << Type::MasterData << true;
    QTest::newRow("group header") << Type::GroupHeader << true;
    QTest::newRow("detail data") << Type::DetailData << false;
    QTest::newRow("data header") << Type::DataHeader << false;
    QTest::newRow("group footer") << Type::GroupFooter << false;
    QTest::newRow("child") << Type::Child << false;
}

void TestModel::pageAcceptsPageLevelBands()
{
    QFETCH(Type, type);
    QFETCH(bool, accepted);
    ReportPage page;
    // The band stays without a parent, since acceptsChild is a question asked before attaching;
    // the unique_ptr frees it.
    std::unique_ptr<Band> band(makeBand(type));
    QCOMPARE(page.acceptsChild(*band), accepted);
}

// Owners are empty in these rows, so only the pair of types decides. Data bands nest one level at
// a time, master to detail to subdetail, and only subdetail may go on inside its own type.
void TestModel::bandNesting_data()
{
    QTest::addColumn<Type>("parent");
    QTest::addColumn<Type>("child");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("master holds detail") << Type::MasterData << Type::DetailData << true;
    QTest::newRow("detail holds subdetail") << Type::DetailData << Type::SubdetailData << true;
    QTest::newRow("subdetail holds subdetail") << Type::SubdetailData << Type::SubdetailData << true;
    // Skipping a level is refused even though both are data bands.
    QTest::newRow("master holds no subdetail") << Type::MasterData << Type::SubdetailData << false;
    QTest::newRow("detail holds no master") << Type::DetailData << Type::MasterData << false;
    QTest::newRow("master holds data header") << Type::MasterData << Type::DataHeader << true;
    QTest::newRow("master holds data footer") << Type::MasterData << Type::DataFooter << true;
    QTest::newRow("master holds no group footer") << Type::MasterData << Type::GroupFooter << false;
    QTest::newRow("group holds master") << Type::GroupHeader << Type::MasterData << true;
    QTest::newRow("group holds group") << Type::GroupHeader << Type::GroupHeader << true;
    QTest::newRow("group holds footer") << Type::GroupHeader << Type::GroupFooter << true;
    // A group wraps master data or a further group; a detail needs its master in between.
    QTest::newRow("group holds no detail") << Type::GroupHeader << Type::DetailData << false;
    QTest::newRow("group holds no data header") << Type::GroupHeader << Type::DataHeader << false;
    QTest::newRow("any band holds a child") << Type::PageHeader << Type::Child << true;
    // Child bands may be chained, each one holding the next.
    QTest::newRow("child holds a child") << Type::Child << Type::Child << true;
    QTest::newRow("page header holds no data") << Type::PageHeader << Type::MasterData << false;
    QTest::newRow("title holds no page footer") << Type::ReportTitle << Type::PageFooter << false;
}

void TestModel::bandNesting()
{
    QFETCH(Type, parent);
    QFETCH(Type, child);
    QFETCH(bool, accepted);
    std::unique_ptr<Band> owner(makeBand(parent));
    std::unique_ptr<Band> sub(makeBand(child));
    QCOMPARE(owner->acceptsChild(*sub), accepted);
}

// Here the owner already has one sub-band, so the rows test how many of a type fit, on top of
// which types do.
void TestModel::bandNestingCountsExistingSubBands_data()
{
    QTest::addColumn<Type>("parent");
    QTest::addColumn<Type>("existing");
    QTest::addColumn<Type>("child");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("second child band") << Type::MasterData << Type::Child << Type::Child << false;
    QTest::newRow("second data header") << Type::MasterData << Type::DataHeader << Type::DataHeader << false;
    QTest::newRow("header then footer") << Type::MasterData << Type::DataHeader << Type::DataFooter << true;
    // Details are not limited to one, unlike headers, footers and child bands.
    QTest::newRow("two details side by side") << Type::MasterData << Type::DetailData << Type::DetailData << true;
    QTest::newRow("second group footer") << Type::GroupHeader << Type::GroupFooter << Type::GroupFooter << false;
    QTest::newRow("group wraps one data band") << Type::GroupHeader << Type::MasterData << Type::MasterData << false;
    // Master data and a nested group compete for the same single place in a group, so either one
    // shuts out the other.
    QTest::newRow("group wraps data or group") << Type::GroupHeader << Type::MasterData << Type::GroupHeader << false;
    // The footer has a place of its own and does not use up the one for data.
    QTest::newRow("group with footer takes data") << Type::GroupHeader << Type::GroupFooter << Type::MasterData << true;
}

void TestModel::bandNestingCountsExistingSubBands()
{
    QFETCH(Type, parent);
    QFETCH(Type, existing);
    QFETCH(Type, child);
    QFETCH(bool, accepted);
    Band owner;
    owner.type = parent;
    // The existing band is a child of owner and dies with it, so it must not go into a unique_ptr
    // like the candidate below, or it would be deleted twice.
    Band* present = makeBand(existing, &owner);
    std::unique_ptr<Band> sub(makeBand(child));
    QCOMPARE(owner.acceptsChild(*sub), accepted);
    // An item already in place is never counted against itself.
    QVERIFY(owner.acceptsChild(*present));
}

// Items are tried on the stack without parents, so nothing is attached and the answers depend on
// type and on what the report already holds.
void TestModel::dataItemsNesting()
{
    Report report;
    // The report comes with its own dictionary, which is why the later test of a second one needs
    // no setup.
    DataDictionary& data = *report.data();
    Connection connection;
    SqlQueryDataSet query;
    QueryParameter parameter;
    Relation relation;
    Band band;
    QVERIFY(data.acceptsChild(connection));
    QVERIFY(data.acceptsChild(query));
    QVERIFY(data.acceptsChild(relation));
    QVERIFY(!data.acceptsChild(parameter));
    QVERIFY(!data.acceptsChild(band));
    QVERIFY(query.acceptsChild(parameter));
    QVERIFY(!query.acceptsChild(connection));
    QVERIFY(!connection.acceptsChild(parameter));

    // A report holds one dictionary: its own is still accepted, as it does not count against
    // itself, while another is refused.
    DataDictionary second;
    QVERIFY(report.acceptsChild(data));
    QVERIFY(!report.acceptsChild(second));
    QVERIFY(!report.acceptsChild(band));
    ReportPage page;
    QVERIFY(report.acceptsChild(page));
}

// Expected sizes are in millimetres with the orientation already applied, so landscape rows have
// width and height swapped.
void TestModel::pageGeometry_data()
{
    QTest::addColumn<ReportPage::Paper>("paper");
    QTest::addColumn<ReportPage::Orientation>("orientation");
    QTest::addColumn<QSizeF>("size");
    using P = ReportPage::Paper;
    using O = ReportPage::Orientation;
    QTest::newRow("A4") << P::A4 << O::Portrait << QSizeF(210, 297);
    QTest::newRow("A4 landscape") << P::A4 << O::Landscape << QSizeF(297, 210);
    QTest::newRow("A5") << P::A5 << O::Portrait << QSizeF(148, 210);
    QTest::newRow("A3") << P::A3 << O::Portrait << QSizeF(297, 420);
    QTest::newRow("Letter") << P::Letter << O::Portrait << QSizeF(215.9, 279.4);
    QTest::newRow("Legal landscape") << P::Legal << O::Landscape << QSizeF(355.6, 215.9);
    QTest::newRow("custom") << P::Custom << O::Portrait << QSizeF(100, 150);
    // The custom size comes from the 100 by 150 set in the test function. Those fields describe
    // the upright sheet, and landscape turns it to 150 by 100.
    QTest::newRow("custom landscape") << P::Custom << O::Landscape << QSizeF(150, 100);
}

void TestModel::pageGeometry()
{
    QFETCH(ReportPage::Paper, paper);
    QFETCH(ReportPage::Orientation, orientation);
    QFETCH(QSizeF, size);
    ReportPage page;
    page.paper = paper;
    page.orientation = orientation;
    // Set for the named papers too, which must ignore them: the A4 row still expects 210 by 297.
    page.paperWidth = 100;
    page.paperHeight = 150;
    page.leftMargin = 20;
    page.topMargin = 15;
    page.rightMargin = 5;
    page.bottomMargin = 10;
    QCOMPARE(page.pageSize(), size);
    // Left plus right is 20 + 5 = 25 and top plus bottom is 15 + 10 = 25. A4 upright thus gives
    // 185 by 272 at (20, 15). Margins keep their sides in landscape: the origin stays the same and
    // the area becomes 272 by 185.
    QCOMPARE(page.printableRect(), QRectF(20, 15, size.width() - 25, size.height() - 25));
}

void TestModel::clearResetsPropertiesAndKeepsDictionary()
{
    Report report;
    // Kept so that the end of the test can show it is the same object, not an equal replacement;
    // code holding this pointer must survive a clear.
    DataDictionary* data = report.data();
    report.setName(QStringLiteral("Faktura"));
    report.setFileName(QStringLiteral("/tmp/a.sestava"));
    report.author = QStringLiteral("Novák");
    report.printCopies = 3;
    report.previewOutlineVisible = true;
    report.created = QDateTime::currentDateTime();
    report.script = QStringLiteral("function f() {}");
    // The page and the variable hang on the report, the connection one level deeper on the
    // dictionary, so clearing has to reach both levels.
    new ReportPage(&report);
    new Variable(&report);
    new Connection(data);

    report.clear();

    // An untouched report supplies the default author, so the test need not repeat that value.
    const Report fresh;
    QCOMPARE(report.name(), QString());
    QCOMPARE(report.author, fresh.author);
    QCOMPARE(report.printCopies, 1);
    QCOMPARE(report.previewOutlineVisible, false);
    QVERIFY(!report.created.isValid());
    QCOMPARE(report.script, QString());
    QCOMPARE(report.scriptLanguage, QStringLiteral("JavaScript"));
    QVERIFY(report.pages().empty());
    QVERIFY(report.variables().empty());
    QCOMPARE(report.data(), data);
    QVERIFY(data->children().isEmpty());
    // The one child left is the dictionary, which proves that no page or variable stayed behind.
    QCOMPARE(report.children().size(), 1);
    // The file name belongs to whoever loads; clear leaves it.
    QCOMPARE(report.fileName(), QStringLiteral("/tmp/a.sestava"));
}

// The canonical column is what toString must write: sides in the order left, top, right, bottom,
// separated by "; ", whatever order the input used.
void TestModel::frameText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");
    // No frame at all is valid and is written as empty text.
    QTest::newRow("none") << QString() << QString();
    QTest::newRow("all") << "all 0.26 solid #000000" << "all 0.26 solid #000000";
    QTest::newRow("two sides") << "top 0.5 dash #ff0000; bottom 0.26 solid #000000"
                               << "top 0.5 dash #ff0000; bottom 0.26 solid #000000";
    QTest::newRow("sides in any order") << "bottom 1 double #00ff00;left 1 dot #00ff00"
                                        << "left 1 dot #00ff00; bottom 1 double #00ff00";
    // Four sides collapse into "all" only when width, style and colour agree on each of them.
    QTest::newRow("four equal sides become all")
        << "left 1 dashDot #102030; top 1 dashDot #102030; right 1 dashDot #102030; bottom 1 dashDot #102030"
        << "all 1 dashDot #102030";
    // Entries apply from left to right, so "top" overrides what "all" set just before. The sides
    // then differ and are written out one by one.
    QTest::newRow("all then one side") << "all 0.1 solid #000000; top 2 dashDotDot #80ff0000"
                                       << "left 0.1 solid #000000; top 2 dashDotDot #80ff0000; "
                                          "right 0.1 solid #000000; bottom 0.1 solid #000000";
}

void TestModel::frameText()
{
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    const std::optional<Frame> frame = Frame::fromString(text);
    QVERIFY(frame);
    QCOMPARE(frame->toString(), canonical);
    // Reading the canonical text must give an equal frame, so saving and loading again changes
    // nothing.
    QCOMPARE(Frame::fromString(canonical), frame);
}

// One bad part makes the whole text fail; nothing is skipped or replaced by a default.
void TestModel::badFrameText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown side") << "middle 1 solid #000000";
    QTest::newRow("unknown style") << "all 1 wavy #000000";
    QTest::newRow("bad width") << "all x solid #000000";
    QTest::newRow("negative width") << "all -1 solid #000000";
    // QColor itself knows names such as red, but the text form takes only hex digits.
    QTest::newRow("colour name") << "all 1 solid red";
    QTest::newRow("missing colour") << "all 1 solid";
    // A trailing semicolon leaves an empty entry behind it, which is an error although a wholly
    // empty text is not.
    QTest::newRow("empty entry") << "all 1 solid #000000;";
}

void TestModel::badFrameText()
{
    QFETCH(QString, text);
    QVERIFY(!Frame::fromString(text));
}

// The form is family, size and then optional flags, with commas between the three parts and spaces
// between flags. Each text must already be canonical, with flags in the order bold, italic,
// underline, strikeout, because the test expects to get it back unchanged.
void TestModel::fontText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strikeout");
    QTest::newRow("plain") << "Liberation Sans, 10" << "Liberation Sans" << 10.0 << false << false << false << false;
    QTest::newRow("fraction") << "DejaVu Serif, 8.5" << "DejaVu Serif" << 8.5 << false << false << false << false;
    QTest::newRow("bold") << "Arial, 14, bold" << "Arial" << 14.0 << true << false << false << false;
    QTest::newRow("all flags") << "Arial, 9, bold italic underline strikeout" << "Arial" << 9.0 << true << true
                               << true << true;
}

void TestModel::fontText()
{
    QFETCH(QString, text);
    const std::optional<QFont> font = text_form::toFont(text);
    QVERIFY(font);
    // QTEST fetches the expected value from the named column itself, so only the text needs a
    // QFETCH.
    QTEST(font->family(), "family");
    QTEST(font->pointSizeF(), "size");
    QTEST(font->bold(), "bold");
    QTEST(font->italic(), "italic");
    QTEST(font->underline(), "underline");
    QTEST(font->strikeOut(), "strikeout");
    QCOMPARE(text_form::fromFont(*font), text);
    QCOMPARE(text_form::toFont(text_form::fromFont(*font)), font);
}

// The kind column picks the parser, and each text must be refused by that one.
void TestModel::badValueTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("font without size") << "font" << "Arial";
    QTest::newRow("font zero size") << "font" << "Arial, 0";
    QTest::newRow("font bad flag") << "font" << "Arial, 10, heavy";
    QTest::newRow("font no family") << "font" << ", 10";
    QTest::newRow("colour name") << "color" << "red";
    // QColor would read three digits, but here a colour needs six, or eight with alpha.
    QTest::newRow("colour short") << "color" << "#fff";
    QTest::newRow("colour not hex") << "color" << "#gg0000";
    QTest::newRow("margins three") << "margins" << "1 2 3";
    // A decimal comma is refused, so a template reads the same whatever the locale of the machine.
    QTest::newRow("margins comma") << "margins" << "1,5 2 3 4";
    QTest::newRow("number comma") << "number" << "1,5";
    QTest::newRow("number empty") << "number" << "";
    QTest::newRow("number nan") << "number" << "nan";
    QTest::newRow("number unit") << "number" << "10mm";
}

void TestModel::badValueTexts()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    // Kinds other than the first three fall through to the number parser, so a row must spell its
    // kind exactly to test what it means to.
    if (kind == u"font")
        QVERIFY(!text_form::toFont(text));
    else if (kind == u"color")
        QVERIFY(!text_form::toColor(text));
    else if (kind == u"margins")
        QVERIFY(!text_form::toMargins(text));
    else
        QVERIFY(!text_form::toNumber(text));
}

void TestModel::colorAndMarginText()
{
    QCOMPARE(text_form::fromColor(QColor()), QString());
    // Empty text is a successful parse that yields an invalid QColor, the counterpart of the line
    // above; a refused text would give an empty optional instead.
    QVERIFY(!text_form::toColor(QString())->isValid());
    QCOMPARE(text_form::fromColor(QColor(255, 0, 16)), QStringLiteral("#ff0010"));
    // Alpha comes first, 128 being 80 in hex, and is left out when the colour is opaque, as in the
    // line before.
    QCOMPARE(text_form::fromColor(QColor(255, 0, 16, 128)), QStringLiteral("#80ff0010"));
    QCOMPARE(text_form::toColor(QStringLiteral("#80FF0010")), QColor(255, 0, 16, 128));
    // The order is that of the QMarginsF constructor: left, top, right, bottom.
    QCOMPARE(text_form::fromMargins(QMarginsF(0.5, 1, 2.25, 0)), QStringLiteral("0.5 1 2.25 0"));
    QCOMPARE(text_form::toMargins(QStringLiteral("0.5 1 2.25 0")), QMarginsF(0.5, 1, 2.25, 0));
    QCOMPARE(text_form::fromNumber(215.9), QStringLiteral("215.9"));
    // Negative zero loses its sign, so equal values do not give different texts.
    QCOMPARE(text_form::fromNumber(-0.0), QStringLiteral("0"));
    // In doubles 0.1 + 0.2 is not quite 0.3. Writing the digits needed to read back the same value
    // gives 17 here; rounding to "0.3" would change it.
    QCOMPARE(text_form::fromNumber(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    QCOMPARE(text_form::toNumber(QStringLiteral("0.30000000000000004")), 0.1 + 0.2);
}

// Position, severity, object and message are joined by colons. An error carries no severity word,
// a warning does.
void TestModel::diagnosticText()
{
    Diagnostic d;
    d.file = QStringLiteral("faktura.sestava");
    d.line = 12;
    d.column = 5;
    d.object = QStringLiteral("Text1");
    d.message = QStringLiteral("zpráva");
    QCOMPARE(d.toString(), QStringLiteral("faktura.sestava:12:5: Text1: zpráva"));
    d.severity = Severity::Warning;
    // Column 0 stands for an unknown column, and its colon disappears with it: "12:5:" becomes
    // "12:".
    d.column = 0;
    QCOMPARE(d.toString(), QStringLiteral("faktura.sestava:12: varování: Text1: zpráva"));
    Diagnostic bare;
    bare.message = QStringLiteral("zpráva");
    // With no file, line or object, just the message remains, without stray separators.
    QCOMPARE(bare.toString(), QStringLiteral("zpráva"));

    Diagnostics list;
    // Warnings alone must not count as errors, so this is asked before an error is added.
    list.warning(FaultKind::Data, QStringLiteral("w"));
    QVERIFY(!list.hasErrors());
    list.error(FaultKind::Data, QStringLiteral("e"), QStringLiteral("Sada"));
    QVERIFY(list.hasErrors());
    // Given a kind, hasErrors looks at that kind only: the data error is found under Data and not
    // under Template.
    QVERIFY(list.hasErrors(FaultKind::Data));
    QVERIFY(!list.hasErrors(FaultKind::Template));
}

QTEST_MAIN(TestModel)
#include "tst_model.moc"
