// Golden fills: each folder under data/golden is a template with its data and the
// expected dump of the prepared report (expected.txt). Regenerate on purpose
// with SESTAVA_UPDATE_GOLDEN=1 and read the new dumps before committing.

#include "golden_case.h"

#include <QDir>
#include <QTest>

using namespace sestava;

class TstFillGolden : public QObject {
    Q_OBJECT
private slots:
    void fill_data()
    {
        QTest::addColumn<QString>("folder");
        const QDir data(QStringLiteral(SESTAVA_TEST_DATA "/golden"));
        for (const QString& name : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            QTest::newRow(name.toUtf8().constData()) << data.filePath(name);
    }
    void fill()
    {
        QFETCH(QString, folder);
        const test::FilledCase result = test::fillCase(folder);
        QVERIFY2(result.loaded, qPrintable(result.diagnostics.toString()));
        const QString diff = test::compareGolden(folder + QStringLiteral("/expected.txt"), result.text());
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
};

QTEST_MAIN(TstFillGolden)
#include "tst_fill_golden.moc"
