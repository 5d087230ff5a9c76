// SQL data sets through the MySQL and ODBC drivers against real parts: a
// MariaDB server started for this run (passwords from the provider, bound
// parameters that hold SQL, utf8mb4 text, wrong passwords, a closed port) and
// a real SQLite file read through unixODBC and the SQLite ODBC driver.

#include "data_test_support.h"

#include "mysql/mysql_server.h"
#include "server_process.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sestava;
using namespace sestava::test;
using namespace Qt::StringLiterals;

namespace {

// NULL values come out as empty strings, and order and length stay as they were, so a whole column
// can be compared with a QStringList or joined into one line.
QStringList texts(const QVariantList& values)
{
    QStringList out;
    for (const QVariant& value : values)
        out.append(value.toString());
    return out;
}

// Four bytes in UTF-8: lost or mangled by a connection that is not utf8mb4.
const QString horse = u"Podkova 🐎 z C:\\Data"_s;

} // namespace

// One server and one set of tables serve all the tests here, and the tests only read them. Each
// test builds its own Report and DataEnvironment, so no open connection passes from one to the
// next.
class TestDataMysql : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void passwordFromProviderAndTypes();
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills a table
    // of rows, and the test then runs once per row, with init() before each run.
    void boundParameterStaysData_data();
    void boundParameterStaysData();
    void detailReopenedPerMasterRow();
    void tableWithCzechName();
    void loginFaults_data();
    void loginFaults();
    void connectionRefused();
    void noPasswordFromTheClientsOwnSources_data();
    void noPasswordFromTheClientsOwnSources();

private:
    // The port is a parameter so that connectionRefused() can aim at a closed one. The returned
    // Connection lets a test change it further before the environment is built.
    Connection* addServer(Report& report, int port) const;
    // Gives -1 on failure, which a test can't mistake for the 0 of an empty table.
    int customerCount();

    // Started only when m_missing stays empty; the tests take the port and the password from it.
    sestava::testing::MysqlServer m_server;
    QString m_missing; // why the tests are skipped
};

// A program or driver that is not installed is noted in m_missing and leads to skipped tests. A
// server that is installed but does not start, or refuses the fixture, is a failure.
void TestDataMysql::initTestCase()
{
    const QString missing = sestava::testing::MysqlServer::missingPrograms();
    if (!missing.isEmpty())
        m_missing = u"MariaDB server programs are not installed: "_s + missing;
    else if (!QSqlDatabase::isDriverAvailable(u"QMYSQL"_s))
        m_missing = u"The Qt SQL driver QMYSQL is not installed (Debian package libqt6sql6-mysql)"_s;
    if (!m_missing.isEmpty())
        return;
    QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
    QVERIFY2(m_server.runSql(uR"(
        CREATE TABLE `Odběratelé` (id integer PRIMARY KEY, jmeno varchar(100), castka decimal(10,2), datum date,
                                   poznamka text);
        INSERT INTO `Odběratelé` VALUES
            (1, 'Žluťoučký kůň úpěl ďábelské ódy', 1234.50, '2024-03-05', NULL),
            (2, 'O''Brien "Pat"', 10, '2023-12-31', 'x'),
            (3, 'x''; DROP TABLE `Odběratelé`; --', -0.25, NULL, NULL),
            (4, 'Podkova 🐎 z C:\\Data', 0, NULL, NULL);
        CREATE TABLE polozky (odberatel integer, nazev varchar(100));
        INSERT INTO polozky VALUES (1, 'šroub'), (1, 'matice'), (3, 'pila');
    )"_s),
             qPrintable(m_server.errorText()));
}

// A QSKIP here keeps the test body from running, so no test touches a server that was not started.
void TestDataMysql::init()
{
    if (!m_missing.isEmpty())
        QSKIP(qPrintable(m_missing));
}

// loginFaults_data() passes the same connection name and the same password variable to its helper,
// so keep the two in step.
Connection* TestDataMysql::addServer(Report& report, int port) const
{
    return addServerConnection(report, u"my"_s, Connection::Driver::MySQL, m_server, port, u"SESTAVA_MY_HESLO"_s);
}

// Counts through a report and an environment of its own, so the result does not depend on the
// connection of the test that calls it.
int TestDataMysql::customerCount()
{
    Report report;
    addServer(report, m_server.port());
    addQuery(report, u"Pocet"_s, u"my"_s, u"SELECT count(*) AS n FROM `Odběratelé`"_s);
    FakePasswords passwords(m_server.password());
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    // The order matters: the data set is looked up and opened only after prepare() has succeeded.
    if (!environment.prepare(diagnostics) || !environment.dataSet(u"Pocet"_s)->open({}, diagnostics))
        return -1;
    const QVariantList n = readColumn(*environment.dataSet(u"Pocet"_s), u"n"_s);
    return n.size() == 1 ? n.front().toInt() : -1;
}

