// CSV and JSON data sets read from real files: quoting, headers,
// separators, encodings, nested paths, and broken input pointing at the place.

#include "data_test_support.h"

#include "bounded_memory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace sestava;
using namespace sestava::test;
using namespace Qt::StringLiterals;

// Writes small CSV and JSON inputs to a real temporary file and checks either the rows read back
// or the diagnostic that points at the fault. A case calls newReport(), adds one data set named
// "Data" to that report, sets its options and then calls openFile(), which writes the bytes,
// builds the environment, prepares it and opens the set. The folder, report and environment are
// members, so the source stays usable after openFile() returns. Definition faults and file name
// inserts use a local environment instead, because there prepare() and open() must be checked
// apart.
class TestDataFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void csv_data();
    void csv();
    void brokenCsv_data();
    void brokenCsv();
    void csvDefinitionFaults_data();
    void csvDefinitionFaults();
    void json_data();
    void json();
    void sparseJsonRows();
    void sparseJsonCostsItsData();
    void brokenJson_data();
    void brokenJson();
    void fileNameFromInsertsAndMissingFile();

private:
    // A fresh template for the next case (the environment of the last one goes first).
    Report& newReport();
    // Writes `bytes` to a file of the temporary folder and opens it as the data set "Data".
    bool openFile(const QByteArray& bytes, Diagnostics& diagnostics);

    // Shared by all cases: openFile() writes the same data.txt again each time, and relative file
    // names of the data sets resolve against this folder.
    QTemporaryDir m_dir;
    std::unique_ptr<Report> m_report;
    // Declared after m_report so that the implicit destructor destroys it first, in the order
    // newReport() keeps by hand: it is built from *m_report.
    std::unique_ptr<data::DataEnvironment> m_environment;
};

void TestDataFiles::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the remaining test functions, so none of them
    // runs without a folder to write to.
    QVERIFY(m_dir.isValid());
}

Report& TestDataFiles::newReport()
{
    // Must come before the assignment below, which destroys the old report while the old
    // environment was built from it.
    m_environment.reset();
    m_report = std::make_unique<Report>();
    return *m_report;
}

