// Master-detail by key relation over real sources (SQLite, CSV and host
// data sets), the key comparison, and the data sets a host program offers.

#include "data_test_support.h"

#include "data/item_model_data_source.h"
#include "data/relation_key.h"
#include "data/user_data_source.h"

#include <QDate>
#include <QFile>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace sestava;
using namespace sestava::test;
using namespace Qt::StringLiterals;

namespace {

// Checks how a relation narrows detail rows to the current master row, and how data sets supplied
// by the host program behave. A test describes sets and relations in a Report, registers host sets
// with the environment, then calls prepare() and opens the sets. After each move of the master,
// restrictToMaster() must be called for the detail before the detail is read; walk() does this for
// one level and threeLevelsAcrossSqliteAndCsv() nests it. The helper here names a relation after
// its detail, so "Faktury" gives "FakturyVazba", the name that diagnostics are expected to carry.
Relation* addRelation(Report& report, const QString& master, const QString& masterFields, const QString& detail,
                      const QString& detailFields)
{
    auto* relation = addItem<Relation>(report.data(), detail + u"Vazba"_s);
    relation->master = master;
    relation->masterFields = masterFields;
    relation->detail = detail;
    relation->detailFields = detailFields;
    return relation;
}

// "field value" of every detail row for each master row, as the fill walks them.
QStringList walk(data::DataEnvironment& environment, const QString& master, const QString& masterField,
                 const QString& detail, const QString& detailField, Diagnostics& diagnostics)
{
    QStringList out;
    data::DataSource& masters = *environment.dataSet(master);
    data::DataSource& details = *environment.dataSet(detail);
    for (bool m = masters.first(); m; m = masters.next()) {
        // Has to follow each master move and precede details.first(), because the key is taken
        // from the row the master stands on.
        environment.restrictToMaster(detail, diagnostics);
        QStringList rows;
        for (bool d = details.first(); d; d = details.next())
            rows.append(details.value(details.fieldIndex(detailField)).toString());
        // A master without details still gives an entry, such as "Jan: " with its trailing space,
        // so a lost master row shows in the comparison.
        out.append(masters.value(masters.fieldIndex(masterField)).toString() + u": "_s + rows.join(u", "_s));
    }
    return out;
}

// Two people in two columns; the header labels serve as field names when the model is read as a
// data set.
class People : public QStandardItemModel {
public:
    People()
    {
        setHorizontalHeaderLabels({u"Jméno"_s, u"Věk"_s});
        appendRow({new QStandardItem(u"Eva"_s), new QStandardItem()});
        // The age is set as an integer through setData(), since the text constructor of
        // QStandardItem would store a string and the Int check in itemModelHostDataSet() would
        // fail.
        item(0, 1)->setData(31, Qt::DisplayRole);
        appendRow({new QStandardItem(u"Řehoř"_s), new QStandardItem()});
        item(1, 1)->setData(44, Qt::DisplayRole);
    }
};

// Claims more rows for ever without bringing any.
class EndlessPromise : public QStandardItemModel {
public:
    // Three rows and one column exist from the start, and fetching never adds to them. A reader
    // that loops until canFetchMore() turns false would never finish.
    EndlessPromise() : QStandardItemModel(3, 1) {}
    bool canFetchMore(const QModelIndex&) const override { return true; }
    void fetchMore(const QModelIndex&) override {}
};

struct Order {
    QString person;
    QString item;
};

// The vector is captured by reference and not copied, so it must outlive the returned source.
std::unique_ptr<data::DataSource> ordersSource(const std::vector<Order>& orders)
{
    // The position is on the heap and shared, because the three functions are stored as separate
    // objects and must all see the same row.
    auto row = std::make_shared<size_t>(0);
    data::UserDataFunctions functions;
    functions.first = [row, &orders] { *row = 0; return !orders.empty(); };
    // Steps first and compares after. With three orders, next() gives true for rows 1 and 2 and
    // false when the position reaches 3, where value() must not be called.
    functions.next = [row, &orders] { return ++*row < orders.size(); };
    // Field numbers follow the name list passed below: 0 is osoba, and anything else is read as
    // zbozi.
    functions.value = [row, &orders](int field) -> QVariant {
        return field == 0 ? orders[*row].person : orders[*row].item;
    };
    return std::make_unique<data::UserDataSource>(u"Objednavky"_s, QStringList{u"osoba"_s, u"zbozi"_s}, functions);
}

} // namespace

