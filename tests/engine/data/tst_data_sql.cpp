// SQL data sets on a real SQLite file: bound parameters, table data sets,
// value types, read-only access and the faults a template author meets.

#include "data_test_support.h"

#include "data/sql_placeholders.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace sestava;
using namespace sestava::test;
using namespace Qt::StringLiterals;

namespace {

// The same text as the name of customer 3, where the fixture's SQL writes the apostrophe twice. A
// search for it therefore has to find exactly that row.
const QString injection = QStringLiteral("x'; DROP TABLE zakaznici; --");

} // namespace

// One SQLite file, written in initTestCase(), is shared by the tests, so none of them may change
// it. rowsIn() checks that after the tests that try to, and the collation test uses a file of its
// own.
class TestDataSql : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void placeholders_data();
    void placeholders();
    void boundParameterStaysData_data();
    void boundParameterStaysData();
    void valuesKeepTheirTypes();
    void reopenRebindsAndFirstRereads();
    void tableDataSet_data();
    void tableDataSet();
    void connectionOnlyReads_data();
    void connectionOnlyReads();
    void readingStatementsRun_data();
    void readingStatementsRun();
    void czechCollation_data();
    void czechCollation();
    void databasePathFromInsertsAndTemplateFolder();
    void faults_data();
    void faults();
    void passwordOnlyFromSestavaVariables_data();
    void passwordOnlyFromSestavaVariables();
    void connectionsAreRemovedWithTheEnvironment();

private:
    // Gives -1 when the count can't be read, for example because the table is gone, so comparing
    // it with 4 notices both lost rows and a lost table.
    int rowsIn(const QString& table) const;

    // Holds the databases and also serves as the template folder handed to the environments, so
    // relative database names resolve inside it. It is deleted with the test object.
    QTemporaryDir m_dir;
    QString m_database;
};

void TestDataSql::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_database = m_dir.filePath(QStringLiteral("zakaznici.sqlite"));
    QString error;
    // Later tests rely on these values: Brno has customers 1 and 4, the notes of 2, 3 and 4 are
    // NULL, and customer 1 has a note that looks like a parameter. Changing a row means changing
    // their expected ids too.
    QVERIFY2(runSqlite(m_database,
                       {QStringLiteral("CREATE TABLE zakaznici (id INTEGER PRIMARY KEY, jmeno TEXT, mesto TEXT, "
                                       "castka REAL, datum TEXT, poznamka TEXT)"),
                        QStringLiteral("INSERT INTO zakaznici VALUES (1, 'Žluťoučký kůň', 'Brno', 1234.5, "
                                       "'2024-03-05', ':jmeno')"),
                        QStringLiteral("INSERT INTO zakaznici VALUES (2, 'O''Brien \"Pat\"', 'Praha', 10, "
                                       "'2023-12-31', NULL)"),
                        QStringLiteral("INSERT INTO zakaznici VALUES (3, 'x''; DROP TABLE zakaznici; --', 'Ústí', "
                                       "-0.25, '2022-01-01', NULL)"),
                        QStringLiteral("INSERT INTO zakaznici VALUES (4, 'Řehoř Čermák', 'Brno', 0, NULL, NULL)")},
                       &error),
             qPrintable(error));
}

// Goes straight to QSQLITE instead of through a DataEnvironment, so the count does not depend on
// the code under test. SQL can't bind a table name, hence the concatenation.
int TestDataSql::rowsIn(const QString& table) const
{
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(m_database);
        db.open();
        QSqlQuery query(QStringLiteral("SELECT count(*) FROM ") + table, db);
        if (query.next())
            rows = query.value(0).toInt();
    }
    // The query and the database object have left their scope by now. Qt warns when a connection
    // is removed while either still uses it, and the name "count" has to be free for the next
    // call.
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return rows;
}

