// SQL data sets against a real PostgreSQL server started for this run:
// passwords from the provider, wrong and missing passwords, bound parameters
// that hold SQL, detail queries re-run per master row, a refused connection.

#include "data_test_support.h"

#include "pg/pg_server.h"
#include "server_process.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sestava;
using namespace sestava::test;
using namespace Qt::StringLiterals;

// Runs SQL data sets against a live PostgreSQL server that initTestCase() starts and fills once,
// and whose tables the tests only read. A test describes a connection named "pg" and its queries
// in a Report, builds a DataEnvironment over it with a password provider, calls prepare() and then
// opens the sets it needs. The report and the provider are declared before the environment, so
// they outlive it. Login and refused-connection checks are handed to shared helpers, which get the
// port and password of this server.
class TestDataPostgres : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void passwordFromProviderAndTypes();
    void boundParameterStaysData_data();
    void boundParameterStaysData();
    void detailReopenedPerMasterRow();
    void tableWithQuotedName();
    void loginFaults_data();
    void loginFaults();
    void connectionRefused();
    void noPasswordFromTheClientsOwnSources();

private:
    // The port is a parameter so that connectionRefused() can describe the same server at a port
    // where nothing listens.
    Connection* addServer(Report& report, int port) const;
    int customerCount();

    sestava::testing::PgServer m_server;
};

void TestDataPostgres::initTestCase()
{
    // Skipping in initTestCase() skips the whole class, so a machine without the server programs
    // reports a skip and not failures.
    if (sestava::testing::PgServer::binaryDir().isEmpty())
        QSKIP("PostgreSQL server programs are not installed");
    QVERIFY2(m_server.start(), qPrintable(m_server.errorText()));
    // The rows are chosen for the tests: 1 has Czech letters and a NULL note, 2 both kinds of
    // quote, and 3 a name that is itself SQL. Customer 2 has no items, which gives the detail test
    // an empty group. The table name has a capital and accents, so it works only when quoted.
    QVERIFY2(m_server.runSql(uR"(
        CREATE TABLE "Odběratelé" (id integer PRIMARY KEY, jmeno text, castka numeric(10,2), datum date, poznamka text);
        INSERT INTO "Odběratelé" VALUES
            (1, 'Žluťoučký kůň', 1234.50, '2024-03-05', NULL),
            (2, 'O''Brien "Pat"', 10, '2023-12-31', 'x'),
            (3, 'x''; DROP TABLE "Odběratelé"; --', -0.25, NULL, NULL);
        CREATE TABLE polozky (odberatel integer, nazev text);
        INSERT INTO polozky VALUES (1, 'šroub'), (1, 'matice'), (3, 'pila');
    )"_s),
             qPrintable(m_server.errorText()));
}

Connection* TestDataPostgres::addServer(Report& report, int port) const
{
    return addServerConnection(report, u"pg"_s, Connection::Driver::PostgreSQL, m_server, port, u"SESTAVA_PG_HESLO"_s);
}

// Counts through a report and environment of its own, independent of the query under test. Any
// failure gives -1, so a dropped table shows as a wrong count in the caller's comparison.
int TestDataPostgres::customerCount()
{
    Report report;
    addServer(report, m_server.port());
    addQuery(report, u"Pocet"_s, u"pg"_s, uR"(SELECT count(*) AS n FROM "Odběratelé")"_s);
    FakePasswords passwords(m_server.password());
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    if (!environment.prepare(diagnostics) || !environment.dataSet(u"Pocet"_s)->open({}, diagnostics))
        return -1;
    // count(*) yields exactly one row; any other number of rows is treated as a failure too.
    const QVariantList n = readColumn(*environment.dataSet(u"Pocet"_s), u"n"_s);
    return n.size() == 1 ? n.front().toInt() : -1;
}