class TestDataRelations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void relationKeys_data();
    void relationKeys();
    void threeLevelsAcrossSqliteAndCsv();
    void compositeKey();
    void missingKeyFieldIsReportedOnce();
    void brokenRelations_data();
    void brokenRelations();
    void itemModelHostDataSet();
    void lazyModelIsReadToTheEnd();
    void userDataSetAsDetail();
    void hostDataSetFaults();

private:
    QTemporaryDir m_dir;
    QString m_database;
};

void TestDataRelations::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_database = m_dir.filePath(u"obchod.sqlite"_s);
    QString error;
    // The invoices carry the edge cases. F4 belongs to Jan, but its stat is CZ while his is SK, so
    // it matches by id alone and not by both fields. F5 has no customer and must appear under
    // nobody.
    QVERIFY2(runSqlite(m_database,
                       {u"CREATE TABLE zakaznici (id INTEGER, jmeno TEXT, stat TEXT)"_s,
                        u"INSERT INTO zakaznici VALUES (1, 'Eva', 'CZ'), (2, 'Jan', 'SK'), (3, 'Řehoř', 'CZ')"_s,
                        u"CREATE TABLE faktury (id INTEGER, cislo TEXT, zakaznik INTEGER, stat TEXT)"_s,
                        u"INSERT INTO faktury VALUES (1, 'F1', 1, 'CZ'), (2, 'F2', 3, 'CZ'), (3, 'F3', 1, 'CZ'), "
                        u"(4, 'F4', 2, 'CZ'), (5, 'F5', NULL, 'CZ')"_s},
                       &error),
             qPrintable(error));
    // The local QFile closes at the end of this function, which flushes the rows before a test
    // reads them. The last row has the id "03", which must not match invoice 3.
    QFile csv(m_dir.filePath(u"polozky.csv"_s));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // Invoice ids as text: they must still match the integer ids of the table.
    csv.write("faktura;nazev\n1;šroub\n3;matice\n1;podložka\n2;hřebík\n03;nikam\n");
}

// Each row names two values and whether they must give the same key. The pattern: a number agrees
// with its plain shortest text, but text is not parsed as a number.
void TestDataRelations::relationKeys_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("integer and its text") << QVariant(5LL) << QVariant(u"5"_s) << true;
    QTest::newRow("integer and double") << QVariant(5) << QVariant(5.0) << true;
    QTest::newRow("unsigned and signed") << QVariant(5ULL) << QVariant(5) << true;
    // 0.1 has no exact binary form, so the key must use the short text 0.1 and not the long
    // expansion of the stored value.
    QTest::newRow("double and its text") << QVariant(0.1) << QVariant(u"0.1"_s) << true;
    QTest::newRow("bool and 1") << QVariant(true) << QVariant(1) << true;
    // Sources differ in how they deliver dates: a database gives QDate, a CSV file the ISO text.
    // Both must meet in one key.
    QTest::newRow("date and ISO text") << QVariant(QDate(2024, 3, 5)) << QVariant(u"2024-03-05"_s) << true;
    QTest::newRow("leading zero is other text") << QVariant(u"05"_s) << QVariant(5) << false;
    // Compare with "integer and double": the number 5.0 equals 5, but the text "5.0" keeps its own
    // spelling and does not.
    QTest::newRow("5.0 as text is not 5") << QVariant(u"5.0"_s) << QVariant(5) << false;
    QTest::newRow("text case matters") << QVariant(u"a"_s) << QVariant(u"A"_s) << false;
    // Guards against a key that cuts off the fraction, which would turn 2.5 into 2.
    QTest::newRow("different numbers") << QVariant(2) << QVariant(2.5) << false;
}