// Row 1 has an integer, a decimal, a date and a NULL, so one row shows how each of them arrives.
// The second query then reads the texts of all four customers.
void TestDataMysql::passwordFromProviderAndTypes()
{
    Report report;
    addServer(report, m_server.port());
    addQuery(report, u"Radek"_s, u"my"_s, u"SELECT * FROM `Odběratelé` WHERE id = 1"_s);
    addQuery(report, u"Jmena"_s, u"my"_s, u"SELECT jmeno FROM `Odběratelé` ORDER BY id"_s);
    FakePasswords passwords(m_server.password());
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    QVERIFY2(environment.prepare(diagnostics), qPrintable(diagnostics.toString()));
    QCOMPARE(passwords.asked, 0); // connections open on first use
    data::DataSource& row = *environment.dataSet(u"Radek"_s);
    QVERIFY2(row.open({}, diagnostics), qPrintable(diagnostics.toString()));
    QVERIFY(row.first());
    QCOMPARE(row.value(row.fieldIndex(u"id"_s)).toInt(), 1);
    QCOMPARE(row.value(row.fieldIndex(u"castka"_s)).toDouble(), 1234.5);
    // Whole variants are compared, and Qt 6 does not convert text to a date for that, so a date
    // delivered as a string would fail here.
    QCOMPARE(row.value(row.fieldIndex(u"datum"_s)), QVariant(QDate(2024, 3, 5)));
    QVERIFY(row.value(row.fieldIndex(u"poznamka"_s)).isNull());
    QVERIFY2(environment.dataSet(u"Jmena"_s)->open({}, diagnostics), qPrintable(diagnostics.toString()));
    QCOMPARE(texts(readColumn(*environment.dataSet(u"Jmena"_s), u"jmeno"_s)),
             (QStringList{u"Žluťoučký kůň úpěl ďábelské ódy"_s, u"O'Brien \"Pat\""_s,
                          u"x'; DROP TABLE `Odběratelé`; --"_s, horse}));
    // Two data sets have been opened on "my" by now, yet the provider was asked just once.
    QCOMPARE(passwords.asked, 1);
    QCOMPARE(passwords.askedFor, u"my"_s);
}

void TestDataMysql::boundParameterStaysData_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariantList>("ids");
    // The ids are those of the fixture row whose jmeno equals the value; an empty list means that
    // no customer has that name.
    QTest::newRow("Czech text") << u"Žluťoučký kůň úpěl ďábelské ódy"_s << QVariantList{1};
    QTest::newRow("quotes") << u"O'Brien \"Pat\""_s << QVariantList{2};
    QTest::newRow("SQL in the value") << u"x'; DROP TABLE `Odběratelé`; --"_s << QVariantList{3};
    QTest::newRow("four-byte text and backslash") << horse << QVariantList{4};
    // Pasted between quotes, this would read jmeno = '' OR '1'='1' and return all four customers.
    // As a bound value it is merely a name nobody has.
    QTest::newRow("always true") << u"' OR '1'='1"_s << QVariantList{};
    // Aimed at escaping that only doubles apostrophes: \' would become \'', where MySQL reads \'
    // as a character and the second apostrophe as the end of the literal, so OR 1=1 would run.
    QTest::newRow("escaped quote") << u"\\' OR 1=1 -- "_s << QVariantList{};
}

void TestDataMysql::boundParameterStaysData()
{
    QFETCH(QString, value);
    QFETCH(QVariantList, ids);
    Report report;
    addServer(report, m_server.port());
    // The CAST condition holds for each row, as no id reads ':jmeno'. It puts the parameter's name
    // inside a string literal, where it has to stay plain text while the real :jmeno is bound.
    addQuery(report, u"Hledani"_s, u"my"_s,
             u"SELECT id FROM `Odběratelé` WHERE jmeno = :jmeno AND CAST(id AS char) <> ':jmeno' ORDER BY id"_s,
             {u"jmeno"_s});
    FakePasswords passwords(m_server.password());
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    QVERIFY2(environment.prepare(diagnostics), qPrintable(diagnostics.toString()));
    QVERIFY2(environment.dataSet(u"Hledani"_s)->open({{u"jmeno"_s, value}}, diagnostics),
             qPrintable(diagnostics.toString()));
    // The expected ids are int variants. Qt 6 compares numeric variants by value, so the integer
    // width the driver delivers makes no difference.
    QCOMPARE(readColumn(*environment.dataSet(u"Hledani"_s), u"id"_s), ids);
    // Asked over a new connection: the table is still there with its four rows after the value
    // with DROP TABLE has been through.
    QCOMPARE(customerCount(), 4);
}