void TestDataSql::placeholders_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    // The expected names come without the colon and in the order of their first appearance.
    QTest::newRow("plain") << u"SELECT * FROM t WHERE a = :a AND b=:b_2"_s << QStringList{u"a"_s, u"b_2"_s};
    QTest::newRow("each name once") << u"WHERE a = :a OR b = :a"_s << QStringList{u"a"_s};
    // The doubled apostrophe in 'it''s :y' does not end the literal, so :y is still text. The next
    // row checks the opposite: after 'it''s' the literal is closed and :z counts.
    QTest::newRow("inside a string literal") << u"WHERE a = ':x' AND b = 'it''s :y'"_s << QStringList{};
    QTest::newRow("after an escaped quote") << u"WHERE a = 'it''s' AND b = :z"_s << QStringList{u"z"_s};
    // Double quotes and backticks enclose identifiers, so a colon in a column name does not start
    // a parameter.
    QTest::newRow("quoted identifier") << u"SELECT \"col:x\", `m:y` FROM t WHERE :a"_s << QStringList{u"a"_s};
    QTest::newRow("line comment") << u"-- :x\nSELECT :y"_s << QStringList{u"y"_s};
    QTest::newRow("block comment") << u"/* :x \n :q */ SELECT :y"_s << QStringList{u"y"_s};
    // A double colon is PostgreSQL's cast. Neither int nor text may be taken for a name, while the
    // :a in front of the second cast still is one.
    QTest::newRow("cast") << u"SELECT x::int, :a::text"_s << QStringList{u"a"_s};
    // PostgreSQL's dollar quotes, with and without a tag, enclose text just as apostrophes do. $1
    // is a positional parameter and has no name to report.
    QTest::newRow("dollar quoting") << u"SELECT $$ :x $$, $tag$ :y $tag$, $1, :z"_s << QStringList{u"z"_s};
    // A literal that is never closed runs to the end of the text, so :b belongs to it and only :a
    // is found.
    QTest::newRow("unclosed literal") << u"SELECT :a, 'open :b"_s << QStringList{u"a"_s};
    // Letters outside ASCII belong to the name; a scan for ASCII letters alone would stop at ě and
    // report "m".
    QTest::newRow("Czech name") << u"WHERE mesto = :město"_s << QStringList{u"město"_s};
}

// Works on the text alone, without a database, so SQL of several dialects can be checked here.
void TestDataSql::placeholders()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QCOMPARE(data::sqlParameterNames(sql), names);
}

void TestDataSql::boundParameterStaysData_data()
{
    QTest::addColumn<QString>("value");
    // 0 stands for no match, as the customers' ids start at 1.
    QTest::addColumn<int>("id");
    QTest::newRow("Czech text") << u"Žluťoučký kůň"_s << 1;
    QTest::newRow("quotes") << u"O'Brien \"Pat\""_s << 2;
    QTest::newRow("SQL in the value") << injection << 3;
    // Pasted into a quoted literal this would make the condition true for each customer; as a
    // bound value it matches no name.
    QTest::newRow("no such name") << u"' OR '1'='1"_s << 0;
}

void TestDataSql::boundParameterStaysData()
{
    QFETCH(QString, value);
    QFETCH(int, id);
    Report report;
    addSqlite(report, QStringLiteral("db"), m_database);
    // The literal ':jinak' is data, not a parameter without a value.
    addQuery(report, QStringLiteral("Zakaznici"), QStringLiteral("db"),
             QStringLiteral("SELECT id FROM zakaznici WHERE jmeno = :jmeno OR (poznamka = ':jinak' AND 1 = 0)"),
             {QStringLiteral("jmeno")});
    // No password provider is needed: the connection is a plain file.
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY2(environment.prepare(diagnostics), qPrintable(diagnostics.toString()));
    data::DataSource* source = environment.dataSet(QStringLiteral("Zakaznici"));
    QVERIFY(source);
    QVERIFY2(source->open({{QStringLiteral("jmeno"), value}}, diagnostics), qPrintable(diagnostics.toString()));
    const QVariantList ids = readColumn(*source, QStringLiteral("id"));
    // AND 1 = 0 switches off the second half of the condition, so only the name decides and at
    // most one id comes back.
    QCOMPARE(ids, id ? QVariantList{qlonglong(id)} : QVariantList{});
    QCOMPARE(rowsIn(QStringLiteral("zakaznici")), 4);
}