void TestDataRelations::relationKeys()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, equal);
    const auto keyA = data::relationKey(a);
    const auto keyB = data::relationKey(b);
    QVERIFY(keyA && keyB);
    QCOMPARE(*keyA == *keyB, equal);
    // NULL has no key at all, so it matches nothing, not even another NULL. That is why invoice F5
    // is never listed.
    QVERIFY(!data::relationKey(QVariant()));
    // A typed null, which is how Qt's SQL drivers return a NULL column, must be treated like an
    // invalid QVariant and not as empty text.
    QVERIFY(!data::relationKey(QVariant(QMetaType::fromType<QString>())));
}

void TestDataRelations::threeLevelsAcrossSqliteAndCsv()
{
    Report report;
    // The database is named relative to the folder given to the environment; compositeKey() uses
    // the full path instead.
    addSqlite(report, u"db"_s, u"obchod.sqlite"_s);
    addQuery(report, u"Zakaznici"_s, u"db"_s, u"SELECT * FROM zakaznici ORDER BY id"_s);
    auto* invoices = addItem<SqlTableDataSet>(report.data(), u"Faktury"_s);
    invoices->connection = u"db"_s;
    invoices->table = u"faktury"_s;
    invoices->orderBy = u"cislo"_s;
    auto* lines = addItem<CsvDataSet>(report.data(), u"Polozky"_s);
    lines->file = u"polozky.csv"_s;
    addRelation(report, u"Zakaznici"_s, u"id"_s, u"Faktury"_s, u"zakaznik"_s);
    // Faktury is the detail of the first relation and the master of this one. Its integer ids meet
    // the text ids of the CSV file through the common key form.
    addRelation(report, u"Faktury"_s, u"id"_s, u"Polozky"_s, u"faktura"_s);

    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY2(environment.prepare(diagnostics), qPrintable(diagnostics.toString()));
    for (const QString& name : {u"Zakaznici"_s, u"Faktury"_s, u"Polozky"_s})
        QVERIFY2(environment.dataSet(name)->open({}, diagnostics), qPrintable(diagnostics.toString()));

    QStringList tree;
    data::DataSource& customers = *environment.dataSet(u"Zakaznici"_s);
    data::DataSource& invoicesSource = *environment.dataSet(u"Faktury"_s);
    data::DataSource& linesSource = *environment.dataSet(u"Polozky"_s);
    for (bool c = customers.first(); c; c = customers.next()) {
        environment.restrictToMaster(u"Faktury"_s, diagnostics);
        QString line = customers.value(customers.fieldIndex(u"jmeno"_s)).toString() + u":"_s;
        for (bool i = invoicesSource.first(); i; i = invoicesSource.next()) {
            // The inner restriction depends on the invoice just reached, so it is renewed for each
            // invoice and not just for each customer. For Eva, F1 with id 1 finds šroub and
            // podložka, and F3 with id 3 finds matice.
            environment.restrictToMaster(u"Polozky"_s, diagnostics);
            line += u' ' + invoicesSource.value(invoicesSource.fieldIndex(u"cislo"_s)).toString() + u'[';
            QStringList names;
            for (bool l = linesSource.first(); l; l = linesSource.next())
                names.append(linesSource.value(linesSource.fieldIndex(u"nazev"_s)).toString());
            line += names.join(u',') + u']';
        }
        tree.append(line);
    }
    QVERIFY2(diagnostics.isEmpty(), qPrintable(diagnostics.toString()));
    QCOMPARE(tree, (QStringList{u"Eva: F1[šroub,podložka] F3[matice]"_s, u"Jan: F4[]"_s, u"Řehoř: F2[hřebík]"_s}));
    // Positioned on the last master row, the detail keeps its restriction.
    QCOMPARE(invoicesSource.rowCount(), 1);
}

