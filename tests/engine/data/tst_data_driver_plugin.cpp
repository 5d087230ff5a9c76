// A database driver whose Qt SQL plugin is missing is a clear error, not a
// crash. Qt remembers plugins once loaded, so this runs in its own process
// with an empty plugin path set before any driver is touched.

#include "data_test_support.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace sestava;
using namespace sestava::test;
using namespace Qt::StringLiterals;

class TestDataDriverPlugin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void missingPlugin_data();
    void missingPlugin();

private:
    QTemporaryDir m_noPlugins;
    QStringList m_libraryPaths;
};

void TestDataDriverPlugin::initTestCase()
{
    QVERIFY(m_noPlugins.isValid());
    m_libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({m_noPlugins.path()});
    QVERIFY(!QSqlDatabase::isDriverAvailable(u"QSQLITE"_s));
}

void TestDataDriverPlugin::cleanupTestCase()
{
    QCoreApplication::setLibraryPaths(m_libraryPaths);
}

void TestDataDriverPlugin::missingPlugin_data()
{
    QTest::addColumn<Connection::Driver>("driver");
    QTest::addColumn<QString>("expected");
    QTest::newRow("SQLite") << Connection::Driver::SQLite
                            << u"Ovladač databáze QSQLITE pro připojení „db“ není k dispozici: chybí jeho zásuvný "
                               u"modul Qt SQL. Nainstalujte jej (v Debianu balíček libqt6sql6-sqlite)."_s;
    QTest::newRow("PostgreSQL") << Connection::Driver::PostgreSQL << u"QPSQL"_s;
    QTest::newRow("MySQL") << Connection::Driver::MySQL << u"libqt6sql6-mysql"_s;
    QTest::newRow("ODBC") << Connection::Driver::ODBC << u"libqt6sql6-odbc"_s;
}

void TestDataDriverPlugin::missingPlugin()
{
    QFETCH(Connection::Driver, driver);
    QFETCH(QString, expected);
    Report report;
    addSqlite(report, u"db"_s, u"neni-treba.sqlite"_s)->driver = driver;
    addQuery(report, u"Data"_s, u"db"_s, u"SELECT 1"_s);
    data::DataEnvironment environment(report, m_noPlugins.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY(!environment.prepare(diagnostics));
    QCOMPARE(diagnostics.items().size(), size_t(1));
    QCOMPARE(diagnostics.items().front().object, u"db"_s);
    QVERIFY2(diagnostics.items().front().message.contains(expected), qPrintable(diagnostics.toString()));

    // The data set exists; opening it reports the same fault for the data set.
    diagnostics.clear();
    QVERIFY(!environment.dataSet(u"Data"_s)->open({}, diagnostics));
    QCOMPARE(diagnostics.items().front().object, u"Data"_s);
    QVERIFY(diagnostics.items().front().message.contains(expected));
    QVERIFY(!environment.dataSet(u"Data"_s)->first());
}

QTEST_GUILESS_MAIN(TestDataDriverPlugin)
#include "tst_data_driver_plugin.moc"