// Customer 2 has a value in each column but the last, so one row shows the integer, text, real and
// NULL cases.
void TestDataSql::valuesKeepTheirTypes()
{
    Report report;
    addSqlite(report, QStringLiteral("db"), m_database);
    addQuery(report, QStringLiteral("Radek"), QStringLiteral("db"),
             QStringLiteral("SELECT id, jmeno, castka, datum, poznamka FROM zakaznici WHERE id = 2"));
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    data::DataSource& source = *environment.dataSet(QStringLiteral("Radek"));
    QVERIFY2(source.open({}, diagnostics), qPrintable(diagnostics.toString()));
    QCOMPARE(source.fieldNames(), (QStringList{u"id"_s, u"jmeno"_s, u"castka"_s, u"datum"_s, u"poznamka"_s}));
    QVERIFY(source.first());
    QCOMPARE(source.value(0).typeId(), QMetaType::LongLong);
    QCOMPARE(source.value(1), QVariant(QStringLiteral("O'Brien \"Pat\"")));
    // The fixture inserts 10 without a decimal point. The REAL column turns it into a
    // floating-point number, so it has to arrive as a double and not as an integer.
    QCOMPARE(source.value(2).typeId(), QMetaType::Double);
    QCOMPARE(source.value(2).toDouble(), 10.0);
    QCOMPARE(source.value(3), QVariant(QStringLiteral("2023-12-31"))); // SQLite dates stay ISO text
    QVERIFY(source.value(4).isNull());
    // Stricter than the line above: a variant that carries a type but no value is null and still
    // valid. Here a NULL has to arrive without any type.
    QVERIFY(!source.value(4).isValid());
    // The columns are 0 to 4; an index beyond them yields an invalid value, just as a NULL does.
    QVERIFY(!source.value(99).isValid());
    // Field names are found regardless of case, and an unknown name gives -1.
    QCOMPARE(source.fieldIndex(QStringLiteral("JMENO")), 1);
    QCOMPARE(source.fieldIndex(QStringLiteral("nic")), -1);
    QVERIFY(!source.next());
}

// The same source object is opened several times, so each open() has to replace the bound value
// and drop the rows of the run before.
void TestDataSql::reopenRebindsAndFirstRereads()
{
    Report report;
    addSqlite(report, QStringLiteral("db"), m_database);
    addQuery(report, QStringLiteral("Mesto"), QStringLiteral("db"),
             QStringLiteral("SELECT id FROM zakaznici WHERE mesto = :mesto ORDER BY id"), {QStringLiteral("mesto")});
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    data::DataSource& source = *environment.dataSet(QStringLiteral("Mesto"));
    QVERIFY(source.open({{QStringLiteral("mesto"), QStringLiteral("Brno")}}, diagnostics));
    QCOMPARE(readColumn(source, QStringLiteral("id")), (QVariantList{1LL, 4LL}));
    QCOMPARE(readColumn(source, QStringLiteral("id")), (QVariantList{1LL, 4LL})); // a second pass reads again
    QVERIFY(source.open({{QStringLiteral("mesto"), QStringLiteral("Praha")}}, diagnostics));
    QCOMPARE(readColumn(source, QStringLiteral("id")), (QVariantList{2LL}));
    // A null value is bound as NULL, and mesto = NULL is not true for any row, so the open
    // succeeds with an empty result.
    QVERIFY(source.open({{QStringLiteral("mesto"), QVariant()}}, diagnostics));
    QCOMPARE(readColumn(source, QStringLiteral("id")), QVariantList{});
    // A parameter left out altogether is a fault, unlike the null value above, and the message has
    // to name it.
    QVERIFY(!source.open({}, diagnostics));
    QVERIFY(diagnostics.toString().contains(QStringLiteral("„:mesto“")));
}

