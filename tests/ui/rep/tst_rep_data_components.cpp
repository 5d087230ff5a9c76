// The data components: data sets a program offers to templates by name, and
// the permission for templates to connect to databases of their own.
#include "page/page_dump.h"
#include "rep/rep_data_components.h"
#include "rep/rep_report.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace sestava;
using namespace sestava::rep;

namespace {

// A template printing "řádek" for each row of the data set `dataSet` (offered
// by the program), with its fields jmeno and mesto when it has them.
QByteArray hostDataTemplate(const QString& dataSet, bool withFields)
{
    // Without fields the template names only the data set, so it can also be used with sets that
    // have no jmeno or mesto.
    const QString fields = withFields ? uR"(
      <text name="Jmeno" left="20" width="80" height="6"><content>[%1.jmeno]</content></text>
      <text name="Mesto" left="100" width="80" height="6"><content>[%1.mesto]</content></text>)"_s.arg(dataSet)
                                      : QString();
    // The XML declaration must be the very first characters, so the text starts right after the
    // bracket. The two-argument arg() fills %1 and %2 in one pass and does not search the inserted
    // text for further markers.
    return uR"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="Data programu">
  <data>
    <hostData name="%1"/>
  </data>
  <page name="Strana">
    <band name="Titul" type="ReportTitle" height="10">
      <text name="Nadpis" width="190" height="8"><content>Data programu</content></text>
    </band>
    <band name="Radek" type="MasterData" height="6" dataSet="%1">
      <text name="Znacka" width="20" height="6"><content>řádek</content></text>%2
    </band>
  </page>
</sestava>
)"_s.arg(dataSet, fields)
        .toUtf8();
}

// A template with a connection of its own to `database` (line 4 of the file).
QByteArray connectingTemplate(const QString& database)
{
    return uR"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="Vlastní připojení">
  <data>
    <connection name="Db" database="%1"/>
    <query name="Lide" connection="Db"><sql>SELECT jmeno, mesto FROM lide ORDER BY id</sql></query>
  </data>
  <page name="Strana">
    <band name="Radek" type="MasterData" height="6" dataSet="Lide">
      <text name="Jmeno" width="80" height="6"><content>[Lide.jmeno]</content></text>
    </band>
  </page>
</sestava>
)"_s.arg(database.toHtmlEscaped())
        .toUtf8();
}

// Two people in two columns. The header labels are the field names by which the template addresses
// the columns.
QStandardItemModel* peopleModel(QObject* parent)
{
    auto* model = new QStandardItemModel(0, 2, parent);
    model->setHorizontalHeaderLabels({u"jmeno"_s, u"mesto"_s});
    for (const auto& [name, town] : {std::pair{u"Řehoř Šťastný"_s, u"Čáslav"_s}, {u"Žofie Nová"_s, u"Ústí nad Labem"_s}})
        model->appendRow({new QStandardItem(name), new QStandardItem(town)});
    return model;
}

// A temporary folder for one test, deleted with all its files when the object goes out of scope.
struct Folder {
    QString write(const QString& name, const QByteArray& contents) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // Helpers that return a value cannot use QVERIFY, so a failed or short write ends the
        // program.
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // A SQLite file with `rows` people in table lide.
    QString database(int rows) const
    {
        const QString path = dir.filePath(u"lide.sqlite"_s);
        {
            // The handle and the query live in this inner block, because Qt wants no user of a
            // connection left when it is removed by name below.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"tst_rep_data"_s);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.exec(u"CREATE TABLE lide (id INTEGER PRIMARY KEY, jmeno TEXT, mesto TEXT)"_s);
            // One transaction around all inserts; otherwise SQLite would commit every row
            // separately, which is slow for 700 rows.
            db.transaction();
            q.prepare(u"INSERT INTO lide (jmeno, mesto) VALUES (?, ?)"_s);
            for (int i = 1; i <= rows; ++i) {
                // The number in the name lets a test tell which rows were printed, for example the
                // first and the last.
                q.addBindValue(u"Člověk %1"_s.arg(i));
                q.addBindValue(u"Plzeň"_s);
                q.exec();
            }
            db.commit();
        }
        QSqlDatabase::removeDatabase(u"tst_rep_data"_s);
        return path;
    }
    QTemporaryDir dir;
};