void TestDataPostgres::passwordFromProviderAndTypes()
{
    Report report;
    addServer(report, m_server.port());
    addQuery(report, u"Radek"_s, u"pg"_s, uR"(SELECT * FROM "Odběratelé" WHERE id = 1)"_s);
    addQuery(report, u"Dva"_s, u"pg"_s, uR"(SELECT jmeno, poznamka FROM "Odběratelé" WHERE id = 2)"_s);
    FakePasswords passwords(m_server.password());
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    QVERIFY2(environment.prepare(diagnostics), qPrintable(diagnostics.toString()));
    QCOMPARE(passwords.asked, 0); // connections open on first use
    data::DataSource& row = *environment.dataSet(u"Radek"_s);
    QVERIFY2(row.open({}, diagnostics), qPrintable(diagnostics.toString()));
    QVERIFY(row.first());
    // Types are checked as well as values: an integer column must arrive as Int, and numeric(10,2)
    // as a double and not as text. 1234.5 has an exact binary form, so the comparison needs no
    // tolerance.
    QCOMPARE(row.value(row.fieldIndex(u"id"_s)).typeId(), QMetaType::Int);
    QCOMPARE(row.value(row.fieldIndex(u"jmeno"_s)), QVariant(u"Žluťoučký kůň"_s));
    QCOMPARE(row.value(row.fieldIndex(u"castka"_s)).typeId(), QMetaType::Double);
    QCOMPARE(row.value(row.fieldIndex(u"castka"_s)).toDouble(), 1234.5);
    QCOMPARE(row.value(row.fieldIndex(u"datum"_s)), QVariant(QDate(2024, 3, 5)));
    QVERIFY(row.value(row.fieldIndex(u"poznamka"_s)).isNull());
    QVERIFY(environment.dataSet(u"Dva"_s)->open({}, diagnostics));
    QCOMPARE(readRows(*environment.dataSet(u"Dva"_s)), QStringList{u"jmeno=O'Brien \"Pat\"|poznamka=x"_s});
    // Two sets were opened on the same connection, yet the provider was asked once: the connection
    // is shared and not logged in again for each set.
    QCOMPARE(passwords.asked, 1);
    QCOMPARE(passwords.askedFor, u"pg"_s);
}

void TestDataPostgres::boundParameterStaysData_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariantList>("ids");
    QTest::newRow("Czech text") << u"Žluťoučký kůň"_s << QVariantList{1};
    QTest::newRow("quotes") << u"O'Brien \"Pat\""_s << QVariantList{2};
    // This is the exact name stored in row 3. Pasted into the statement, its quote would end the
    // literal and the DROP would run; bound, it is just text that matches one row.
    QTest::newRow("SQL in the value") << u"x'; DROP TABLE \"Odběratelé\"; --"_s << QVariantList{3};
    // Pasted in, the condition would hold for every row; bound, it equals no name, so no ids are
    // expected.
    QTest::newRow("always true") << u"' OR '1'='1"_s << QVariantList{};
}

void TestDataPostgres::boundParameterStaysData()
{
    QFETCH(QString, value);
    QFETCH(QVariantList, ids);
    Report report;
    addServer(report, m_server.port());
    // Two traps for the placeholder scan share one statement: the double colon of the cast
    // id::text is not a parameter, and ':jmeno' inside quotes stays plain text. Only the first
    // :jmeno is to be bound.
    addQuery(report, u"Hledani"_s, u"pg"_s,
             uR"(SELECT id FROM "Odběratelé" WHERE jmeno = :jmeno AND id::text <> ':jmeno' ORDER BY id)"_s,
             {u"jmeno"_s});
    FakePasswords passwords(m_server.password());
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    QVERIFY2(environment.prepare(diagnostics), qPrintable(diagnostics.toString()));
    QVERIFY2(environment.dataSet(u"Hledani"_s)->open({{u"jmeno"_s, value}}, diagnostics),
             qPrintable(diagnostics.toString()));
    QCOMPARE(readColumn(*environment.dataSet(u"Hledani"_s), u"id"_s), ids);
    // Whatever the value was, the table must still exist with its three rows.
    QCOMPARE(customerCount(), 3);
}

void TestDataPostgres::detailReopenedPerMasterRow()
{
    Report report;
    addServer(report, m_server.port());
    addQuery(report, u"Odberatele"_s, u"pg"_s, uR"(SELECT id, jmeno FROM "Odběratelé" ORDER BY id)"_s);
    // The name declared here has no colon, while the SQL text writes :id; open() is given the
    // value under the bare name.
    addQuery(report, u"Polozky"_s, u"pg"_s, u"SELECT nazev FROM polozky WHERE odberatel = :id ORDER BY nazev"_s,
             {u"id"_s});
    FakePasswords passwords(m_server.password());
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    data::DataSource& masters = *environment.dataSet(u"Odberatele"_s);
    data::DataSource& details = *environment.dataSet(u"Polozky"_s);
    QVERIFY(masters.open({}, diagnostics));
    QStringList tree;
    // The master is read while the detail is run again on the same connection, so opening the
    // detail must not disturb the master's position.
    for (bool m = masters.first(); m; m = masters.next()) {
        // Each open() replaces the rows of the previous master. Customer 1 gives matice and šroub,
        // sorted by name; customer 2 gives none, which must not leave the former rows behind;
        // customer 3 gives pila.
        QVERIFY2(details.open({{u"id"_s, masters.value(0)}}, diagnostics), qPrintable(diagnostics.toString()));
        QStringList names;
        for (const QVariant& name : readColumn(details, u"nazev"_s))
            names.append(name.toString());
        tree.append(masters.value(1).toString() + u": "_s + names.join(u", "_s));
    }
    QCOMPARE(tree, (QStringList{u"Žluťoučký kůň: matice, šroub"_s, u"O'Brien \"Pat\": "_s,
                                u"x'; DROP TABLE \"Odběratelé\"; --: pila"_s}));
}