void TestDataSql::tableDataSet_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("orderBy");
    QTest::addColumn<QVariantList>("ids");
    QTest::newRow("table order") << u"zakaznici"_s << u""_s << QVariantList{1LL, 2LL, 3LL, 4LL};
    QTest::newRow("descending") << u"zakaznici"_s << u"id desc"_s << QVariantList{4LL, 3LL, 2LL, 1LL};
    // Table and column names match in any case. Descending by city gives Ústí, Praha, Brno, so ids
    // 3 and 2 come first, and 1 and 4, both in Brno, follow by id.
    QTest::newRow("two columns, any case") << u"ZAKAZNICI"_s << u"Mesto DESC, ID"_s << QVariantList{3LL, 2LL, 1LL, 4LL};
}

void TestDataSql::tableDataSet()
{
    QFETCH(QString, table);
    QFETCH(QString, orderBy);
    QFETCH(QVariantList, ids);
    Report report;
    addSqlite(report, QStringLiteral("db"), m_database);
    auto* item = addItem<SqlTableDataSet>(report.data(), QStringLiteral("Tabulka"));
    item->connection = QStringLiteral("db");
    item->table = table;
    item->orderBy = orderBy;
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    data::DataSource& source = *environment.dataSet(QStringLiteral("Tabulka"));
    QVERIFY2(source.open({}, diagnostics), qPrintable(diagnostics.toString()));
    QCOMPARE(readColumn(source, QStringLiteral("id")), ids);
    // A table data set offers all six columns of the table, not just the one read here.
    QCOMPARE(source.fieldNames().size(), 6);
}

// Read-only is not enough: VACUUM INTO and ATTACH write files of their own.
// Only reading statements are prepared at all.
void TestDataSql::connectionOnlyReads_data()
{
    // %1 in a statement stands for the path of the file it names, filled in by the test once the
    // folder is known.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("file"); // a file the statement would write; empty for none
    QTest::newRow("DELETE") << u"DELETE FROM zakaznici"_s << QString();
    QTest::newRow("VACUUM INTO") << u"VACUUM INTO '%1'"_s << u"kopie.sqlite"_s;
    QTest::newRow("ATTACH") << u"ATTACH DATABASE '%1' AS jina"_s << u"pripojena.sqlite"_s;
    QTest::newRow("temporary table") << u"CREATE TEMP TABLE t AS SELECT * FROM zakaznici"_s << QString();
    QTest::newRow("pragma that writes") << u"PRAGMA user_version = 7"_s << QString();
    QTest::newRow("pragma that switches the journal") << u"PRAGMA journal_mode = DELETE"_s << QString();
    // This row and the next start with SELECT, so looking at the first word is not enough to
    // refuse them; the functions they call matter as well.
    QTest::newRow("extension") << u"SELECT load_extension('%1')"_s << u"rozsireni.so"_s;
    QTest::newRow("tokenizer pointer") << u"SELECT fts3_tokenizer('simple')"_s << QString();
}

void TestDataSql::connectionOnlyReads()
{
    QFETCH(QString, sql);
    QFETCH(QString, file);
    // Rows without a file use a name that nothing creates, so the check that the target does not
    // exist serves all rows alike.
    const QString target = m_dir.filePath(file.isEmpty() ? u"nic"_s : file);
    Report report;
    addSqlite(report, QStringLiteral("db"), m_database);
    // replace() changes the string it is called on, hence the copy.
    addQuery(report, QStringLiteral("Zapis"), QStringLiteral("db"), QString(sql).replace(u"%1"_s, target));
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    // prepare() accepts the statement, and the refusal comes when the data set is opened.
    QVERIFY(!environment.dataSet(QStringLiteral("Zapis"))->open({}, diagnostics));
    // The wording matters: a statement that failed for another reason, such as a syntax error,
    // would also make open() return false.
    QVERIFY2(diagnostics.toString().contains(u"jen číst"_s), qPrintable(diagnostics.toString()));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(rowsIn(QStringLiteral("zakaznici")), 4);
}

