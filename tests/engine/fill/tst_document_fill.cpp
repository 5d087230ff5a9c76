// The embedded document filled in a real run: its preview prints as a
// picture (in the dump and as an image in the written PDF, read back with
// pdfimages), a linked document is found only below the template's folder,
// and the template and the prepared report read back as written.

#include "golden_case.h"

#include "export/pdf/pdf_writer.h"
#include "page/page_dump.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using namespace Qt::StringLiterals;

namespace {

QByteArray png(QColor color, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// `attributes` and `children` of the one document object.
QByteArray templateText(const QString& attributes, const QString& children = {})
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sestava version=\"1\" name=\"Dokument\">\n"
               "<page name=\"Strana\" paper=\"Custom\" paperWidth=\"120\" paperHeight=\"100\" leftMargin=\"10\" "
               "topMargin=\"10\" rightMargin=\"10\" bottomMargin=\"10\">\n"
               "<band name=\"Titul\" type=\"ReportTitle\" height=\"50\">"
               "<document name=\"Cenik\" left=\"5\" top=\"5\" width=\"80\" height=\"40\" %1>%2</document>"
               "</band></page>\n</sestava>\n")
        .arg(attributes, children)
        .toUtf8();
}

QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstDocumentFill : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    test::FilledCase fill(const QByteArray& text) { return test::fillText(text, m_dir.path()); }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(u"prilohy"_s));
        QFile picture(m_dir.filePath(u"prilohy/plan.png"_s));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write(png(Qt::blue, QSize(20, 20)));
        QFile sheet(m_dir.filePath(u"prilohy/cenik.ods"_s));
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.write("PK not really a spreadsheet");
    }

    void previewPrintsAsPicture_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("children");
        QTest::addColumn<QString>("box"); // where the picture fits, proportions kept
        const QString preview = u"<preview>"_s + QString::fromLatin1(png(Qt::red).toBase64()) + u"</preview>"_s;
        QTest::newRow("embedded with a preview")
            << u"fileName=\"cenik.ods\""_s
            << u"<documentData>UEsgbm90IHJlYWxseQ==</documentData>"_s + preview << u"[28.3,15.0 53.3x40.0]"_s;
        QTest::newRow("linked with a preview") << u"file=\"prilohy/cenik.ods\""_s << preview
                                               << u"[28.3,15.0 53.3x40.0]"_s;
        QTest::newRow("linked picture, its own preview")
            << u"file=\"prilohy\\plan.png\""_s << QString() << u"[35.0,15.0 40.0x40.0]"_s;
    }
    void previewPrintsAsPicture()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, children);
        QFETCH(QString, box);
        const test::FilledCase f = fill(templateText(attributes, children));
        QVERIFY2(f.checked && f.filled, qPrintable(f.checkDiagnostics.toString() + f.diagnostics.toString()));
        const QString dump = page::dumpPreparedReport(*f.prepared);
        QVERIFY2(dump.contains(u"image Cenik "_s + box), qPrintable(dump));

        const QString path = m_dir.filePath(u"dokument.pdf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString error;
        QVERIFY2(writePdf(*f.prepared, file, {}, &error), qPrintable(error));
        file.close();
        const QStringList images = runTool(u"pdfimages"_s, {u"-list"_s, path}).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 3); // two header lines and the picture
    }

    void badLinksAreNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("above the folder") << u"../tajne.ods"_s << u"vede mimo složku šablony"_s;
        QTest::newRow("climbing back in") << u"prilohy/../../tajne.ods"_s << u"vede mimo složku šablony"_s;
        QTest::newRow("absolute") << u"/etc/passwd"_s << u"vede mimo složku šablony"_s;
        QTest::newRow("windows drive") << u"C:\\tajne.ods"_s << u"vede mimo složku šablony"_s;
        QTest::newRow("missing") << u"prilohy/chybi.ods"_s << u"ve složce šablony"_s;
        QTest::newRow("link out of the folder") << u"odkaz.ods"_s << u"odkaz mimo složku šablony"_s;
    }
    void badLinksAreNamed()
    {
        QFETCH(QString, file);
        QFETCH(QString, fragment);
        QTemporaryDir outside;
        QFile secret(outside.filePath(u"tajne.ods"_s));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("tajné");
        secret.close();
        QFile::remove(m_dir.filePath(u"odkaz.ods"_s));
        QVERIFY(QFile::link(secret.fileName(), m_dir.filePath(u"odkaz.ods"_s)));

        const test::FilledCase f = fill(templateText(u"file=\"%1\""_s.arg(file)));
        QVERIFY(f.loaded && !f.checked && !f.filled);
        for (const Diagnostics* d : {&f.checkDiagnostics, &f.diagnostics}) {
            const auto found = std::find_if(d->items().begin(), d->items().end(), [&](const Diagnostic& item) {
                return item.object == u"Cenik"_s && item.message.startsWith(u"Vložený dokument „Cenik“: "_s)
                    && item.message.contains(fragment);
            });
            QVERIFY2(found != d->items().end(), qPrintable(d->toString()));
        }
    }

    void templateAndPreparedReportReadBack()
    {
        const QString children = u"<documentData>UEsgbm90IHJlYWxseQ==</documentData><preview>"_s
            + QString::fromLatin1(png(Qt::green).toBase64()) + u"</preview>"_s;
        QString fault;
        const QByteArray saved = test::savedForm(templateText(u"fileName=\"cenik.ods\""_s, children), &fault);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY2(saved.contains("<document name=\"Cenik\"") && saved.contains("<preview>"), saved.constData());
        const test::FilledCase f = fill(saved);
        QVERIFY2(f.filled, qPrintable(f.diagnostics.toString()));
        fault = test::preparedRoundTripFault(*f.prepared, m_dir.filePath(u"hotova.prep"_s));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(TstDocumentFill)
#include "tst_document_fill.moc"