void TestDataRelations::compositeKey()
{
    Report report;
    addSqlite(report, u"db"_s, m_database);
    addQuery(report, u"Zakaznici"_s, u"db"_s, u"SELECT * FROM zakaznici ORDER BY id"_s);
    addQuery(report, u"Faktury"_s, u"db"_s, u"SELECT * FROM faktury"_s);
    // Fields pair up by position, id with zakaznik and stat with stat. The blank after the first
    // comma is there on purpose: names must be trimmed.
    addRelation(report, u"Zakaznici"_s, u"id, stat"_s, u"Faktury"_s, u"zakaznik,stat"_s);
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    QVERIFY(environment.dataSet(u"Zakaznici"_s)->open({}, diagnostics));
    QVERIFY(environment.dataSet(u"Faktury"_s)->open({}, diagnostics));
    // Both parts have to match. Jan is (2, SK) and his only invoice is (2, CZ), so his list is
    // empty.
    QCOMPARE(walk(environment, u"Zakaznici"_s, u"jmeno"_s, u"Faktury"_s, u"cislo"_s, diagnostics),
             (QStringList{u"Eva: F1, F3"_s, u"Jan: "_s, u"Řehoř: F2"_s}));
}

void TestDataRelations::missingKeyFieldIsReportedOnce()
{
    Report report;
    addSqlite(report, u"db"_s, m_database);
    addQuery(report, u"Zakaznici"_s, u"db"_s, u"SELECT * FROM zakaznici"_s);
    addQuery(report, u"Faktury"_s, u"db"_s, u"SELECT * FROM faktury"_s);
    // The table has no field "odberatel". The names of a query's fields are not known before it is
    // opened, so prepare() below still succeeds and the fault appears on the first restriction.
    addRelation(report, u"Zakaznici"_s, u"id"_s, u"Faktury"_s, u"odberatel"_s);
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY(environment.prepare(diagnostics));
    QVERIFY(environment.dataSet(u"Zakaznici"_s)->open({}, diagnostics));
    // A relation that cannot be evaluated leaves the detail empty. Showing all invoices under each
    // customer would look like valid data.
    QCOMPARE(walk(environment, u"Zakaznici"_s, u"jmeno"_s, u"Faktury"_s, u"cislo"_s, diagnostics),
             (QStringList{u"Eva: "_s, u"Jan: "_s, u"Řehoř: "_s}));
    // walk() restricts three times, once for each customer, but the fault is reported only once.
    QCOMPARE(diagnostics.items().size(), size_t(1));
    QCOMPARE(diagnostics.items().front().object, u"FakturyVazba"_s);
    QVERIFY2(diagnostics.items().front().message.contains(u"pole „odberatel“ v datové sadě „Faktury“ neexistuje"_s),
             qPrintable(diagnostics.toString()));
}

// These faults are visible from the definitions alone, so brokenRelations() expects prepare() to
// refuse them before any set is opened.
void TestDataRelations::brokenRelations_data()
{
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("masterFields");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("detailFields");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown master") << u"Nic"_s << u"id"_s << u"Faktury"_s << u"zakaznik"_s
                                    << u"hlavní datová sada „Nic“ neexistuje"_s;
    QTest::newRow("unknown detail") << u"Zakaznici"_s << u"id"_s << u"Nic"_s << u"zakaznik"_s
                                    << u"podřízená datová sada „Nic“ neexistuje"_s;
    QTest::newRow("field counts differ") << u"Zakaznici"_s << u"id,stat"_s << u"Faktury"_s << u"zakaznik"_s
                                         << u"stejný počet polí"_s;
    // A list of only commas and blanks holds no names. A relation without key fields must be
    // refused, or every detail row would belong to every master.
    QTest::newRow("no fields") << u"Zakaznici"_s << u" , "_s << u"Faktury"_s << u""_s << u"stejný počet polí"_s;
    QTest::newRow("own detail") << u"Faktury"_s << u"cislo"_s << u"Faktury"_s << u"cislo"_s
                                << u"nemůže být podřízená sama sobě"_s;
}

void TestDataRelations::brokenRelations()
{
    QFETCH(QString, master);
    QFETCH(QString, masterFields);
    QFETCH(QString, detail);
    QFETCH(QString, detailFields);
    QFETCH(QString, expected);
    Report report;
    addSqlite(report, u"db"_s, m_database);
    addQuery(report, u"Zakaznici"_s, u"db"_s, u"SELECT * FROM zakaznici"_s);
    addQuery(report, u"Faktury"_s, u"db"_s, u"SELECT * FROM faktury"_s);
    addRelation(report, master, masterFields, detail, detailFields)->setSourcePosition({7, 3});
    report.setFileName(u"vazby.sestava"_s);
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY(!environment.prepare(diagnostics));
    const Diagnostic& fault = diagnostics.items().front();
    QVERIFY2(fault.message.contains(expected), qPrintable(fault.message));
    QCOMPARE(fault.line, 7);
    QCOMPARE(fault.file, u"vazby.sestava"_s);
}