void TestDataSql::readingStatementsRun_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    // Starts with WITH rather than SELECT. The recursion adds 1 while i is below 3, which yields
    // 1, 2 and 3.
    QTest::newRow("recursive WITH") << u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
                                       "SELECT i FROM n"_s
                                    << QVariantList{1LL, 2LL, 3LL};
    // Grouping leaves Brno, Praha and Ústí, and the Czech collation puts Ú last. SQLite's own
    // upper() changes only ASCII letters, but the Ú is a capital already.
    QTest::newRow("functions and Czech order") << u"SELECT upper(substr(mesto, 1, 1)) FROM zakaznici "
                                                  "GROUP BY mesto ORDER BY mesto COLLATE czech"_s
                                               << QVariantList{u"B"_s, u"P"_s, u"Ú"_s};
    QTest::newRow("pragma that reads") << u"PRAGMA user_version"_s << QVariantList{0LL};
    // The first column of table_info is the column's number, so six columns give 0 to 5.
    QTest::newRow("table columns") << u"PRAGMA table_info(zakaznici)"_s << QVariantList{0LL, 1LL, 2LL, 3LL, 4LL, 5LL};
    QTest::newRow("subquery") << u"SELECT (SELECT max(id) FROM zakaznici)"_s << QVariantList{4LL};
}

void TestDataSql::readingStatementsRun()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    Report report;
    addSqlite(report, QStringLiteral("db"), m_database);
    addQuery(report, QStringLiteral("Cteni"), QStringLiteral("db"), sql);
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    data::DataSource& source = *environment.dataSet(QStringLiteral("Cteni"));
    QVERIFY2(source.open({}, diagnostics), qPrintable(diagnostics.toString()));
    QVariantList read;
    // Reads by index, because each statement names its first column differently.
    for (bool row = source.first(); row; row = source.next())
        read << source.value(0);
    QCOMPARE(read, values);
}

void TestDataSql::czechCollation_data()
{
    QTest::addColumn<QStringList>("czechOrder");
    // č, ř, š and ž are letters of their own after c, r, s and z: Cukr comes before čaj although u
    // follows a, and Svitavy before šálek.
    QTest::newRow("háčky after the base letter")
        << QStringList{u"Cukr"_s, u"čaj"_s, u"Čáslav"_s, u"České Budějovice"_s, u"dům"_s, u"Rakovník"_s,
                       u"řeka"_s, u"Řevnice"_s, u"Svitavy"_s, u"šálek"_s, u"Šumperk"_s, u"Ústí nad Labem"_s,
                       u"Zlín"_s, u"žába"_s, u"Žatec"_s};
    // ch counts as one letter between h and i, so chata follows Hustopeče and still precedes
    // ihned.
    QTest::newRow("ch after h") << QStringList{u"hrad"_s, u"Hustopeče"_s, u"chata"_s, u"Cheb"_s, u"Chrudim"_s,
                                               u"ihned"_s};
    // Case decides only between words with the same letters, lower case first: brzy comes before
    // BRZY, but Brno before both because n precedes z.
    QTest::newRow("case after letters") << QStringList{u"a"_s, u"A"_s, u"B"_s, u"Brno"_s, u"brzy"_s, u"BRZY"_s};
    // Here á and ó rank with a and o: kabát precedes kabel because a comes before e, and kód
    // precedes kost because d comes before s.
    QTest::newRow("acute accents after letters") << QStringList{u"kabát"_s, u"kabel"_s, u"kód"_s, u"kost"_s};
    // Digits are compared one by one and not as numbers, so 10 comes before 2, and they sort ahead
    // of letters.
    QTest::newRow("digits as text") << QStringList{u"10"_s, u"2"_s, u"9"_s, u"a1"_s, u"a10"_s, u"a2"_s};
}