// The master's result stays readable while its detail runs again per row.
void TestDataMysql::detailReopenedPerMasterRow()
{
    Report report;
    addServer(report, m_server.port());
    // Customers 1 to 3 cover a detail with two rows, with none and with one.
    addQuery(report, u"Odberatele"_s, u"my"_s, u"SELECT id, jmeno FROM `Odběratelé` WHERE id < 4 ORDER BY id"_s);
    addQuery(report, u"Polozky"_s, u"my"_s, u"SELECT nazev FROM polozky WHERE odberatel = :id ORDER BY nazev"_s,
             {u"id"_s});
    FakePasswords passwords(m_server.password());
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    data::DataSource& masters = *environment.dataSet(u"Odberatele"_s);
    data::DataSource& details = *environment.dataSet(u"Polozky"_s);
    QVERIFY2(masters.open({}, diagnostics), qPrintable(diagnostics.toString()));
    QStringList tree;
    for (bool m = masters.first(); m; m = masters.next()) {
        // The same details object is opened again with a new id while masters is still in the
        // middle of its rows on the same connection. Columns 0 and 1 are id and jmeno, in the
        // order of the SELECT.
        QVERIFY2(details.open({{u"id"_s, masters.value(0)}}, diagnostics), qPrintable(diagnostics.toString()));
        tree.append(masters.value(1).toString() + u": "_s + texts(readColumn(details, u"nazev"_s)).join(u", "_s));
    }
    // ORDER BY puts matice before šroub although it was inserted second. Customer 2 has no items,
    // so the join is empty and the line ends after the colon and space.
    QCOMPARE(tree, (QStringList{u"Žluťoučký kůň úpěl ďábelské ódy: matice, šroub"_s, u"O'Brien \"Pat\": "_s,
                                u"x'; DROP TABLE `Odběratelé`; --: pila"_s}));
}

void TestDataMysql::tableWithCzechName()
{
    Report report;
    addServer(report, m_server.port());
    auto* table = addItem<SqlTableDataSet>(report.data(), u"Tabulka"_s);
    table->connection = u"my"_s;
    table->table = u"odběratelé"_s; // the listed name is "Odběratelé"
    table->orderBy = u"castka DESC"_s;
    FakePasswords passwords(m_server.password());
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    QVERIFY2(environment.dataSet(u"Tabulka"_s)->open({}, diagnostics), qPrintable(diagnostics.toString()));
    // By falling castka: 1234.50, 10, 0 and -0.25 belong to ids 1, 2, 4 and 3.
    QCOMPARE(readColumn(*environment.dataSet(u"Tabulka"_s), u"id"_s), (QVariantList{1, 2, 4, 3}));
}

void TestDataMysql::loginFaults_data()
{
    addLoginFaultRows(u"my"_s, u"SESTAVA_MY_HESLO"_s);
}

void TestDataMysql::loginFaults()
{
    QFETCH(bool, givePassword);
    QFETCH(QString, expected);
    Report report;
    addServer(report, m_server.port());
    // The port is known only at run time and is not passed to addLoginFaultRows(), so it is put
    // into the expected text here.
    checkLoginFaults(report, u"my"_s, givePassword, expected.arg(m_server.port()), m_server.password());
}

void TestDataMysql::connectionRefused()
{
    const int closedPort = sestava::testing::freeLocalPort();
    QVERIFY(closedPort > 0);
    Report report;
    addServer(report, closedPort);
    // The right password is supplied, which leaves the closed port as the only thing wrong. The
    // fault names the data set being opened, not the connection "my".
    QCOMPARE(checkConnectionRefused(report, u"my"_s, closedPort, m_server.password()).object, u"Data"_s);
}

// The client library would take a password the report was not given from
// MYSQL_PWD or an option file the template names: a template naming its
// own server would receive it. Only the password the report gives is sent.
void TestDataMysql::noPasswordFromTheClientsOwnSources_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("MYSQL_PWD") << u"environment"_s;
    QTest::newRow("option file the template names") << u"options"_s;
    QTest::newRow("option file at home") << u"home"_s;
}