void TestDataRelations::itemModelHostDataSet()
{
    People people;
    Report report;
    addItem<HostDataSet>(report.data(), u"Lide"_s);
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    // The environment takes over the source but not the model, which is passed as a plain pointer.
    // "people" is declared first and therefore outlives the environment.
    environment.registerHostDataSet(u"Lide"_s, std::make_unique<data::ItemModelDataSource>(u"Lide"_s, &people));
    environment.registerHostDataSet(u"Navic"_s, std::make_unique<data::ItemModelDataSource>(u"Navic"_s, &people));
    Diagnostics diagnostics;
    QVERIFY2(environment.prepare(diagnostics), qPrintable(diagnostics.toString()));
    data::DataSource& source = *environment.dataSet(u"Lide"_s);
    QVERIFY(source.open({}, diagnostics));
    QCOMPARE(readRows(source), (QStringList{u"Jméno=Eva|Věk=31"_s, u"Jméno=Řehoř|Věk=44"_s}));
    QVERIFY(source.first());
    // The model's own type must come through; text here would break number formatting and sums.
    QCOMPARE(source.value(1).typeId(), QMetaType::Int);
    QCOMPARE(source.rowCount(), 2);
    QVERIFY(environment.dataSet(u"Navic"_s)); // offered without a declaration
}

void TestDataRelations::lazyModelIsReadToTheEnd()
{
    {
        // The braces end the life of the connection handle, the model and the source before
        // removeDatabase() below, which requires that nothing uses the connection any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"host"_s);
        db.setDatabaseName(u":memory:"_s);
        QVERIFY(db.open());
        QSqlQueryModel model;
        model.setQuery(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
                       "SELECT i AS cislo FROM n"_s,
                       db);
        // Checks the precondition of the test. QSqlQueryModel loads SQLite results in portions
        // because the driver cannot report their size; if all 700 rows were there at once, the
        // rest would prove nothing.
        QVERIFY2(model.rowCount() < 700 && model.canFetchMore(), "the model no longer fetches lazily");
        data::ItemModelDataSource source(u"Cisla"_s, &model);
        Diagnostics diagnostics;
        QVERIFY(source.open({}, diagnostics));
        const QVariantList numbers = readColumn(source, u"cislo"_s);
        QCOMPARE(numbers.size(), 700);
        QCOMPARE(numbers.front().toInt(), 1);
        QCOMPARE(numbers.back().toInt(), 700);
        QCOMPARE(source.rowCount(), 700);
    }
    QSqlDatabase::removeDatabase(u"host"_s);

    EndlessPromise endless;
    data::ItemModelDataSource source(u"Nekonecny"_s, &endless);
    Diagnostics diagnostics;
    QVERIFY(source.open({}, diagnostics));
    // The reader has to stop when a fetch brings no new rows, whatever canFetchMore() says, and
    // still deliver the three that exist.
    QCOMPARE(readColumn(source, source.fieldNames().front()).size(), 3);
}