// Loads and prepares `file` without a window; the dump of what was prepared.
QString prepare(TrepReport& report, const QString& file)
{
    report.setSilent(true);
    // A load can return true and still have left errors, so both are checked. The returned text
    // then turns up in the message of the caller's failed check.
    if (!report.LoadFromFile(file) || report.loadDiagnostics().hasErrors())
        return u"load failed: "_s + report.loadDiagnostics().toString();
    // The result is not used here; callers look at the report's fill diagnostics and at the dump.
    report.PrepareReport(true);
    return report.preparedReport() ? page::dumpPreparedReport(*report.preparedReport()) : QString();
}

} // namespace

class TestRepDataComponents : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void hostDataSets_data();
    void hostDataSets();
    void queryModelIsReadWhole_data();
    void queryModelIsReadWhole();
    void currencyRounding_data();
    void currencyRounding();
    void connectionsNeedSqlComponents();
};

void TestRepDataComponents::initTestCase()
{
    // Moves Qt's standard locations to separate test folders, so the user's own files are neither
    // read nor changed.
    QStandardPaths::setTestModeEnabled(true);
}

void TestRepDataComponents::hostDataSets_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("binding"); // model, none, destroyed
    QTest::addColumn<QStringList>("printed");

    // Two texts for each row, in quotes as the dump writes them, so that only whole texts match.
    const QStringList rows{u"\"Řehoř Šťastný\""_s, u"\"Čáslav\""_s, u"\"Žofie Nová\""_s, u"\"Ústí nad Labem\""_s};
    QTest::newRow("repDBDataset1 s modelem") << u"repDBDataset1"_s << u"model"_s << rows;
    QTest::newRow("repDBDataset1 bez modelu") << u"repDBDataset1"_s << u"none"_s << QStringList{};
    QTest::newRow("repDBDataset1, model zrušen") << u"repDBDataset1"_s << u"destroyed"_s << QStringList{};
    QTest::newRow("repUserDataSet1") << u"repUserDataSet1"_s << u"none"_s << QStringList{};
}

void TestRepDataComponents::hostDataSets()
{
    QFETCH(QString, component);
    QFETCH(QString, binding);
    QFETCH(QStringList, printed);
    Folder folder;
    // Both components exist in each case; the template picks one by name, and no name is set here.
    TrepUserDataSet userDataSet(nullptr);
    TrepDBDataset dbDataset(nullptr);
    auto* model = peopleModel(this);
    if (binding != u"none"_s)
        dbDataset.setModel(model);
    // The model goes away while still bound; the data set must then behave as if it had no rows.
    if (binding == u"destroyed"_s)
        delete model;

    TrepReport report(nullptr);
    // An empty expectation also leaves the fields out of the template, so only the row marker
    // would print.
    const QString dump = prepare(report, folder.write(u"data.sestava"_s, hostDataTemplate(component, !printed.isEmpty())));

    // A data set without a model, or whose model is gone, is not an error: the title still prints
    // and the band has no rows.
    QVERIFY2(!report.fillDiagnostics().hasErrors(), qPrintable(report.fillDiagnostics().toString()));
    QVERIFY2(dump.contains(u"\"Data programu\""_s), qPrintable(dump));
    for (const QString& text : printed)
        QVERIFY2(dump.contains(text), qPrintable(text + u" chybí v\n"_s + dump));
    // Four texts make two rows and so two markers; an empty list makes none.
    QCOMPARE(dump.count(u"text Znacka"_s), printed.size() / 2); // one row per name and town
    // If a check above leaves the test early, the model is freed by its parent, the test object.
    if (binding == u"model"_s)
        delete model;
}

void TestRepDataComponents::queryModelIsReadWhole_data()
{
    QTest::addColumn<bool>("closeDataSource");
    QTest::newRow("model zůstane otevřený") << false;
    QTest::newRow("CloseDataSource ukončí dotaz") << true;
}