// Each source holds the password the server really accepts. If the client library picked it up,
// the login would succeed and open() would return true, which is the failure looked for.
void TestDataMysql::noPasswordFromTheClientsOwnSources()
{
    QFETCH(QString, source);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // One file serves two rows: "options" names it by path, and "home" relies on the client
    // looking for .my.cnf in HOME. In the "environment" row nothing points to it.
    const QString optionFile = home.filePath(u".my.cnf"_s);
    QFile file(optionFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[client]\npassword=" + m_server.password().toUtf8() + "\n");
    file.close();
    const QByteArray oldHome = qgetenv("HOME");
    if (source == u"environment")
        qputenv("MYSQL_PWD", m_server.password().toUtf8());
    if (source == u"home")
        qputenv("HOME", QFile::encodeName(home.path()));
    Report report;
    Connection* connection = addServer(report, m_server.port());
    // The group has to match the [client] section written above, or the file would be read without
    // yielding a password.
    if (source == u"options")
        connection->options = u"MYSQL_OPT_READ_DEFAULT_FILE=%1;MYSQL_OPT_READ_DEFAULT_GROUP=client"_s.arg(optionFile);
    addQuery(report, u"Data"_s, u"my"_s, u"SELECT 1"_s);
    FakePasswords passwords(std::nullopt);
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    const bool opened = environment.dataSet(u"Data"_s)->open({}, diagnostics);
    // Restored before the check, because a failing QVERIFY2 returns at once and the changed
    // variables would reach the tests that follow.
    qunsetenv("MYSQL_PWD");
    qputenv("HOME", oldHome);
    QVERIFY2(!opened, "the login used a password the report did not give");
}

// The tests share one SQLite file, written once in initTestCase() and then only read through ODBC.
class TestDataOdbc : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void boundParameterSelectsRows_data();
    void boundParameterSelectsRows();
    void unknownOdbcDriver();

private:
    Connection* addOdbc(Report& report, const QString& connectString) const;

    // Removes itself and the database inside it when the test object is destroyed, so it has to
    // outlive the tests.
    QTemporaryDir m_dir;
    QString m_database;
    QString m_missing; // why the tests are skipped
};

// A DSN-less connection: the whole ODBC connect string is the database name.
Connection* TestDataOdbc::addOdbc(Report& report, const QString& connectString) const
{
    auto* connection = addItem<Connection>(report.data(), u"odbc"_s);
    connection->driver = Connection::Driver::ODBC;
    connection->database = connectString;
    return connection;
}

void TestDataOdbc::initTestCase()
{
    if (!QSqlDatabase::isDriverAvailable(u"QODBC"_s)) {
        m_missing = u"The Qt SQL driver QODBC is not installed (Debian package libqt6sql6-odbc)"_s;
        return;
    }
    // Declared outside the block so that the message outlives the probe connection it was taken
    // from.
    QString probeError;
    {
        // An available QODBC only means that Qt has its plugin. Opening an in-memory database
        // shows whether unixODBC also finds a driver registered as SQLite3.
        QSqlDatabase probe = QSqlDatabase::addDatabase(u"QODBC"_s, u"probe"_s);
        probe.setDatabaseName(u"DRIVER=SQLite3;Database=:memory:"_s);
        if (!probe.open())
            probeError = probe.lastError().text();
    }
    // Has to come after the block: Qt warns about removing a connection while a QSqlDatabase
    // object still refers to it.
    QSqlDatabase::removeDatabase(u"probe"_s);
    if (!probeError.isEmpty()) {
        m_missing = u"The ODBC driver SQLite3 is not available (Debian packages unixodbc and libsqliteodbc): "_s
                    + probeError;
        return;
    }

    // From here on the drivers are known to work, so a problem fails the run instead of skipping
    // it.
    QVERIFY(m_dir.isValid());
    // unixODBC hands the connect string to this ANSI-only driver cut to 8 bits
    // per character, so the path stays ASCII.
    m_database = m_dir.filePath(u"odberatele.sqlite"_s);
    QString error;
    // The adjacent literals from INSERT onwards join into one statement with four rows. Customer 4
    // has SQL text as the city, which the "SQL in the value" row searches for.
    QVERIFY2(runSqlite(m_database,
                       {u"CREATE TABLE zakaznici (id INTEGER PRIMARY KEY, jmeno TEXT, mesto TEXT, castka REAL)"_s,
                        u"INSERT INTO zakaznici VALUES (1, 'Řehoř Šťastný', 'Plzeň', 1234.5), "
                        u"(2, 'Žofie Čermáková', 'Ústí nad Labem', 10), (3, 'Ďurica Ňůřil', 'Plzeň', -0.25), "
                        u"(4, 'O''Brien', 'x''; DROP TABLE zakaznici; --', 0)"_s},
                       &error),
             qPrintable(error));
}

