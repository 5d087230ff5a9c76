// The binary page codec: every primitive survives a round trip, and damaged
// bytes are refused cleanly.

#include "page/page_codec.h"
#include "sample_pages.h"

#include "bounded_memory.h"

#include <QRandomGenerator>
#include <QTest>

#include <cstring>
#include <limits>

using namespace sestava::page;

namespace {

// A page with one shape and an unnamed object, so that byte offsets are known:
// version 0, size 1-16, string table 17-18, item count 19, kind 20, name 21,
// band role 22, box 23-54, shape 55, fill 56-59, stroke colour 60-63,
// width 64-71, style 72, radius 73-80.
PreparedPage oneShape()
{
    PreparedPage page;
    page.size = QSizeF(100, 100);
    ShapeItem shape;
    shape.box = QRectF(1, 2, 3, 4);
    shape.stroke = Stroke{qRgb(0, 0, 0), 0.2, LineStyle::Solid};
    page.items.emplace_back(shape);
    return page;
}

// 32 MB of a page that claims a name (each one empty byte) or an item for
// nearly every byte it has, and then ends.
QByteArray claimingBlock(bool names)
{
    const std::uint64_t claimed = 32u * 1024 * 1024;
    QByteArray block(1 + 16, '\0');
    block[0] = char(encodePage(PreparedPage{}).at(0)); // the codec version
    const auto varint = [&block](std::uint64_t v) {
        while (v >= 0x80) {
            block.append(char((v & 0x7f) | 0x80));
            v >>= 7;
        }
        block.append(char(v));
    };
    // The least bytes an empty string and an item (kind, name, role, box) need.
    varint(names ? claimed / 12 : 0);
    varint(names ? 0 : claimed / 35);
    block.append(QByteArray(qsizetype(claimed), '\0'));
    return block;
}

} // namespace