// The result is false both when the file cannot be written and when the data set refuses it. Only
// the second adds a diagnostic, so tests of broken input also look at the message instead of
// trusting the return value alone.
bool TestDataFiles::openFile(const QByteArray& bytes, Diagnostics& diagnostics)
{
    // WriteOnly truncates an existing file, so a short case cannot pick up trailing bytes of a
    // longer one before it.
    QFile file(m_dir.filePath(u"data.txt"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // QFile buffers writes; closing flushes them before the data source opens the same path.
    file.close();
    m_environment = std::make_unique<data::DataEnvironment>(*m_report, m_dir.path(), nullptr);
    // The order matters: a set whose definition prepare() refuses is not there afterwards, and
    // dataSet() then returns null, as csvDefinitionFaults() checks. The short circuit keeps that
    // null from being dereferenced.
    return m_environment->prepare(diagnostics) && m_environment->dataSet(u"Data"_s)->open({}, diagnostics);
}

// Expected rows are written the way readRows() renders them: name=value pairs joined by "|", one
// string for each row.
void TestDataFiles::csv_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("header and rows") << "jmeno;mesto\nEva;Brno\nJan;Praha\n"_ba << u";"_s << u"UTF-8"_s << true
                                     << QStringList{u"jmeno=Eva|mesto=Brno"_s, u"jmeno=Jan|mesto=Praha"_s};
    // Inside quotes the separator and the line break are data, and a doubled quote stands for one.
    // So "say ""hi""" reads as say "hi", and the second record spans two physical lines yet is a
    // single row.
    QTest::newRow("quoted separator, quote and line break")
        << "a,b\n\"x, y\",\"say \"\"hi\"\"\"\n\"two\nlines\",z\n"_ba << u","_s << u"UTF-8"_s << true
        << QStringList{u"a=x, y|b=say \"hi\""_s, u"a=two\nlines|b=z"_s};
    // The line ";;" is a row of three empty fields, while the wholly blank line after it gives no
    // row. The last record counts although no line break ends it, which makes three rows.
    QTest::newRow("CRLF, no final line break, empty fields")
        << "a;b;c\r\n1;;3\r\n;;\r\n\r\n4;5;6"_ba << u";"_s << u"UTF-8"_s << true
        << QStringList{u"a=1|b=|c=3"_s, u"a=|b=|c="_s, u"a=4|b=5|c=6"_s};
    // The separator is given as two characters, a backslash and a t, which the data set takes as a
    // tab. Without a header the names come from the position, counted from 1: Pole1, Pole2.
    QTest::newRow("no header row") << "Eva\t30\nJan\t41\n"_ba << u"\\t"_s << u"UTF-8"_s << false
                                   << QStringList{u"Pole1=Eva|Pole2=30"_s, u"Pole1=Jan|Pole2=41"_s};
    // The header "id," has two cells. The blank second one gets the same positional name as in a
    // file without a header.
    QTest::newRow("blank header cell") << "id,\n1,x\n"_ba << u","_s << u"UTF-8"_s << true
                                       << QStringList{u"id=1|Pole2=x"_s};
    // The three bytes of the mark must not end up in the first field name, or a lookup of "město"
    // would miss it.
    QTest::newRow("UTF-8 with byte order mark") << "\xEF\xBB\xBFm\xC4\x9B" "sto\n\xC3\x9Ast\xC3\xAD\n"_ba << u";"_s
                                                << u"UTF-8"_s << true << QStringList{u"město=Ústí"_s};
    // Each accented letter is a single byte here. Read as UTF-8 the same bytes are invalid, which
    // is what the "not UTF-8" case of brokenCsv_data() relies on.
    QTest::newRow("windows-1250") << "jm\xE9no\n\x9Elu\x9Dou\xE8k\xFD k\xF9\xF2\n"_ba << u";"_s << u"windows-1250"_s
                                  << true << QStringList{u"jméno=žluťoučký kůň"_s};
    // The length of 10 is explicit because the text holds zero bytes, and the literal is split so
    // that "a" is not read as part of the hex escape. The letter č is stored as 0D 01: its low
    // byte equals a carriage return, so lines may be split only after decoding.
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE" "a\0\n\0\x0D\x01\n\0", 10) << u";"_s << u"UTF-16LE"_s << true
                              << QStringList{u"a=č"_s};
    // A file without data rows is valid: it opens without a fault and has a row count of 0.
    QTest::newRow("header only") << "a;b\n"_ba << u";"_s << u"UTF-8"_s << true << QStringList{};
}

void TestDataFiles::csv()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, separator);
    QFETCH(QString, encoding);
    QFETCH(bool, header);
    QFETCH(QStringList, rows);
    auto* item = addItem<CsvDataSet>(newReport().data(), u"Data"_s);
    item->file = u"data.txt"_s;
    item->separator = separator;
    item->encoding = encoding;
    item->header = header;
    Diagnostics diagnostics;
    QVERIFY2(openFile(bytes, diagnostics), qPrintable(diagnostics.toString()));
    data::DataSource& source = *m_environment->dataSet(u"Data"_s);
    QCOMPARE(readRows(source), rows);
    // Asked after a complete read, so the count must be the total and must not depend on the
    // current position.
    QCOMPARE(source.rowCount(), rows.size());
    QCOMPARE(readRows(source), rows); // read again from the start
}

void TestDataFiles::brokenCsv_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unclosed quote") << "a;b\n1;2\n3;\"open\n4;5\n"_ba << u"UTF-8"_s
                                    << u"řádek 3, znak 3: uvozovky otevřené zde se do konce souboru neuzavřely"_s;
    // In "x"y the stray y is the fourth character; after a closing quote only a separator or the
    // end of the record may follow.
    QTest::newRow("text after a closing quote") << "a;b\n\"x\"y;2\n"_ba << u"UTF-8"_s
                                                << u"řádek 2, znak 4: za uzavírací uvozovkou"_s;
    QTest::newRow("too many fields") << "a;b\n1;2\n1;2;3\n"_ba << u"UTF-8"_s
                                     << u"řádek 3: počet polí (3) se liší od prvního řádku (2)"_s;
    QTest::newRow("too few fields") << "a;b\n1\n"_ba << u"UTF-8"_s << u"řádek 2: počet polí (1)"_s;
    QTest::newRow("not UTF-8") << "a\nok\n\xE9patn\xE9\n"_ba << u"UTF-8"_s << u"řádek 3: text není v kódování UTF-8"_s;
}

