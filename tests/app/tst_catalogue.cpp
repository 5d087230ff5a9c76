// The report catalogue file (encodings, line ends) and the line splitter.
#include "app/catalogue_reader.h"
#include "app/fce_import_so.h"

#include "test_folders.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;
using stitkar2::CatalogueReadError;
using stitkar2::readCatalogue;

namespace {

const QString czechText = u"&Zákazníci podle měst;zakaznici.sestava\r\n&Účty;účty.sestava\r\n"_s;
const QStringList czechLines{u"&Zákazníci podle měst;zakaznici.sestava"_s, u"&Účty;účty.sestava"_s};

// The encoder writes no byte order mark by default, so the rows that want one put it in front
// themselves.
QByteArray encoded(QStringConverter::Encoding encoding, const QString &text)
{
    QStringEncoder encoder(encoding);
    return encoder(text);
}

} // namespace

// Checks readCatalogue through files on disk and the splitter directly on strings. A slot ending
// in _data fills the table for the slot of the same name, which Qt Test then runs once per row.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void readsLines_data();
    void readsLines();
    void reportsUnreadableFile_data();
    void reportsUnreadableFile();
    void parsestring_data();
    void parsestring();
};

void TestCatalogue::readsLines_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("UTF-8 s BOM") << "\xEF\xBB\xBF" + czechText.toUtf8() << czechLines;
    QTest::newRow("UTF-8 bez BOM") << czechText.toUtf8() << czechLines;
    QTest::newRow("UTF-16 LE s BOM") << "\xFF\xFE" + encoded(QStringConverter::Utf16LE, czechText) << czechLines;
    QTest::newRow("UTF-16 BE s BOM") << "\xFE\xFF" + encoded(QStringConverter::Utf16BE, czechText) << czechLines;
    // Without a mark UTF-16 is not recognised: its bytes are read in the legacy code page.
    QTest::newRow("UTF-16 LE bez BOM") << QByteArray("\xC1\x00;\x00", 4)
                                       << QStringList{QString::fromUtf16(u"Á\0;\0", 4)};
    // The length 4 is given because the literal contains zero bytes, at which a terminator-based
    // length would stop. In windows-1250 the byte C1 is Á, so four bytes become four characters,
    // two of them NUL.
    QTest::newRow("UTF-16 BE bez BOM") << QByteArray("\x00\xC1\x00;", 4)
                                       << QStringList{QString::fromUtf16(u"\0Á\0;", 4)};
    // The literal is split after \xED because the following "c" is a hex digit and would be taken
    // into the escape.
    QTest::newRow("windows-1250 bez BOM") << QByteArray("\x8E\xE1kazn\xED" "ci;z.sestava\r\n\xDA\xE8ty;\xFA\xE8ty.sestava")
                                          << QStringList{u"Žákazníci;z.sestava"_s, u"Účty;účty.sestava"_s};
    // F8 cannot occur in UTF-8, so the text as a whole falls back to windows-1250, where F8 is ř,
    // ED is í and the final C3 is Ă.
    QTest::newRow("neplatné UTF-8 se čte jako windows-1250") << QByteArray("P\xF8\xEDjem\xC3")
                                                             << QStringList{u"PříjemĂ"_s};
    QTest::newRow("jen ASCII") << QByteArray("Faktura;faktura.sestava") << QStringList{u"Faktura;faktura.sestava"_s};
    QTest::newRow("BOM není součástí první řádky") << QByteArray("\xEF\xBB\xBF;a")
                                                   << QStringList{u";a"_s};

    QTest::newRow("konce LF") << QByteArray("a;1\nb;2\n") << QStringList{u"a;1"_s, u"b;2"_s};
    QTest::newRow("konce CR") << QByteArray("a;1\rb;2\r") << QStringList{u"a;1"_s, u"b;2"_s};
    QTest::newRow("konce smíšené") << QByteArray("a\r\nb\nc\rd") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    QTest::newRow("poslední řádka bez konce") << QByteArray("a\r\nb") << QStringList{u"a"_s, u"b"_s};
    // A line end closes a line instead of separating two: "a\r\n" is one line, while "a\r\n\r\n"
    // below is "a" and one empty line.
    QTest::newRow("konec na konci nepřidá řádku") << QByteArray("a\r\n") << QStringList{u"a"_s};
    QTest::newRow("prázdné řádky uvnitř") << QByteArray("a\r\n\r\n\nb") << QStringList{u"a"_s, u""_s, u""_s, u"b"_s};
    QTest::newRow("prázdná řádka na konci") << QByteArray("a\r\n\r\n") << QStringList{u"a"_s, u""_s};
    // CR LF counts as one end in that order only; LF followed by CR closes two empty lines.
    QTest::newRow("LF CR jsou dva konce") << QByteArray("\n\r") << QStringList{u""_s, u""_s};
    QTest::newRow("prázdný soubor") << QByteArray() << QStringList{};
    QTest::newRow("jen BOM") << QByteArray("\xEF\xBB\xBF") << QStringList{};
}

