// Our own icon set on a desktop without an icon theme: every template kind
// and every icon of the set draws at menu and toolbar size, a name nobody
// drew has no icon, and a desktop theme that has the icon wins over ours.
#include "icons/icons.h"
#include "objects/template_kinds.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using namespace Qt::StringLiterals;

namespace {

const QString noTheme = u"zadne-tema"_s;

// Pixels the icon paints at `size`; 0 for an icon that draws nothing.
int paintedPixels(const QIcon& icon, int size)
{
    const QImage image = icon.pixmap(size, size).toImage();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    return painted;
}

// A one-icon theme in `folder` whose "sestava-band" is a red square.
void writeTheme(const QString& folder)
{
    QVERIFY(QDir().mkpath(folder + u"/zkusebni/16x16/actions"_s));
    QFile index(folder + u"/zkusebni/index.theme"_s);
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=zkusebni\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(folder + u"/zkusebni/16x16/actions/sestava-band.png"_s));
}

} // namespace

class TestIcons : public QObject {
    Q_OBJECT
private slots:
    void init() { QIcon::setThemeName(noTheme); }
    void everyKindHasOurIcon_data();
    void everyKindHasOurIcon();
    void everyOwnIconDraws_data();
    void everyOwnIconDraws();
    void unknownNameHasNoIcon();
    void themeIconWinsOverOurs();
};

// Straight from the registry, so a kind added later is checked by itself.
void TestIcons::everyKindHasOurIcon_data()
{
    QTest::addColumn<QString>("icon");
    for (const ItemKind& kind : templateKinds().kinds())
        QTest::newRow(qPrintable(kind.element)) << kind.icon;
}

void TestIcons::everyKindHasOurIcon()
{
    QFETCH(QString, icon);
    QVERIFY2(icons::names().contains(icon), qPrintable(icon));
    for (int size : {16, 24})
        QVERIFY2(paintedPixels(icons::icon(icon), size) > size, qPrintable(u"%1 at %2 px"_s.arg(icon).arg(size)));
}

void TestIcons::everyOwnIconDraws_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = icons::names();
    for (const char* known : {"print", "outline", "sestava-band", "view-pages-facing", "edit-undo"})
        QVERIFY2(names.contains(QString::fromLatin1(known)), known);
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestIcons::everyOwnIconDraws()
{
    QFETCH(QString, name);
    for (int size : {16, 24})
        QVERIFY2(paintedPixels(icons::icon(name), size) > size, qPrintable(u"%1 px"_s.arg(size)));
}

void TestIcons::unknownNameHasNoIcon()
{
    QVERIFY(icons::icon(u"nikdo-nenakreslil"_s).isNull());
    QVERIFY(icons::icon(QString()).isNull());
}

void TestIcons::themeIconWinsOverOurs()
{
    const QTemporaryDir folder;
    writeTheme(folder.path());
    const QStringList searchPaths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths({folder.path()});
    QIcon::setThemeName(u"zkusebni"_s);
    const QImage themed = icons::icon(u"sestava-band"_s).pixmap(16, 16).toImage();
    // The theme lacks "view-barcode": ours stands in.
    const int ours = paintedPixels(icons::icon(u"view-barcode"_s), 16);
    QIcon::setThemeSearchPaths(searchPaths);
    QCOMPARE(themed.pixelColor(8, 8), QColor(Qt::red));
    QCOMPARE(themed.pixelColor(1, 1), QColor(Qt::red));
    QVERIFY(ours > 16);
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