void TestDataFiles::brokenCsv()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, expected);
    auto* item = addItem<CsvDataSet>(newReport().data(), u"Data"_s);
    item->file = u"data.txt"_s;
    item->encoding = encoding;
    Diagnostics diagnostics;
    // The fault must surface while opening, even when it sits in the last lines, so a report never
    // starts on a file that breaks halfway.
    QVERIFY(!openFile(bytes, diagnostics));
    // One broken file gives exactly one diagnostic; the parser must not go on and report follow-up
    // faults.
    QCOMPARE(diagnostics.items().size(), size_t(1));
    const Diagnostic& fault = diagnostics.items().front();
    QCOMPARE(fault.kind, FaultKind::Data);
    QCOMPARE(fault.object, u"Data"_s);
    QVERIFY2(fault.message.contains(expected), qPrintable(fault.message));
    QVERIFY2(fault.message.contains(u"data.txt"_s), qPrintable(fault.message));
    // The set still exists after the failed open but offers no rows, not even the good ones before
    // the fault, such as "1;2" in the unclosed quote case.
    QCOMPARE(m_environment->dataSet(u"Data"_s)->first(), false);
}

void TestDataFiles::csvDefinitionFaults_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two-character separator") << u";;"_s << u"UTF-8"_s << u"Oddělovač „;;“ souboru CSV není platný"_s;
    // The quote character already marks quoted fields, so it cannot also separate them.
    QTest::newRow("quote as separator") << u"\""_s << u"UTF-8"_s << u"není platný"_s;
    QTest::newRow("unknown encoding") << u";"_s << u"klingon-7"_s << u"Kódování „klingon-7“ souboru CSV není známé"_s;
}

void TestDataFiles::csvDefinitionFaults()
{
    QFETCH(QString, separator);
    QFETCH(QString, encoding);
    QFETCH(QString, expected);
    auto* item = addItem<CsvDataSet>(newReport().data(), u"Data"_s);
    item->file = u"data.txt"_s;
    item->separator = separator;
    item->encoding = encoding;
    // A local environment keeps prepare() apart from open(): wrong options must be found from the
    // definition alone. This test writes no data file.
    data::DataEnvironment environment(*m_report, m_dir.path(), nullptr);
    Diagnostics diagnostics;
    QVERIFY(!environment.prepare(diagnostics));
    // A refused definition leaves no source at all, so callers must check dataSet() for null after
    // a failed prepare().
    QVERIFY(!environment.dataSet(u"Data"_s));
    QVERIFY2(diagnostics.items().front().message.contains(expected), qPrintable(diagnostics.toString()));
}