void TestDataOdbc::init()
{
    if (!m_missing.isEmpty())
        QSKIP(qPrintable(m_missing));
}

void TestDataOdbc::boundParameterSelectsRows_data()
{
    QTest::addColumn<QString>("city");
    QTest::addColumn<QStringList>("names");
    // Customers 1 and 3 live in Plzeň, and ORDER BY id fixes the order of their names.
    QTest::newRow("Czech text") << u"Plzeň"_s << QStringList{u"Řehoř Šťastný"_s, u"Ďurica Ňůřil"_s};
    QTest::newRow("another city") << u"Ústí nad Labem"_s << QStringList{u"Žofie Čermáková"_s};
    QTest::newRow("SQL in the value") << u"x'; DROP TABLE zakaznici; --"_s << QStringList{u"O'Brien"_s};
    QTest::newRow("always true") << u"' OR '1'='1"_s << QStringList{};
}

void TestDataOdbc::boundParameterSelectsRows()
{
    QFETCH(QString, city);
    QFETCH(QStringList, names);
    Report report;
    addOdbc(report, u"DRIVER=SQLite3;Database="_s + m_database);
    addQuery(report, u"Mesto"_s, u"odbc"_s, u"SELECT jmeno, castka FROM zakaznici WHERE mesto = :mesto ORDER BY id"_s,
             {u"mesto"_s});
    // Without a parameter, so it sees the whole table. It is opened after the search to show that
    // all four rows are still there.
    addQuery(report, u"Vsichni"_s, u"odbc"_s, u"SELECT id FROM zakaznici"_s);
    FakePasswords passwords(std::nullopt);
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    QVERIFY2(environment.prepare(diagnostics), qPrintable(diagnostics.toString()));
    data::DataSource& rows = *environment.dataSet(u"Mesto"_s);
    QVERIFY2(rows.open({{u"mesto"_s, city}}, diagnostics), qPrintable(diagnostics.toString()));
    QCOMPARE(texts(readColumn(rows, u"jmeno"_s)), names);
    QVERIFY2(environment.dataSet(u"Vsichni"_s)->open({}, diagnostics), qPrintable(diagnostics.toString()));
    QCOMPARE(readColumn(*environment.dataSet(u"Vsichni"_s), u"id"_s).size(), 4);
    QCOMPARE(passwords.asked, 0); // no user, so no password to ask for
}

// prepare() succeeds, since the connection is opened only on first use; the unknown driver shows
// up in open().
void TestDataOdbc::unknownOdbcDriver()
{
    Report report;
    addOdbc(report, u"DRIVER=NeniTakovyOvladac;Database="_s + m_database);
    addQuery(report, u"Data"_s, u"odbc"_s, u"SELECT 1"_s);
    data::DataEnvironment environment(report, {}, nullptr);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    QVERIFY(!environment.dataSet(u"Data"_s)->open({}, diagnostics));
    QCOMPARE(diagnostics.items().size(), size_t(1));
    QCOMPARE(diagnostics.items().front().object, u"Data"_s);
    const QString message = diagnostics.items().front().message;
    // Only the engine's own opening words are compared exactly. What follows comes from the driver
    // manager, so the test just looks for the driver name in it.
    QVERIFY2(message.startsWith(u"Připojení „odbc“ k databázi se nezdařilo. Ovladač hlásí: "_s), qPrintable(message));
    QVERIFY2(message.contains(u"NeniTakovyOvladac"_s), qPrintable(message));
}

// Two classes, so that a missing server skips only its own tests. They skip
// in init(): Qt 6.4 keeps a skip from initTestCase() and would silently skip
// every class run after it.
int main(int argc, char* argv[])
{
    // Qt loads SQL drivers as plugins and needs an application object for that, so it has to exist
    // before either class runs.
    QCoreApplication app(argc, argv);
    TestDataMysql mysql;
    TestDataOdbc odbc;
    const int mysqlFailures = QTest::qExec(&mysql, argc, argv);
    const int odbcFailures = QTest::qExec(&odbc, argc, argv);
    // qExec() returns the number of failed tests, so the sum is 0 only when both classes passed.
    return mysqlFailures + odbcFailures;
}

#include "tst_data_servers.moc"
