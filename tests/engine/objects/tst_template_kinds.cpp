// The kind registry, asked first thing in a process that links no file
// format: every model and object kind is there, each one makes an item of
// its own class, and the toolbox finds the object kinds with their Czech
// captions and icons.

#include "model/band.h"
#include "objects/template_kinds.h"
#include "objects/text_object.h"

#include <QTest>

#include <memory>
#include <set>

using namespace sestava;

class TestTemplateKinds : public QObject {
    Q_OBJECT
private slots:
    void everyKindIsKnownOnFirstUse_data();
    void everyKindIsKnownOnFirstUse();
    void kindsAreDistinctAndDescribed();
    void unknownNamesAndClassesAreNotKinds();
};

void TestTemplateKinds::everyKindIsKnownOnFirstUse_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<bool>("object");
    for (const char* element : {"variable", "style", "data", "connection", "query", "table", "csv", "json",
                                "hostData", "parameter", "relation", "page", "band"})
        QTest::newRow(element) << QString::fromLatin1(element) << false;
    for (const char* element : {"text", "picture", "line", "shape", "barcode", "checkbox", "gradient", "chart", "crosstab", "subreport"})
        QTest::newRow(element) << QString::fromLatin1(element) << true;
}

void TestTemplateKinds::everyKindIsKnownOnFirstUse()
{
    QFETCH(QString, element);
    QFETCH(bool, object);
    const ItemKind* kind = templateKinds().find(element);
    QVERIFY2(kind, qPrintable(element));
    QCOMPARE(kind->isObject(), object);
    QCOMPARE(templateKinds().find(*kind->meta), kind);
    std::unique_ptr<ReportItem> item(templateKinds().create(element));
    QVERIFY(item);
    QCOMPARE(item->metaObject(), kind->meta);
    QCOMPARE(item->elementName(), element);
}

void TestTemplateKinds::kindsAreDistinctAndDescribed()
{
    std::set<QString> elements;
    std::set<QString> captions;
    for (const ItemKind& kind : templateKinds().kinds()) {
        QVERIFY2(elements.insert(kind.element).second, qPrintable(kind.element));
        QVERIFY2(captions.insert(kind.caption).second, qPrintable(kind.caption));
        QVERIFY2(!kind.caption.isEmpty() && !kind.icon.isEmpty(), qPrintable(kind.element));
    }
    QCOMPARE(templateKinds().find(QStringLiteral("text"))->caption, QStringLiteral("Text"));
    QCOMPARE(templateKinds().find(QStringLiteral("picture"))->caption, QStringLiteral("Obrázek"));
}

namespace {

// A kind made outside the list: its class is not a registered kind even
// though it inherits the text's element name.
class OwnText : public TextObject {
    Q_OBJECT
public:
    using TextObject::TextObject;
};

} // namespace

void TestTemplateKinds::unknownNamesAndClassesAreNotKinds()
{
    QVERIFY(!templateKinds().find(QStringLiteral("widget")));
    QVERIFY(!templateKinds().create(QStringLiteral("widget")));
    // The root is the file itself, never a child item.
    QVERIFY(!templateKinds().find(QStringLiteral("sestava")));
    QVERIFY(!templateKinds().find(OwnText::staticMetaObject));
    QCOMPARE(templateKinds().find(TextObject::staticMetaObject)->element, QStringLiteral("text"));
}

QTEST_GUILESS_MAIN(TestTemplateKinds)
#include "tst_template_kinds.moc"