void TestDataSql::czechCollation()
{
    QFETCH(QStringList, czechOrder);
    // All rows of this test use the same file, which is why the fixture drops the table before
    // creating it again.
    const QString file = m_dir.filePath(u"slova.sqlite"_s);
    QStringList fixture{u"DROP TABLE IF EXISTS slova"_s, u"CREATE TABLE slova (slovo TEXT)"_s};
    // Inserted in reverse, so that a query that ignored the collation and returned the rows as
    // stored could not pass.
    for (auto word = czechOrder.crbegin(); word != czechOrder.crend(); ++word)
        fixture.append(u"INSERT INTO slova VALUES ('%1')"_s.arg(*word));
    QString error;
    QVERIFY2(runSqlite(file, fixture, &error), qPrintable(error));

    Report report;
    addSqlite(report, u"db"_s, file);
    addQuery(report, u"Slova"_s, u"db"_s, u"SELECT slovo FROM slova ORDER BY slovo COLLATE czech"_s);
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    data::DataSource& source = *environment.dataSet(u"Slova"_s);
    QVERIFY2(source.open({}, diagnostics), qPrintable(diagnostics.toString()));
    QStringList sorted;
    for (const QVariant& word : readColumn(source, u"slovo"_s))
        sorted.append(word.toString());
    QCOMPARE(sorted, czechOrder);
}

// The database name goes through two steps: the resolver turns [soubor] into zakaznici.sqlite, and
// that relative name is then looked up in the template folder, m_dir.
void TestDataSql::databasePathFromInsertsAndTemplateFolder()
{
    Report report;
    addSqlite(report, QStringLiteral("db"), QStringLiteral("[soubor]"));
    addQuery(report, QStringLiteral("Pocet"), QStringLiteral("db"), QStringLiteral("SELECT count(*) AS n FROM zakaznici"));
    QStringList asked;
    // Records each text it is given, so that the test can tell what was resolved and how often.
    auto resolve = [&](const QString& text) {
        asked.append(text);
        return QString(text).replace(QStringLiteral("[soubor]"), QStringLiteral("zakaznici.sqlite"));
    };
    data::DataEnvironment environment(report, m_dir.path(), nullptr, resolve);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    QVERIFY2(environment.dataSet(QStringLiteral("Pocet"))->open({}, diagnostics), qPrintable(diagnostics.toString()));
    QCOMPARE(readColumn(*environment.dataSet(QStringLiteral("Pocet")), QStringLiteral("n")), QVariantList{4LL});
    // One call, for the database name; the query text did not go through the resolver.
    QCOMPARE(asked, QStringList{QStringLiteral("[soubor]")});
}

void TestDataSql::faults_data()
{
    // kind tells faults() which property of the report gets the setting, while the others keep
    // working values. So each row has a single cause.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing database file") << u"file"_s << u"chybi.sqlite"_s << u"Soubor databáze „%1/chybi.sqlite“ neexistuje"_s;
    // The dot resolves to the template folder itself, which exists but is no file.
    QTest::newRow("folder instead of a file") << u"file"_s << u"."_s << u"není soubor databáze, ale složka"_s;
    QTest::newRow("no such table (table)") << u"table"_s << u"neni"_s << u"Tabulka „neni“ v databázi připojení „db“ neexistuje. Dostupné tabulky: zakaznici."_s;
    // The whole setting is looked up as one name, so the appended DROP TABLE ends up in the
    // message instead of being run. The next row does the same for a sort column.
    QTest::newRow("table name with SQL") << u"table"_s << u"zakaznici; DROP TABLE zakaznici"_s << u"Tabulka „zakaznici; DROP TABLE zakaznici“"_s;
    QTest::newRow("no such order column") << u"order"_s << u"id; DROP TABLE zakaznici"_s << u"Sloupec „id; DROP TABLE zakaznici“ pro řazení"_s;
    // The expected texts of this row and the next two are SQLite's own words, which the fault
    // message has to pass on.
    QTest::newRow("no such table (query)") << u"sql"_s << u"SELECT * FROM neni"_s << u"no such table: neni"_s;
    QTest::newRow("no such column") << u"sql"_s << u"SELECT nic FROM zakaznici"_s << u"no such column: nic"_s;
    QTest::newRow("syntax error") << u"sql"_s << u"SELEC * FROM zakaznici"_s << u"syntax error"_s;
    // Blanks alone count as an empty query.
    QTest::newRow("empty query") << u"sql"_s << u"  "_s << u"Dotaz datové sady je prázdný"_s;
    QTest::newRow("undefined parameter") << u"sql"_s << u"SELECT * FROM zakaznici WHERE id = :id"_s << u"parametr „:id“, který datová sada nemá"_s;
    QTest::newRow("unknown connection") << u"connection"_s << u"jina"_s << u"připojení „jina“, které šablona nemá"_s;
}