void TestDataPostgres::tableWithQuotedName()
{
    Report report;
    addServer(report, m_server.port());
    auto* table = addItem<SqlTableDataSet>(report.data(), u"Tabulka"_s);
    table->connection = u"pg"_s;
    // PostgreSQL folds unquoted names to lower case and takes quoted ones literally, so the given
    // spelling would not find the table either way. The set has to match it to the listed name
    // regardless of case and quote that one.
    table->table = u"odběratelé"_s; // the listed name is "Odběratelé"
    // Descending amounts are 1234.50, 10 and -0.25, hence the ids 1, 2, 3 below.
    table->orderBy = u"castka DESC"_s;
    FakePasswords passwords(m_server.password());
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    QVERIFY2(environment.dataSet(u"Tabulka"_s)->open({}, diagnostics), qPrintable(diagnostics.toString()));
    QCOMPARE(readColumn(*environment.dataSet(u"Tabulka"_s), u"id"_s), (QVariantList{1, 2, 3}));
}

void TestDataPostgres::loginFaults_data()
{
    addLoginFaultRows(u"pg"_s, u"SESTAVA_PG_HESLO"_s);
}

void TestDataPostgres::loginFaults()
{
    QFETCH(bool, givePassword);
    QFETCH(QString, expected);
    Report report;
    addServer(report, m_server.port());
    // The port is known only once the server runs, so it is put into the expected text here and
    // not in the data rows.
    checkLoginFaults(report, u"pg"_s, givePassword, expected.arg(m_server.port()), m_server.password());
}

void TestDataPostgres::connectionRefused()
{
    const int closedPort = sestava::testing::freeLocalPort();
    QVERIFY(closedPort > 0);
    Report report;
    addServer(report, closedPort);
    const Diagnostic refused = checkConnectionRefused(report, u"pg"_s, closedPort, m_server.password());
    const QString message = refused.message;
    // The reason given by the client library must stay in the message, so that a refused
    // connection can be told from a failed login.
    QVERIFY(message.contains(u"Connection refused"_s));
}

// The client library would take a password the report was not given from
// PGPASSWORD or a password file: a template naming its own server would
// receive it. Only the password the report gives is sent.
void TestDataPostgres::noPasswordFromTheClientsOwnSources()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString passfile = home.filePath(u"pgpass"_s);
    QFile file(passfile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The fields are host, port, database, user and password; the wildcards make the entry fit any
    // login this test could try.
    file.write("*:*:*:*:" + m_server.password().toUtf8());
    file.close();
    // On Unix the client library ignores a password file that others can read. Without this the
    // file would play no part and the test would prove nothing.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Both outside sources hold the correct password, so a login that succeeds can only have used
    // one of them.
    qputenv("PGPASSWORD", m_server.password().toUtf8());
    qputenv("PGPASSFILE", QFile::encodeName(passfile));
    Report report;
    addServer(report, m_server.port());
    addQuery(report, u"Data"_s, u"pg"_s, u"SELECT 1"_s);
    // The provider answers that it has no password, the one situation in which the library would
    // look elsewhere.
    FakePasswords passwords(std::nullopt);
    data::DataEnvironment environment(report, {}, &passwords);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    // The result is stored so that the variables are removed before it is checked. QVERIFY2
    // returns from the function on failure, and later tests in this process would otherwise
    // inherit them.
    const bool opened = environment.dataSet(u"Data"_s)->open({}, diagnostics);
    qunsetenv("PGPASSWORD");
    qunsetenv("PGPASSFILE");
    QVERIFY2(!opened, "the login used a password the report did not give");
    // The refusal must be about the missing password; any other fault would also keep the set
    // closed and hide what is tested here.
    QVERIFY2(diagnostics.toString().contains(u"vyžaduje heslo"_s), qPrintable(diagnostics.toString()));
}

QTEST_GUILESS_MAIN(TestDataPostgres)
#include "tst_data_postgres.moc"
