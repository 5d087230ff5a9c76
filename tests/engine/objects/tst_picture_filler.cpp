// The picture object's filler: where the picture goes in its box for each
// sizing, pictures from files, bytes and expressions shared in the image
// table, and a missing file reported once while the object prints empty.

#include "object_fixture.h"

#include "objects/picture_object.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using test::itemsOf;

namespace {

// 200 x 100 pixels at 10 pixels per mm: 20 x 10 mm.
QByteArray pngBytes()
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // 10000 dots per metre is 10 per mm, which makes the natural size 20 x 10 mm. PNG stores the
    // density in dots per metre too, so it survives the encoding; the clip rows below depend on
    // it.
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Gives a picture with no source yet: the caller sets file, data or expression. The name Logo is
// what the missing-file test expects to find in the diagnostic.
std::unique_ptr<PictureObject> picture(double width, double height)
{
    auto p = std::make_unique<PictureObject>();
    p->setName(QStringLiteral("Logo"));
    p->width = width;
    p->height = height;
    return p;
}

} // namespace

// The tests share one folder on disk but nothing else: each builds its own fixture over that
// folder, so relative file names resolve there and the image table and diagnostics start empty.
class TstPictureFiller : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    // Qt Test runs this once before the other slots. The QFile closes and flushes when the
    // function ends, so the picture is complete on disk before a test reads it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile file(m_dir.filePath(QStringLiteral("logo.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngBytes());
    }

    void sizesIntoItsBox_data()
    {
        QTest::addColumn<int>("sizing");
        QTest::addColumn<bool>("center");
        QTest::addColumn<QSizeF>("boxSize");
        QTest::addColumn<QRectF>("expected");
        QTest::addColumn<bool>("clipped");
        // The scale is the smaller of 40/20 and 40/10, so 2, giving 40 x 20. That leaves 20 mm of
        // height, and centring puts half of it, 10, above the picture.
        QTest::newRow("keep aspect, centred") << int(PictureObject::Sizing::KeepAspect) << true << QSizeF(40, 40)
                                              << QRectF(0, 10, 40, 20) << false;
        QTest::newRow("keep aspect, top left") << int(PictureObject::Sizing::KeepAspect) << false << QSizeF(40, 40)
                                               << QRectF(0, 0, 40, 20) << false;
        // Stretching fills both directions, so nothing is left over and centring has no effect.
        QTest::newRow("stretch") << int(PictureObject::Sizing::Stretch) << true << QSizeF(40, 40)
                                 << QRectF(0, 0, 40, 40) << false;
        // Clip keeps the natural 20 x 10 mm. Centred in 40 x 40 it starts at (40 - 20) / 2 = 10
        // and (40 - 10) / 2 = 15.
        QTest::newRow("clip, fits") << int(PictureObject::Sizing::Clip) << true << QSizeF(40, 40)
                                    << QRectF(10, 15, 20, 10) << false;
        // The same sum goes negative here: (10 - 20) / 2 = -5. The picture sticks out by 5 mm on
        // both sides, which is why this row expects a clip.
        QTest::newRow("clip, larger than the box") << int(PictureObject::Sizing::Clip) << true << QSizeF(10, 10)
                                                   << QRectF(-5, 0, 20, 10) << true;
    }
    void sizesIntoItsBox()
    {
        QFETCH(int, sizing);
        QFETCH(bool, center);
        QFETCH(QSizeF, boxSize);
        QFETCH(QRectF, expected);
        QFETCH(bool, clipped);
        test::ObjectFixture f(m_dir.path());
        auto p = picture(boxSize.width(), boxSize.height());
        p->file = QStringLiteral("logo.png");
        p->sizing = PictureObject::Sizing(sizing);
        p->center = center;
        const ObjectOutput out = f.fill(*p);
        const auto images = itemsOf<page::ImageItem>(out);
        QCOMPARE(images.size(), std::size_t(1));
        const QRectF box = images.front()->box;
        // The tolerance is absolute because some expected edges are 0, where a relative comparison
        // is of no use. On failure the message prints the box that came out.
        QVERIFY2(qAbs(box.x() - expected.x()) < 1e-6 && qAbs(box.y() - expected.y()) < 1e-6
                     && qAbs(box.width() - expected.width()) < 1e-6
                     && qAbs(box.height() - expected.height()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        QCOMPARE(images.front()->clip.has_value(), clipped);
        // The clip is the object's own box, not the larger picture box. The comparison above has
        // already returned if the clip is absent, so it can be dereferenced here.
        if (clipped)
            QCOMPARE(*images.front()->clip, p->geometry());
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
    }

    void sharesOnePictureForTheSameSource()
    {
        test::ObjectFixture f(m_dir.path());
        auto fromFile = picture(30, 30);
        fromFile->file = QStringLiteral("logo.png");
        auto fromSubfolderPath = picture(30, 30);
        // Another spelling of the same path, which must not make a second table entry.
        fromSubfolderPath->file = QStringLiteral("./logo.png");
        auto embedded = picture(30, 30);
        // Embedded bytes carry no path, so sharing with the file has to rest on the contents.
        embedded->data = pngBytes();
        auto fromExpression = picture(30, 30);
        fromExpression->expression = QStringLiteral("soubor");
        f.script.setVariable(QStringLiteral("soubor"), QStringLiteral("logo.png"));
        auto fromBytes = picture(30, 30);
        fromBytes->expression = QStringLiteral("obsah");
        // The type of the value decides how an expression is read: a string names a file, a byte
        // array is the picture itself.
        f.script.setVariable(QStringLiteral("obsah"), pngBytes());

        for (const PictureObject* p : {fromFile.get(), fromSubfolderPath.get(), embedded.get(), fromExpression.get(),
                                       fromBytes.get()}) {
            const ObjectOutput out = f.fill(*p);
            const auto images = itemsOf<page::ImageItem>(out);
            QCOMPARE(images.size(), std::size_t(1));
            QCOMPARE(images.front()->image, page::ImageId(0));
        }
        // Counted after the five fills, this also catches an extra entry that no item refers to.
        QCOMPARE(f.prepared.imageCount(), std::size_t(1));
        QCOMPARE(f.prepared.image(0).format, QByteArray("png"));
        QVERIFY2(f.diagnostics.isEmpty(), qPrintable(f.diagnostics.toString()));
    }

    void missingPictureIsReportedOnceAndPrintsEmpty_data()
    {
        QTest::addColumn<bool>("fromExpression");
        QTest::newRow("file of the template") << false;
        QTest::newRow("file named by the data") << true;
    }
    void missingPictureIsReportedOnceAndPrintsEmpty()
    {
        QFETCH(bool, fromExpression);
        test::ObjectFixture f(m_dir.path());
        auto p = picture(30, 30);
        // The frame gives the object something to print without its picture, so an empty picture
        // can be told from an object that was dropped.
        p->frame = *Frame::fromString(QStringLiteral("all 0.2 solid #000000"));
        if (fromExpression) {
            p->expression = QStringLiteral("soubor");
            f.script.setVariable(QStringLiteral("soubor"), QStringLiteral("obrazky/chybi.png"));
        } else {
            p->file = QStringLiteral("obrazky/chybi.png");
        }
        auto filler = f.filler(*p);
        const ObjectOutput first = f.fill(*filler);
        const ObjectOutput second = f.fill(*filler);
        QVERIFY(itemsOf<page::ImageItem>(first).empty());
        QCOMPARE(itemsOf<page::FrameItem>(second).size(), std::size_t(1)); // the frame still prints
        QCOMPARE(f.diagnostics.items().size(), std::size_t(1));
        const Diagnostic& d = f.diagnostics.items().front();
        QCOMPARE(d.severity, Severity::Error);
        // The same missing file is blamed on the template when the object names it, and on the
        // data when an expression supplied the name.
        QCOMPARE(d.kind, fromExpression ? FaultKind::Data : FaultKind::Template);
        QCOMPARE(d.object, QStringLiteral("Logo"));
        QVERIFY2(d.message.contains(m_dir.filePath(QStringLiteral("obrazky/chybi.png"))), qPrintable(d.message));
        QVERIFY2(d.message.contains(QStringLiteral("neexistuje")), qPrintable(d.message));
    }

    void bytesThatAreNoPictureAreReported()
    {
        test::ObjectFixture f(m_dir.path());
        auto p = picture(30, 30);
        p->data = QByteArrayLiteral("not a picture at all");
        QVERIFY(itemsOf<page::ImageItem>(f.fill(*p)).empty());
        QCOMPARE(f.diagnostics.items().size(), std::size_t(1));
        QVERIFY(f.diagnostics.items().front().message.contains(QStringLiteral("formátu")));
    }
};

QTEST_MAIN(TstPictureFiller)
#include "tst_picture_filler.moc"