void TestDataSql::faults()
{
    QFETCH(QString, kind);
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    Report report;
    addSqlite(report, QStringLiteral("db"), kind == QLatin1String("file") ? setting : m_database);
    DataSetItem* item = nullptr;
    if (kind == QLatin1String("table") || kind == QLatin1String("order")) {
        auto* table = addItem<SqlTableDataSet>(report.data(), QStringLiteral("Chybna"));
        table->connection = QStringLiteral("db");
        table->table = kind == QLatin1String("table") ? setting : QStringLiteral("zakaznici");
        table->orderBy = kind == QLatin1String("order") ? setting : QString();
        item = table;
    } else {
        item = addQuery(report, QStringLiteral("Chybna"), kind == QLatin1String("connection") ? setting : QStringLiteral("db"),
                        kind == QLatin1String("sql") ? setting : QStringLiteral("SELECT * FROM zakaznici"));
    }
    // An invented position, set so that the last check can find it again in the printed fault.
    item->setSourcePosition({12, 5});
    report.setFileName(QStringLiteral("chyby.sestava"));

    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    // Some faults are found by prepare() and others only by open(). Both ways are accepted here,
    // as long as a data fault is reported.
    if (environment.prepare(diagnostics))
        QVERIFY(!environment.dataSet(QStringLiteral("Chybna"))->open({}, diagnostics));
    QVERIFY(diagnostics.hasErrors(FaultKind::Data));
    const Diagnostic& fault = diagnostics.items().front();
    QCOMPARE(fault.object, QStringLiteral("Chybna"));
    // The folder is known only at run time, and the message shows it with the separators of the
    // platform.
    expected.replace(u"%1"_s, QDir::toNativeSeparators(m_dir.path()));
    QVERIFY2(fault.message.contains(expected), qPrintable(fault.message));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("chybi.sqlite")))); // nothing created on the way
    // The settings with DROP TABLE in them must leave the table as it was.
    QCOMPARE(rowsIn(QStringLiteral("zakaznici")), 4);
    if (environment.dataSet(QStringLiteral("Chybna")) == nullptr) // found before any connection: points into the file
        QCOMPARE(fault.toString(), QStringLiteral("chyby.sestava:12:5: Chybna: ") + fault.message);
}

// A template may take a password only from a SESTAVA_ variable: any other
// would let it send a secret of the environment to a server it names.
void TestDataSql::passwordOnlyFromSestavaVariables_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("cloud secret") << u"AWS_SECRET_ACCESS_KEY"_s << false;
    QTest::newRow("ordinary variable") << u"HOME"_s << false;
    // The prefix is compared with its case, so lower case does not pass.
    QTest::newRow("prefix in lower case") << u"sestava_heslo"_s << false;
    // At least one character has to follow the prefix, and, as the next row shows, it has to stand
    // at the very start.
    QTest::newRow("the prefix alone") << u"SESTAVA_"_s << false;
    QTest::newRow("prefix inside") << u"X_SESTAVA_HESLO"_s << false;
    QTest::newRow("program's variable") << u"SESTAVA_DB_HESLO"_s << true;
}