// "fields" is the expected list of names in order, "firstRow" the values of the first row in that
// order, and "rows" the total count.
void TestDataFiles::json_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QVariantList>("firstRow");
    QTest::addColumn<int>("rows");

    // Whole numbers are expected as qlonglong, hence 1LL, and null as an invalid QVariant. The
    // second object has only an id, yet it counts as a row.
    QTest::newRow("top-level array, typed values")
        << R"([{"id": 1, "castka": 12.5, "plati": true, "pozn": null, "jmeno": "Žluťoučký"}, {"id": 2}])"_ba << u""_s
        << QStringList{u"id"_s, u"castka"_s, u"plati"_s, u"pozn"_s, u"jmeno"_s}
        << QVariantList{1LL, 12.5, true, QVariant(), u"Žluťoučký"_s} << 2;
    // Fields are the union of the keys of all objects: b and a from the first, c added by the
    // second. The first row therefore reads NULL for c.
    QTest::newRow("keys in first-seen order, missing ones NULL")
        << R"([{"b": 1, "a": 2}, {"c": 3, "a": 4}])"_ba << u""_s << QStringList{u"b"_s, u"a"_s, u"c"_s}
        << QVariantList{1LL, 2LL, QVariant()} << 2;
    QTest::newRow("nested path") << R"({"meta": {"n": 1}, "data": {"radky": [{"x": "a"}]}})"_ba << u"data.radky"_s
                                 << QStringList{u"x"_s} << QVariantList{u"a"_s} << 1;
    // Objects and arrays inside a row become compact JSON text. The member order of the file is
    // kept: "ulice" stays before "mesto", which a QJsonObject would have sorted the other way
    // round.
    QTest::newRow("nested values as JSON text")
        << R"([{"adresa": {"ulice": "Dlouhá 5", "mesto": "Brno"}, "tagy": [1, "b", [], {}]}])"_ba << u""_s
        << QStringList{u"adresa"_s, u"tagy"_s}
        << QVariantList{uR"({"ulice":"Dlouhá 5","mesto":"Brno"})"_s, uR"([1,"b",[],{}])"_s} << 1;
    // The raw literal leaves the escapes to the JSON parser. The last two form a surrogate pair
    // that must be joined into one character.
    QTest::newRow("escapes") << R"([{"t": "\u010de\u0161tina \"q\" \\ \n \ud83d\ude00"}])"_ba << u""_s
                             << QStringList{u"t"_s} << QVariantList{u"čeština \"q\" \\ \n 😀"_s} << 1;
    // The first number does not fit in 32 bits and must stay exact. An exponent makes a double
    // even of a whole value like -1500, and 1e400, beyond the range of a double, becomes infinity
    // instead of a fault.
    QTest::newRow("large and exponent numbers") << R"([{"a": 12345678901234, "b": -1.5e3, "c": 1e400}])"_ba
                                                << u""_s << QStringList{u"a"_s, u"b"_s, u"c"_s}
                                                << QVariantList{12345678901234LL, -1500.0, qInf()} << 1;
    QTest::newRow("empty array") << "[]"_ba << u""_s << QStringList{} << QVariantList{} << 0;
    // The first "data" is an empty array, so no rows are expected. Taking the last member would
    // give one. Inside a row the rule is the opposite, as sparseJsonRows() shows.
    QTest::newRow("the first member of the path's name counts")
        << R"({"data": [], "data": [{"x": 1}]})"_ba << u"data"_s << QStringList{} << QVariantList{} << 0;
    // The path is matched from the top level down. The "data" inside "meta" comes first in the
    // file, but its field y must not appear.
    QTest::newRow("the same name deeper is another array")
        << R"({"meta": {"data": [{"y": 2}]}, "data": [{"x": 1}, {"x": 2}]})"_ba << u"data"_s << QStringList{u"x"_s}
        << QVariantList{1LL} << 2;
}

void TestDataFiles::json()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, path);
    QFETCH(QStringList, fields);
    QFETCH(QVariantList, firstRow);
    QFETCH(int, rows);
    auto* item = addItem<JsonDataSet>(newReport().data(), u"Data"_s);
    item->file = u"data.txt"_s;
    item->path = path;
    Diagnostics diagnostics;
    QVERIFY2(openFile(bytes, diagnostics), qPrintable(diagnostics.toString()));
    data::DataSource& source = *m_environment->dataSet(u"Data"_s);
    QCOMPARE(source.fieldNames(), fields);
    QCOMPARE(source.rowCount(), rows);
    if (rows == 0) {
        QVERIFY(!source.first());
        return;
    }
    QVERIFY(source.first());
    for (int f = 0; f < fields.size(); ++f) {
        const QVariant value = source.value(f);
        // Nullness is compared first, and type and value only for real values. The type check is
        // separate because QVariant compares numbers across types, so 1LL and 1.0 would count as
        // equal.
        QCOMPARE(value.isNull(), firstRow.at(f).isNull());
        if (!value.isNull()) {
            QCOMPARE(value.typeId(), firstRow.at(f).typeId());
            QCOMPARE(value, firstRow.at(f));
        }
    }
}