class TestPageCodec : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed : {0, 1, 2, 3, 5, 11})
            QTest::addRow("seed %d", seed) << seed;
    }
    void roundTrip()
    {
        QFETCH(int, seed);
        const PreparedPage page = testing::samplePage(seed);
        PreparedPage back;
        QVERIFY(decodePage(encodePage(page), back));
        QCOMPARE(back.items.size(), page.items.size());
        for (std::size_t i = 0; i < page.items.size(); ++i)
            QVERIFY2(back.items[i] == page.items[i], qPrintable(QStringLiteral("item %1 differs").arg(i)));
        QVERIFY(back == page);
    }

    // What a damaged page claims costs no more memory than the bytes behind
    // it: a count alone allocates nothing beyond them.
    void claimedCountsStayWithinTheirBytes_data()
    {
        QTest::addColumn<bool>("names");
        QTest::newRow("empty names") << true;
        QTest::newRow("items") << false;
    }
    void claimedCountsStayWithinTheirBytes()
    {
        if (!sestava::test::boundedMemoryAvailable())
            QSKIP("the sanitizer reserves address space of its own");
        QFETCH(bool, names);
        const QByteArray block = claimingBlock(names);
        QVERIFY(sestava::test::succeedsWithinMemory(128u * 1024 * 1024, [&block] {
            PreparedPage page;
            return !decodePage(block, page);
        }));
    }

    // Pages written before items knew their band and their value (file
    // caches and saved reports of version 1) still decode, with neither.
    void readsVersion1Pages()
    {
        const auto [bytes, expected] = testing::version1Page();
        const auto back = decodePage(bytes);
        QVERIFY(back.has_value());
        QVERIFY(*back == expected);
        QCOMPARE(int(std::get<TextItem>(back->items[1]).role), int(BandRole::Other));
        QVERIFY(!std::get<TextItem>(back->items[1]).value);
        for (qsizetype n = 0; n < bytes.size(); ++n)
            QVERIFY(!decodePage(QByteArrayView(bytes).first(n)).has_value());
    }

    void emptyPage()
    {
        PreparedPage page;
        page.size = QSizeF(148, 210);
        const auto back = decodePage(encodePage(page));
        QVERIFY(back.has_value());
        QCOMPARE(back->size, page.size);
        QVERIFY(back->items.empty());
    }

    void appendsToBuffer()
    {
        QByteArray bytes("prefix");
        encodePage(oneShape(), bytes);
        QVERIFY(bytes.startsWith("prefix"));
        QVERIFY(decodePage(QByteArrayView(bytes).sliced(6)).has_value());
    }

    void damagedBytes_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::newRow("unknown version") << 0 << 3;
        QTest::newRow("version 0") << 0 << 0;
        QTest::newRow("item count beyond the data") << 19 << 0x7f;
        QTest::newRow("unknown item kind") << 20 << int(std::variant_size_v<Item>);
        QTest::newRow("name index outside the table") << 21 << 1;
        QTest::newRow("unknown band role") << 22 << int(bandRoleCount);
        QTest::newRow("unknown shape") << 55 << 5;
        QTest::newRow("unknown line style") << 72 << 6;
        QTest::newRow("item count with a continuation byte") << 19 << 0xff;
    }
    void damagedBytes()
    {
        QFETCH(int, offset);
        QFETCH(int, value);
        QByteArray bytes = encodePage(oneShape());
        QCOMPARE(bytes.size(), 81);
        QVERIFY(decodePage(bytes).has_value());
        bytes[offset] = char(value);
        PreparedPage out = testing::samplePage(1);
        QVERIFY(!decodePage(bytes, out));
        QVERIFY2(out.items.empty(), "a failed decode leaves an empty page");
    }

    void notANumber()
    {
        QByteArray bytes = encodePage(oneShape());
        const double nan = std::numeric_limits<double>::quiet_NaN();
        std::memcpy(bytes.data() + 23, &nan, sizeof nan);
        QVERIFY(!decodePage(bytes).has_value());
        const double inf = std::numeric_limits<double>::infinity();
        bytes = encodePage(oneShape());
        std::memcpy(bytes.data() + 64, &inf, sizeof inf);
        QVERIFY(!decodePage(bytes).has_value());
    }

    void trailingBytes()
    {
        QByteArray bytes = encodePage(oneShape());
        bytes.append('\0');
        QVERIFY(!decodePage(bytes).has_value());
    }

    void everyTruncation()
    {
        const QByteArray bytes = encodePage(testing::samplePage(3));
        for (qsizetype n = 0; n < bytes.size(); ++n)
            QVERIFY2(!decodePage(QByteArrayView(bytes).first(n)).has_value(), qPrintable(QString::number(n)));
    }

    // Values that only a damaged file holds, written by the encoder as given.
    void invalidValues_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("rotation 45") << 0;
        QTest::newRow("unknown run flag") << 1;
        QTest::newRow("deferred alignment 3") << 2;
        QTest::newRow("link to page -5") << 3;
        QTest::newRow("shape kind 9") << 4;
        QTest::newRow("frame side style 17") << 5;
        QTest::newRow("band role 99") << 6;
        QTest::newRow("value kind 99") << 7;
    }
    void invalidValues()
    {
        QFETCH(int, which);
        PreparedPage page = testing::samplePage(0);
        auto& text = std::get<TextItem>(page.items[1]);
        switch (which) {
        case 0: text.rotation = 45; break;
        case 1: text.runs[0].flags = 0x80; break;
        case 2: std::get<TextItem>(page.items[3]).deferred->hAlign = 3; break;
        case 3: std::get<LinkItem>(page.items.back()).targetPage = -5; break;
        case 4: std::get<ShapeItem>(page.items[5]).shape = ShapeKind(9); break;
        case 5: std::get<FrameItem>(page.items[0]).sides[2].style = LineStyle(17); break;
        case 6: std::get<LineItem>(page.items[4]).role = BandRole(99); break;
        case 7: {
            CellValue value;
            value.kind = CellValue::Kind(99);
            text.value = SharedCellValue(value);
            break;
        }
        }
        QVERIFY(!decodePage(encodePage(page)).has_value());
    }

    // Random damage must never crash or hang; most of it is refused.
    void randomDamage()
    {
        const QByteArray good = encodePage(testing::samplePage(2));
        QRandomGenerator random(20240305);
        for (int round = 0; round < 2000; ++round) {
            QByteArray bytes = good;
            const int flips = 1 + int(random.bounded(4));
            for (int f = 0; f < flips; ++f)
                bytes[int(random.bounded(int(bytes.size())))] = char(random.bounded(256));
            PreparedPage out;
            decodePage(bytes, out);
        }
    }
};

QTEST_GUILESS_MAIN(TestPageCodec)
#include "tst_page_codec.moc"