void TestCatalogue::readsLines()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, lines);
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"sestavy.txt"_s);
    writeFile(path, contents);
    QCOMPARE(readCatalogue(path), lines);
}

void TestCatalogue::reportsUnreadableFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    // The expected reason comes from the C library, so it follows the system's wording and
    // language.
    QTest::newRow("chybí") << u"missing"_s << QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("složka") << u"folder"_s << u"složka"_s;
    // The reason stays empty here because the test itself finds it out once it knows which file to
    // use.
    QTest::newRow("nelze otevřít") << u"unopenable"_s << QString();
}

void TestCatalogue::reportsUnreadableFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"sestavy.txt"_s);
    // The kind "missing" matches neither branch, so nothing is created at the path.
    if (kind == u"folder"_s) {
        QVERIFY(QDir(dir.path()).mkdir(u"sestavy.txt"_s));
    } else if (kind == u"unopenable"_s) {
        const QString target = unopenableSystemFile();
        if (target.isEmpty())
            QSKIP("Systém nemá soubor, který by nešel otevřít ani rootovi.");
        QVERIFY(QFile::link(target, path));
        // Opening the target directly is expected to fail; it yields the error text that the
        // message about the link must also contain.
        QFile probe(target);
        probe.open(QIODevice::ReadOnly);
        reason = probe.errorString();
    }

    try {
        readCatalogue(path);
        // Reached when no exception was thrown, so a silent return counts as a failure.
        QFAIL("Nečitelný katalog prošel bez chyby.");
    } catch (const CatalogueReadError &error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(u"„"_s + path + u"“"_s), qPrintable(message));
        QVERIFY2(message.contains(reason, Qt::CaseInsensitive), qPrintable(message));
    }
}

void TestCatalogue::parsestring_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");

    // An empty text still gives one empty field, never an empty list: n separators make n + 1
    // fields.
    QTest::newRow("prázdná řádka") << QString() << QStringList{u""_s};
    QTest::newRow("jen oddělovač") << u";"_s << QStringList{u""_s, u""_s};
    QTest::newRow("dvě pole") << u"&Faktura;faktura.sestava"_s << QStringList{u"&Faktura"_s, u"faktura.sestava"_s};
    QTest::newRow("tři pole") << u"a;b.sestava;poznámka"_s << QStringList{u"a"_s, u"b.sestava"_s, u"poznámka"_s};
    QTest::newRow("oddělovač na konci") << u"a;b.sestava;"_s << QStringList{u"a"_s, u"b.sestava"_s, u""_s};
    QTest::newRow("oddělovač na začátku") << u";b.sestava"_s << QStringList{u""_s, u"b.sestava"_s};
    QTest::newRow("bez oddělovače") << u"Jen popisek"_s << QStringList{u"Jen popisek"_s};
    QTest::newRow("mezery patří k polím") << u" a ; b "_s << QStringList{u" a "_s, u" b "_s};
    QTest::newRow("dva oddělovače za sebou") << u";;"_s << QStringList{u""_s, u""_s, u""_s};
}

void TestCatalogue::parsestring()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    // The count is checked apart from the split: "a;b.sestava;" has 2 separators and 3 fields, the
    // last one empty.
    QCOMPARE(stitkar2::sepcount(text, u';'), fields.size() - 1);

    // The result starts with four old values, more than any row expects, so a splitter that
    // appended or left the tail in place would fail the comparison.
    stitkar2::Tparsedstring result{u"staré"_s, u"pole"_s, u"navíc"_s, u"zde"_s};
    stitkar2::parsestring(u';', text, result);
    QCOMPARE(result, fields);
}

// Runs with a QCoreApplication and no GUI, so these tests must not create widgets.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