namespace {

// `objects` objects, each with "id" and a key of its own ("k<i>").
QByteArray sparseJson(int objects)
{
    // For two objects the result is [{"id":0,"k0":0},{"id":1,"k1":1}].
    QByteArray json = "[";
    for (int i = 0; i < objects; ++i)
        json += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"k)" + QByteArray::number(i)
                + R"(":)" + QByteArray::number(i) + "}";
    return json + "]";
}

} // namespace

// Every row keeps what its own object has, and of a key given twice the
// last value.
void TestDataFiles::sparseJsonRows()
{
    auto* item = addItem<JsonDataSet>(newReport().data(), u"Data"_s);
    item->file = u"data.txt"_s;
    QByteArray json = sparseJson(300);
    // Drops the closing bracket so that one more object can be appended; the next line closes the
    // array again.
    json.chop(1);
    json += R"(,{"id": 300, "k0": "prvni", "k0": "posledni", "x": null}])";
    Diagnostics diagnostics;
    QVERIFY2(openFile(json, diagnostics), qPrintable(diagnostics.toString()));
    data::DataSource& source = *m_environment->dataSet(u"Data"_s);
    // Column 0 is id, columns 1 to 300 are k0 to k299, and column 301 is x, seen first in the last
    // object.
    QCOMPARE(source.fieldNames().size(), 1 + 300 + 1);
    QCOMPARE(source.rowCount(), 301);
    int row = 0;
    for (bool more = source.first(); more; more = source.next(), ++row) {
        QCOMPARE(source.value(0), QVariant(qlonglong(row)));
        for (int k = 0; k < 300; ++k) {
            // Key k sits in column 1 + k. Row 5, for example, has a value only at k = 5, and the
            // added row 300 only at k = 0, where the second of its two values wins.
            const QVariant value = source.value(1 + k);
            if (row < 300 && k == row)
                QCOMPARE(value, QVariant(qlonglong(row)));
            else if (row == 300 && k == 0)
                QCOMPARE(value, QVariant(u"posledni"_s));
            else
                QVERIFY2(value.isNull(), qPrintable(u"řádek %1, k%2"_s.arg(row).arg(k)));
        }
        // x is missing from the first 300 rows and an explicit null in the last; both read as
        // NULL.
        QVERIFY(source.value(301).isNull());
    }
    QCOMPARE(row, 301);
}

// 12 000 objects with a key each: rows × keys would take gigabytes.
void TestDataFiles::sparseJsonCostsItsData()
{
    if (!boundedMemoryAvailable())
        QSKIP("the sanitizer reserves address space of its own");
    auto* item = addItem<JsonDataSet>(newReport().data(), u"Data"_s);
    item->file = u"data.txt"_s;
    // 12 000 rows by 12 001 fields are about 144 million cells. The limit of 256 MiB leaves less
    // than two bytes for each, so storage must grow with the values present and not with the full
    // grid.
    const QByteArray json = sparseJson(12000);
    QVERIFY(succeedsWithinMemory(256u * 1024 * 1024, [&] {
        Diagnostics diagnostics;
        return openFile(json, diagnostics) && m_environment->dataSet(u"Data"_s)->rowCount() == 12000;
    }));
}

