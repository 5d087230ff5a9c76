// Faces cut out of a font collection load as fonts of their own.

#include "text/font_file.h"

#include <QFile>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava::text;

namespace {

const QString regularFile = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
const QString boldFile = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf");

// Reads four bytes as one big-endian number, so 00 01 00 00 gives 65536. They are taken as
// unsigned because a char of 0x80 or more may turn negative before the shift. Nothing checks the
// range: at + 4 must not exceed the size.
std::uint32_t be32(const QByteArray& d, qsizetype at)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(d.constData() + at);
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void putBe32(QByteArray& d, qsizetype at, std::uint32_t v)
{
    for (int b = 0; b < 4; ++b)
        d[at + b] = char(v >> (24 - 8 * b));
}

// A collection of whole font files, built the way font tools lay one out:
// header, both table directories, then the tables.
QByteArray collectionOf(const QList<QByteArray>& fonts)
{
    QByteArray out("ttcf");
    // The length is given because the literal starts with a zero byte and would otherwise be taken
    // for an empty string.
    out += QByteArray("\x00\x01\x00\x00", 4);
    // Room for the font count and one offset per font: two fonts make a header of 20 bytes, with
    // the offsets at 12 and 16.
    out += QByteArray(4 + 4 * fonts.size(), '\0');
    putBe32(out, 8, std::uint32_t(fonts.size()));
    QList<qsizetype> dirs;
    for (const QByteArray& font : fonts) {
        putBe32(out, 12 + 4 * dirs.size(), std::uint32_t(out.size()));
        dirs << out.size();
        // The table count is a 16-bit field at byte 4, hence the upper half of the word read
        // there.
        const int tables = int(be32(font, 4) >> 16);
        // Copied with offsets that still refer to the single font file; the second loop replaces
        // them.
        out += font.left(12 + 16 * tables);
    }
    for (qsizetype f = 0; f < fonts.size(); ++f) {
        const QByteArray& font = fonts[f];
        const int tables = int(be32(font, 4) >> 16);
        for (int t = 0; t < tables; ++t) {
            const qsizetype record = dirs[f] + 12 + 16 * t;
            const QByteArray table = font.mid(be32(font, 12 + 16 * t + 8), be32(font, 12 + 16 * t + 12));
            // Offsets count from the start of the collection, not of the face, so the new one is
            // the size reached just before the table is appended.
            putBe32(out, record + 8, std::uint32_t(out.size()));
            out += table;
            while (out.size() % 4)
                out += '\0';
        }
    }
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFontFile : public QObject {
    Q_OBJECT
private slots:
    void faceFromCollection()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sans.ttc"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(collectionOf({readAll(regularFile), readAll(boldFile)}));
        // Closing writes out buffered data before readFontFace() opens the file by its path.
        file.close();

        const QRawFont bold(readFontFace(path, 1), 2048, QFont::PreferNoHinting);
        QVERIFY(bold.isValid());
        QCOMPARE(bold.weight(), int(QFont::Bold));
        // The same face loaded straight from its own file gives the expected glyph numbers and
        // advances, so wrongly placed tables show up as differences.
        const QRawFont reference(boldFile, 2048, QFont::PreferNoHinting);
        const auto glyphs = bold.glyphIndexesForString(QStringLiteral("Žluťoučký"));
        QCOMPARE(glyphs, reference.glyphIndexesForString(QStringLiteral("Žluťoučký")));
        QCOMPARE(bold.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics),
                 reference.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics));

        const QRawFont first(readFontFace(path, 0), 2048, QFont::PreferNoHinting);
        QCOMPARE(first.weight(), int(QFont::Normal));
    }

    void plainFileAndDamage_data()
    {
        QTest::addColumn<int>("cut");     // bytes kept of the collection, -1 all
        QTest::addColumn<int>("index");
        QTest::newRow("no such face") << -1 << 2;
        QTest::newRow("cut inside the header") << 14 << 1;
        // The header takes 20 bytes, so 40 ends in the directory of face 0 and the offset of face
        // 1 points past the end.
        QTest::newRow("cut inside a directory") << 40 << 1;
        QTest::newRow("cut inside the tables") << 200000 << 1;
    }
    void plainFileAndDamage()
    {
        QFETCH(int, cut);
        QFETCH(int, index);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("damaged.ttc"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray whole = collectionOf({readAll(regularFile), readAll(boldFile)});
        // left() returns the whole array when it is shorter than the cut, and the last row would
        // then test an undamaged file.
        QVERIFY(whole.size() > 200000);
        file.write(cut < 0 ? whole : whole.left(cut));
        file.close();
        QVERIFY(readFontFace(path, index).isEmpty());
        QVERIFY(readFontFace(dir.filePath(QStringLiteral("missing.ttf")), 0).isEmpty());
        QCOMPARE(readFontFace(regularFile, 3), readAll(regularFile)); // not a collection
    }
};

QTEST_MAIN(TestFontFile)
#include "tst_font_file.moc"