void TestRepDataComponents::queryModelIsReadWhole()
{
    QFETCH(bool, closeDataSource);
    Folder folder;
    // The SQLite driver reports no row count, so the model fetches in batches on request. Row 700
    // is printed only if the data set keeps fetching to the end.
    const QString database = folder.database(700); // more than a query model fetches at once
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"tst_rep_data_model"_s);
    db.setDatabaseName(database);
    QVERIFY(db.open());
    {
        // The model and the data set must be gone before the connection is closed and removed
        // below, hence the block.
        QSqlQueryModel model;
        model.setQuery(u"SELECT jmeno, mesto FROM lide ORDER BY id"_s, db);
        TrepDBDataset dbDataset(nullptr);
        dbDataset.CloseDataSource = closeDataSource;
        dbDataset.setModel(&model);

        TrepReport report(nullptr);
        const QString dump = prepare(report, folder.write(u"data.sestava"_s, hostDataTemplate(u"repDBDataset1"_s, true)));

        QVERIFY2(!report.fillDiagnostics().hasErrors(), qPrintable(report.fillDiagnostics().toString()));
        QVERIFY(dump.contains(u"\"Člověk 1\""_s));
        QVERIFY(dump.contains(u"\"Člověk 700\""_s));
        // With CloseDataSource the model has to be empty after the report is prepared; without it
        // the rows must still be there.
        QCOMPARE(model.rowCount() == 0, closeDataSource);
    }
    db.close();
    // Drops the last handle to the connection, which removeDatabase needs to find unused.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"tst_rep_data_model"_s);
}

void TestRepDataComponents::currencyRounding_data()
{
    QTest::addColumn<bool>("bcdToCurrency");
    QTest::addColumn<QString>("expected");
    // 1234.56789 shown with six decimals gets a trailing zero. Rounded to four places first it is
    // 1234.5679, so the same format shows two zeros.
    QTest::newRow("čísla, jak je model dává") << false << u"\"1234,567890\""_s;
    QTest::newRow("BCDToCurrency: na čtyři desetinná místa") << true << u"\"1234,567900\""_s;
}

void TestRepDataComponents::currencyRounding()
{
    QFETCH(bool, bcdToCurrency);
    QFETCH(QString, expected);
    Folder folder;
    QStandardItemModel model(0, 1);
    model.setHorizontalHeaderLabels({u"castka"_s});
    auto* item = new QStandardItem;
    // Stored as a number, not as text, so that rounding and the number format have something to
    // work on.
    item->setData(1234.56789, Qt::DisplayRole);
    model.appendRow(item);
    TrepDBDataset dbDataset(nullptr);
    dbDataset.BCDToCurrency = bcdToCurrency;
    dbDataset.setModel(&model);

    // Six decimals in the format, more than the four kept by rounding, so that the difference is
    // visible in the output.
    const QByteArray xml = uR"(<?xml version="1.0" encoding="UTF-8"?>
<sestava version="1" name="Částky">
  <data><hostData name="repDBDataset1"/></data>
  <page name="Strana">
    <band name="Radek" type="MasterData" height="6" dataSet="repDBDataset1">
      <text name="Castka" width="80" height="6" format="Number" formatString="0.000000"><content>[repDBDataset1.castka]</content></text>
    </band>
  </page>
</sestava>
)"_s.toUtf8();
    TrepReport report(nullptr);
    // The fill takes the value through the bound model, so the flag has to be set before this
    // call.
    const QString dump = prepare(report, folder.write(u"castky.sestava"_s, xml));
    QVERIFY2(dump.contains(expected), qPrintable(dump));
}

void TestRepDataComponents::connectionsNeedSqlComponents()
{
    Folder folder;
    // The same template file is prepared twice; only the presence of TrepSQLComponents differs.
    const QString file = folder.write(u"pripojeni.sestava"_s, connectingTemplate(folder.database(2)));
    TrepReport report(nullptr);

    QString dump;
    {
        // Permission lasts as long as this object, so the closing brace withdraws it.
        const TrepSQLComponents sqlComponents(nullptr);
        dump = prepare(report, file);
        QVERIFY2(!report.fillDiagnostics().hasErrors(), qPrintable(report.fillDiagnostics().toString()));
        QVERIFY2(dump.contains(u"\"Člověk 2\""_s), qPrintable(dump));
    }

    // Without the component, in the same process, the template's own connection is refused.
    dump = prepare(report, file);
    // The report object is used again, so this also shows that no rows from the first preparation
    // are left in it.
    QVERIFY(!dump.contains(u"Člověk"_s));
    QVERIFY(report.fillDiagnostics().hasErrors(FaultKind::Data));
    const QString text = report.fillDiagnostics().toString();
    QVERIFY2(text.contains(file + u":4:"_s), qPrintable(text));
    QVERIFY2(text.contains(u"Připojení k databázi „Db“ nelze otevřít"_s), qPrintable(text));
}

QTEST_MAIN(TestRepDataComponents)
#include "tst_rep_data_components.moc"