void TestDataFiles::brokenJson_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing comma") << "[\n  {\"a\": 1},\n  {\"a\": 2}\n  {\"a\": 3}\n]"_ba << u""_s
                                   << u"řádek 4, znak 3: očekávána čárka nebo „]“"_s;
    QTest::newRow("trailing comma") << "[{\"a\": 1,}]"_ba << u""_s << u"řádek 1, znak 10: očekáván název členu"_s;
    // As with CSV quotes, the start of the string is reported, because the end of the input says
    // nothing about the cause.
    QTest::newRow("unclosed string") << "[{\"a\": \"abc}]"_ba << u""_s << u"řádek 1, znak 8: řetězec začínající zde"_s;
    QTest::newRow("text after the data") << "[] []"_ba << u""_s << u"řádek 1, znak 4: za koncem dat"_s;
    QTest::newRow("bad number") << "[{\"a\": 01}]"_ba << u""_s << u"řádek 1, znak 8: neplatné číslo"_s;
    QTest::newRow("empty file") << ""_ba << u""_s << u"řádek 1, znak 1: očekávána hodnota"_s;
    // A hundred thousand open brackets must end in a diagnostic; a parser recursing without a
    // limit would overflow the stack.
    QTest::newRow("deep nesting") << QByteArray(100000, '[') << u""_s << u"příliš hluboké vnoření"_s;
    QTest::newRow("not UTF-8") << "[{\"a\": \"\xE9\"}]"_ba << u""_s << u"UTF-8"_s;
    QTest::newRow("path not found") << R"({"data": {"x": []}})"_ba << u"data.radky"_s
                                    << u"cesta „data.radky“: člen „data.radky“ v souboru není"_s;
    // The member "data" exists but is a number, so the message names the step that cannot be
    // entered instead of a missing member.
    QTest::newRow("path through a scalar") << R"({"data": 5})"_ba << u"data.radky"_s
                                           << u"cesta „data.radky“: „data“ není objekt"_s;
    QTest::newRow("not an array") << R"({"a": 1})"_ba << u""_s << u"data souboru nejsou pole objektů"_s;
    // Items are counted from 1 in the message, so the bare number after the first object is item
    // 2. A good first item does not save the file.
    QTest::newRow("item not an object") << R"([{"a": 1}, 2])"_ba << u""_s << u"prvek 2 pole není objekt"_s;
}

void TestDataFiles::brokenJson()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    auto* item = addItem<JsonDataSet>(newReport().data(), u"Data"_s);
    item->file = u"data.txt"_s;
    item->path = path;
    Diagnostics diagnostics;
    QVERIFY(!openFile(bytes, diagnostics));
    const Diagnostic& fault = diagnostics.items().front();
    QCOMPARE(fault.object, u"Data"_s);
    QVERIFY2(fault.message.contains(expected), qPrintable(fault.message));
}

void TestDataFiles::fileNameFromInsertsAndMissingFile()
{
    QFile file(m_dir.filePath(u"leden.csv"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a\n1\n");
    file.close();
    Report report;
    auto* present = addItem<CsvDataSet>(report.data(), u"Mesic"_s);
    present->file = u"[mesic].csv"_s;
    auto* missing = addItem<JsonDataSet>(report.data(), u"Chybi"_s);
    missing->file = u"podslozka/chybi.json"_s;
    // The fourth argument turns inserts into text. Here "[mesic].csv" becomes "leden.csv", which
    // is then looked up in the folder given as second argument.
    data::DataEnvironment environment(report, m_dir.path(), nullptr, [](const QString& text) {
        return QString(text).replace(u"[mesic]"_s, u"leden"_s);
    });
    Diagnostics diagnostics;
    // A missing file is no fault yet: prepare() succeeds, and only opening the set reports it.
    QVERIFY(environment.prepare(diagnostics));
    QVERIFY2(environment.dataSet(u"Mesic"_s)->open({}, diagnostics), qPrintable(diagnostics.toString()));
    QCOMPARE(readRows(*environment.dataSet(u"Mesic"_s)), QStringList{u"a=1"_s});
    QVERIFY(!environment.dataSet(u"Chybi"_s)->open({}, diagnostics));
    // The diagnostics list is shared by the calls above, so the newest entry is at the back.
    QCOMPARE(diagnostics.items().back().object, u"Chybi"_s);
    QCOMPARE(diagnostics.items().back().message,
             u"Soubor s daty „%1“ neexistuje. Zkontrolujte cestu; relativní cesta se počítá od složky šablony."_s.arg(
                 QDir::toNativeSeparators(m_dir.filePath(u"podslozka/chybi.json"_s))));
}

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_data_files.moc"
