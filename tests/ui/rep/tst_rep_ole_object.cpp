// The embedded-document component opens a linked document where it lies and
// an embedded one from a copy under its own name, through the opener it was
// given; a bad link or nothing to open is a Czech message and opens nothing.

#include "objects/document_object.h"
#include "rep/rep_ole_object.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace sestava;
using namespace Qt::StringLiterals;

class TstRepOleObject : public QObject {
    Q_OBJECT

private slots:
    void opensTheDocument()
    {
        QTemporaryDir folder;
        QFile linked(folder.filePath(u"cenik.ods"_s));
        QVERIFY(linked.open(QIODevice::WriteOnly));
        linked.write("tabulka");
        linked.close();

        QStringList opened;
        QByteArray seen;
        rep::TrepOLEObject component(nullptr, [&](const QString& file) {
            opened << file;
            QFile f(file);
            if (f.open(QIODevice::ReadOnly))
                seen = f.readAll();
        });
        QCOMPARE(rep::TrepObjectKind::available(), QStringList{u"document"_s});

        DocumentObject object;
        object.setName(u"Cenik"_s);
        object.file = u"cenik.ods"_s;
        QString error;
        QVERIFY2(component.openDocument(object, folder.path(), &error), qPrintable(error));
        QCOMPARE(opened.last(), QFileInfo(linked.fileName()).canonicalFilePath());

        object.file.clear();
        object.data = "vložený obsah";
        object.fileName = u"../../plan.odg"_s;
        QVERIFY2(component.openDocument(object, folder.path(), &error), qPrintable(error));
        QCOMPARE(QFileInfo(opened.last()).fileName(), u"plan.odg"_s);
        QVERIFY(!opened.last().startsWith(folder.path()));
        QCOMPARE(seen, object.data);
        QVERIFY(!QFile::exists(opened.last())); // the copy goes once the application has ended

        object.data.clear();
        QVERIFY(!component.openDocument(object, folder.path(), &error));
        QVERIFY2(error.contains(u"„Cenik“"_s) && error.contains(u"žádný dokument"_s), qPrintable(error));
        object.file = u"../cenik.ods"_s;
        QVERIFY(!component.openDocument(object, folder.path(), &error));
        QVERIFY2(error.contains(u"mimo složku šablony"_s), qPrintable(error));
        QCOMPARE(opened.size(), 2);
    }
};

QTEST_MAIN(TstRepOleObject)
#include "tst_rep_ole_object.moc"