void TestDataSql::passwordOnlyFromSestavaVariables()
{
    QFETCH(QString, variable);
    QFETCH(bool, allowed);
    Report report;
    report.setFileName(u"heslo.sestava"_s);
    auto* connection = addItem<Connection>(report.data(), u"server"_s);
    connection->driver = Connection::Driver::PostgreSQL;
    connection->host = u"127.0.0.1"_s;
    connection->port = 1; // nothing listens there
    connection->user = u"uzivatel"_s;
    connection->passwordVariable = variable;
    connection->setSourcePosition({4, 3});
    addQuery(report, u"Data"_s, u"server"_s, u"SELECT 1"_s);
    FakePasswords passwords(u"tajne"_s);
    data::DataEnvironment environment(report, m_dir.path(), &passwords);
    Diagnostics diagnostics;
    // The variable's name alone decides, already in prepare() and before any connection is tried.
    QCOMPARE(environment.prepare(diagnostics), allowed);
    if (allowed) {
        // The allowed case ends here without opening the data set, because no server stands behind
        // the port.
        QVERIFY2(diagnostics.isEmpty(), qPrintable(diagnostics.toString()));
        return;
    }
    QCOMPARE(diagnostics.items().size(), size_t(1));
    const Diagnostic& fault = diagnostics.items().front();
    // The fault lies in the template, not in the data. It therefore names the connection and
    // carries the line set above, so the author can find the place.
    QCOMPARE(fault.kind, FaultKind::Template);
    QCOMPARE(fault.object, u"server"_s);
    QCOMPARE(fault.line, 4);
    QVERIFY2(fault.message.contains(variable) && fault.message.contains(u"SESTAVA_"_s), qPrintable(fault.message));
    // Even a caller that goes on never hands the password to the server.
    if (data::DataSource* source = environment.dataSet(u"Data"_s))
        source->open({}, diagnostics);
    // Holds whether dataSet() returned nothing or a source whose open() was tried: the provider
    // was not asked for the password.
    QCOMPARE(passwords.asked, 0);
}

void TestDataSql::connectionsAreRemovedWithTheEnvironment()
{
    // Qt keeps its connections in one list for the whole program, so the list is compared with its
    // earlier state instead of being expected empty.
    const QStringList before = QSqlDatabase::connectionNames();
    {
        // Declared before the environments, so it is destroyed after them, as they are built from
        // it.
        Report report;
        addSqlite(report, QStringLiteral("db"), m_database);
        addQuery(report, QStringLiteral("A"), QStringLiteral("db"), QStringLiteral("SELECT id FROM zakaznici"));
        data::DataEnvironment first(report, m_dir.path(), nullptr);
        data::DataEnvironment second(report, m_dir.path(), nullptr);
        Diagnostics diagnostics;
        QVERIFY(first.prepare(diagnostics) && second.prepare(diagnostics));
        QVERIFY(first.dataSet(QStringLiteral("A"))->open({}, diagnostics));
        QVERIFY(second.dataSet(QStringLiteral("A"))->open({}, diagnostics));
        QVERIFY(first.dataSet(QStringLiteral("A"))->first());
        QVERIFY(second.dataSet(QStringLiteral("A"))->first());
        // Both environments use the connection "db" of the same report, yet each needs a
        // registered name of its own. Sharing one would add a single entry and tie their lifetimes
        // together.
        QCOMPARE(QSqlDatabase::connectionNames().size(), before.size() + 2);
    }
    // The environments went out of scope with their results still open, and both connections have
    // to be gone all the same.
    QCOMPARE(QSqlDatabase::connectionNames(), before);
}

// Supplies a main() with a QCoreApplication, which Qt needs to load the SQL driver plugins; the
// tests need no window system.
QTEST_GUILESS_MAIN(TestDataSql)
#include "tst_data_sql.moc"
