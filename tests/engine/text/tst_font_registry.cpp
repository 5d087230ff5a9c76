// Font requests resolve through fontconfig to real files with unhinted
// metrics in font units; unknown families still give a usable face.

#include "text/font_registry.h"
#include "liberation_sans.h"

#include <QFileInfo>
#include <QTest>

#include <thread>

using namespace sestava::text;

class TestFontRegistry : public QObject {
    Q_OBJECT
private slots:
    void resolvesFiles_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("file");
        QTest::newRow("regular") << "Liberation Sans" << false << false << "LiberationSans-Regular.ttf";
        QTest::newRow("bold") << "Liberation Sans" << true << false << "LiberationSans-Bold.ttf";
        QTest::newRow("italic") << "Liberation Sans" << false << true << "LiberationSans-Italic.ttf";
        QTest::newRow("bold italic") << "Liberation Sans" << true << true << "LiberationSans-BoldItalic.ttf";
        QTest::newRow("metric alias") << "Arial" << false << false << "LiberationSans-Regular.ttf";
        QTest::newRow("serif") << "Liberation Serif" << false << false << "LiberationSerif-Regular.ttf";
        // A colon starts a property list in fontconfig's own name syntax; here it must stay part
        // of the family name. The empty file column leaves the substitute family open, and the
        // test then checks the bold style instead.
        QTest::newRow("pattern syntax stays a name") << "Liberation Sans:weight=200" << true << false
                                                     << "";
    }
    void resolvesFiles()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, file);
        const FontFace& face = FontRegistry::instance().face(family, bold, italic);
        QVERIFY(face.isLoaded());
        QVERIFY(QFileInfo::exists(face.filePath()));
        if (!file.isEmpty())
            QCOMPARE(QFileInfo(face.filePath()).fileName(), file);
        else // the bold request still holds: nothing in the name overrode it
            QVERIFY2(face.filePath().contains(QStringLiteral("Bold")), qPrintable(face.filePath()));
        // Compares addresses: asking again must return the same object, not an equal copy.
        QCOMPARE(&FontRegistry::instance().face(family, bold, italic), &face);
    }

    void unknownFamilyFallsBack_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("unknown") << "Žádné takové písmo";
        QTest::newRow("empty") << "";
    }
    void unknownFamilyFallsBack()
    {
        QFETCH(QString, family);
        const FontFace& face = FontRegistry::instance().face(family, false, false);
        QVERIFY(face.isLoaded());
        // Glyph 0 is the missing-glyph box, so a non-zero index means the fallback face really has
        // the Czech letter.
        QVERIFY(face.glyph(U'č').glyph != 0);
        QVERIFY(face.glyph(U'a').advance > 0);
    }

    void metricsInFontUnits()
    {
        const FontFace& face = FontRegistry::instance().face(QStringLiteral("Liberation Sans"), false, false);
        QCOMPARE(face.unitsPerEm(), liberation::unitsPerEm);
        QCOMPARE(face.ascent(), double(liberation::ascent));
        QCOMPARE(face.descent(), double(liberation::descent));
        QCOMPARE(face.lineGap(), double(liberation::lineGap));
        // Positions count upwards from the baseline, so the underline is negative, while the
        // descent above is a positive distance.
        QVERIFY(face.underlinePosition() < 0);
        QVERIFY(face.underlineThickness() > 0);
        QVERIFY(face.strikeOutPosition() > 0);
        QCOMPARE(face.glyph(U' ').advance, float(liberation::space));
        QCOMPARE(face.glyph(U'a').advance, float(liberation::a));
        QCOMPARE(face.glyph(U'H').advance, float(liberation::H));
        QCOMPARE(face.glyph(U'-').advance, float(liberation::hyphen));
        // Outside the lock-free Latin table: Czech quotes, the euro sign.
        QVERIFY(face.glyph(U'„').glyph != 0);
        // In this font the low quote is as wide as the hyphen, 682 units, so that constant serves
        // for both.
        QCOMPARE(face.glyph(U'„').advance, float(liberation::hyphen));
        QVERIFY(face.glyph(U'€').glyph != 0);
        // The face has no emoji, and glyph() reports 0 rather than taking one from another font.
        QCOMPARE(face.glyph(U'😀').glyph, 0u);
        // 1139 units at 10 pt are 1139 / 2048 * 3.528 mm = 1.962 mm; the line height is 1854 + 434
        // + 67 units, or 4.057 mm.
        QCOMPARE(face.advanceMm(U'a', 10.0), liberation::mm(liberation::a));
        QCOMPARE(face.lineHeightMm(10.0), liberation::lineHeight());
    }

    // Even threads ask for the regular face and odd ones for the bold, so four threads compete for
    // each. The code points take in the quotes and the euro sign, which lie outside the lock-free
    // table, so that lookup is also used by several threads at once.
    void threadsShareFaces()
    {
        // Each thread writes just its own slot, so the array needs no lock.
        const FontFace* seen[8] = {};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([t, &seen] {
                const FontFace& face = FontRegistry::instance().face(QStringLiteral("DejaVu Sans"), t % 2, false);
                for (char32_t c = 0x2000; c < 0x2100; ++c)
                    face.glyph(c);
                seen[t] = &face;
            });
        }
        // Joining must come before the slots are read: it makes the threads' writes visible here.
        for (std::thread& th : threads)
            th.join();
        for (int t = 2; t < 8; ++t)
            QCOMPARE(seen[t], seen[t % 2]);
        QVERIFY(seen[0] != seen[1]);
    }
};

QTEST_MAIN(TestFontRegistry)
#include "tst_font_registry.moc"