void TestDataRelations::userDataSetAsDetail()
{
    People people;
    // The orders of Řehoř are split by Eva's, so the result shows that matching rows are collected
    // from the whole set and keep their order.
    const std::vector<Order> orders{{u"Řehoř"_s, u"pila"_s}, {u"Eva"_s, u"kladivo"_s}, {u"Řehoř"_s, u"metr"_s}};
    Report report;
    addItem<HostDataSet>(report.data(), u"Lide"_s);
    addItem<HostDataSet>(report.data(), u"Objednavky"_s);
    addRelation(report, u"Lide"_s, u"Jméno"_s, u"Objednavky"_s, u"osoba"_s);
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    environment.registerHostDataSet(u"Lide"_s, std::make_unique<data::ItemModelDataSource>(u"Lide"_s, &people));
    environment.registerHostDataSet(u"Objednavky"_s, ordersSource(orders));
    Diagnostics diagnostics;
    QVERIFY2(environment.prepare(diagnostics), qPrintable(diagnostics.toString()));
    QVERIFY(environment.dataSet(u"Lide"_s)->open({}, diagnostics));
    QVERIFY(environment.dataSet(u"Objednavky"_s)->open({}, diagnostics));
    QCOMPARE(readColumn(*environment.dataSet(u"Objednavky"_s), u"zbozi"_s).size(), 3); // not yet restricted
    // The user functions can only walk forward from the first row; the selection by key is done by
    // the environment on top of them.
    QCOMPARE(walk(environment, u"Lide"_s, u"Jméno"_s, u"Objednavky"_s, u"zbozi"_s, diagnostics),
             (QStringList{u"Eva: kladivo"_s, u"Řehoř: pila, metr"_s}));
}

void TestDataRelations::hostDataSetFaults()
{
    Report report;
    addItem<HostDataSet>(report.data(), u"Nedodana"_s);
    // This name is defined by the template and also registered by the host below. It refers to
    // connection "db" before that is added, so the order of definitions must not matter.
    addQuery(report, u"Stejna"_s, u"db"_s, u"SELECT 1 AS jedna"_s);
    addSqlite(report, u"db"_s, m_database);
    addItem<HostDataSet>(report.data(), u"BezFunkci"_s);
    addItem<HostDataSet>(report.data(), u"Zmizely"_s);
    data::DataEnvironment environment(report, m_dir.path(), nullptr);
    auto gone = std::make_unique<QStandardItemModel>(1, 1);
    environment.registerHostDataSet(u"Zmizely"_s, std::make_unique<data::ItemModelDataSource>(u"Zmizely"_s, gone.get()));
    // The model is destroyed after registration and before opening. The source must notice this
    // and report it instead of reading through a stale pointer.
    gone.reset();
    environment.registerHostDataSet(u"BezFunkci"_s,
                                    std::make_unique<data::UserDataSource>(u"BezFunkci"_s, QStringList{u"a"_s},
                                                                           data::UserDataFunctions{}));
    environment.registerHostDataSet(u"Stejna"_s, ordersSource({}));
    Diagnostics diagnostics;
    QVERIFY(!environment.prepare(diagnostics));
    // Only the set that was not supplied and the doubled name are reported here. The vanished
    // model and the missing functions come to light when those sets are opened.
    QCOMPARE(diagnostics.items().size(), size_t(2));
    QCOMPARE(diagnostics.items()[0].object, u"Nedodana"_s);
    QVERIFY(diagnostics.items()[0].message.contains(u"má dodat program, ale nedodal ji"_s));
    // The name clash is just a warning, because the template's own definition wins and the set
    // stays usable.
    QCOMPARE(diagnostics.items()[1].severity, Severity::Warning);
    QCOMPARE(environment.dataSet(u"Stejna"_s)->fieldNames(), QStringList{}); // the template's query, not yet open
    // A failed prepare() does not block the sets that were in order; this one opens and gets its
    // field from the query.
    QVERIFY(environment.dataSet(u"Stejna"_s)->open({}, diagnostics));
    QCOMPARE(environment.dataSet(u"Stejna"_s)->fieldNames(), QStringList{u"jedna"_s});

    // Cleared so that the count and the indexes below refer only to the two failed opens.
    diagnostics.clear();
    QVERIFY(!environment.dataSet(u"Zmizely"_s)->open({}, diagnostics));
    QVERIFY(!environment.dataSet(u"BezFunkci"_s)->open({}, diagnostics));
    QCOMPARE(diagnostics.items().size(), size_t(2));
    QVERIFY(diagnostics.items()[0].message.contains(u"už neexistuje"_s));
    QVERIFY(diagnostics.items()[1].message.contains(u"nedodal funkce"_s));
    // After the failed open the source must answer that it has no rows and not call a function
    // that was never supplied.
    QVERIFY(!environment.dataSet(u"BezFunkci"_s)->first());
}

QTEST_GUILESS_MAIN(TestDataRelations)
#include "tst_data_relations.moc"
