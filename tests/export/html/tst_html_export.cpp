// The HTML export read back: Python's HTML parser for the texts, links and
// markup, the pictures folder beside the file, and a real browser showing
// the page next to the page painter's image of it.

#include "../svg/web_test_support.h"

#include "export/svg/picture_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace sestava;
using namespace sestava::webtest;
using namespace Qt::StringLiterals;

namespace {

// Filled by parseHtml(). When error is set the other members stay empty, and a check that
// something is absent would then pass on its own, so look at error or at some expected text first.
struct ParsedHtml {
    QString error;
    QStringList texts;
    QStringList tags;
    QStringList links;
    QJsonObject body;
    QString title;
    QString styles;
};

// Has html_reader.py parse the file and print one JSON object on its standard output, whose keys
// are copied into the members of ParsedHtml. The script is taken from the source tree, so the
// working directory doesn't matter.
ParsedHtml parseHtml(const QString& path)
{
    ParsedHtml html;
    QProcess p;
    p.start(u"/usr/bin/python3"_s, {QStringLiteral(SESTAVA_SOURCE_DIR) + u"/tests/export/html/html_reader.py"_s, path});
    // waitForFinished() is false both after a minute without an end and when the program could not
    // be started, and only after it succeeds does the exit code mean anything.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        html.error = u"python3 nelze spustit nebo selhal (balíček python3, scripts/install-deps): "_s
                     + QString::fromUtf8(p.readAllStandardError());
        return html;
    }
    // Output that isn't JSON gives an empty object, so it shows as missing texts and not in error.
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const auto& v : o.value(u"texts"_s).toArray())
        html.texts << v.toString();
    for (const auto& v : o.value(u"tags"_s).toArray())
        html.tags << v.toString();
    for (const auto& v : o.value(u"links"_s).toArray())
        html.links << v.toString();
    html.body = o.value(u"body"_s).toObject();
    html.title = o.value(u"title"_s).toString();
    html.styles = o.value(u"styles"_s).toString();
    return html;
}

// Looks for the line in all texts joined by spaces, with runs of white space reduced to one on
// both sides. A line spread over several elements is found that way: the pieces "Řádek" and
// "první" contain "Řádek první". A word cut in the middle is not found, because the join puts a
// space into it.
bool containsLine(const QStringList& texts, const QString& line)
{
    return texts.join(u' ').simplified().contains(line.simplified());
}

} // namespace

class TstHtmlExport : public QObject {
    Q_OBJECT

private slots:
    void textsLinksAndEscaping();
    void options_data();
    void options();
    void oneCopyOfARepeatedPicture();
    void cancelLeavesNothing();
    void dataOnly_data();
    void dataOnly();
    void tableLayout();
    void looksLikeThePainter();
    void commandLine();
};

void TstHtmlExport::textsLinksAndEscaping()
{
    page::PreparedReport report;
    fillSample(report, 2);
    page::PreparedPage extra = samplePage(report, 0, 3);
    // U+0001 has no place in an HTML text, so the reader must get U+FFFD in its stead. The escape
    // ends after 01 because "z" is not a hexadecimal digit.
    extra.items.emplace_back(textItem(report, QRectF(15, 270, 150, 8), u"řídicí\x01znak"_s));
    report.pages().append(std::move(extra));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"zpráva.html"_s);
    QCOMPARE(exportReport(u"html"_s, report, path), QString());
    const ParsedHtml html = parseHtml(path);
    QVERIFY2(html.error.isEmpty(), qPrintable(html.error));
    for (const QString& line : sampleTexts())
        QVERIFY2(containsLine(html.texts, line), qPrintable(line));
    QVERIFY(containsLine(html.texts, u"Strana 3 podtržená"_s));
    QVERIFY(containsLine(html.texts, u"řídicí\uFFFDznak"_s));
    // Markup in data stays text: no element of it reaches the document.
    QVERIFY2(!html.tags.contains(u"script"_s), qPrintable(html.tags.join(u',')));
    // This forbids the element to the exporter too: bold text has to be written by other means
    // than a b element.
    QVERIFY(!html.tags.contains(u"b"_s));
    QCOMPARE(html.title, u"Ukázka <exportu> & spol."_s);
    QVERIFY(!html.body.contains(u"onload"_s));
    // The reader gives attribute values with entities resolved, so the address must come back
    // exactly as it was set in the report.
    QVERIFY(html.links.contains(u"https://example.org/a?b=1&c=2"_s));
    QVERIFY(html.links.contains(u"#strana1"_s));
    // URL schemes ignore case, and so must this check.
    for (const QString& link : html.links)
        QVERIFY2(!link.startsWith(u"javascript"_s, Qt::CaseInsensitive), qPrintable(link));
    // The file is UTF-8 and says so.
    const QByteArray bytes = readAll(path);
    // Checked on the raw bytes: the Czech letters must stand in the file as UTF-8 and not as
    // numeric entities, which the parser would hide.
    QVERIFY(bytes.contains("<meta charset=\"utf-8\">"));
    QVERIFY(bytes.contains("Příliš žluťoučký"));
}

void TstHtmlExport::options_data()
{
    // Each row names export options and the pieces of raw file text that must and must not appear
    // with them.
    QTest::addColumn<QVariantMap>("options");
    QTest::addColumn<QStringList>("present"); // in the file
    QTest::addColumn<QStringList>("absent");
    // #dce6ff is the frame's fill, #78b478 a shape's.
    QTest::newRow("výchozí") << QVariantMap{} << QStringList{u"width:210mm;height:297mm"_s}
                             << QStringList{u"#dce6ff"_s, u"#78b478"_s, u"margin-left:auto"_s, u"onload"_s};
    QTest::newRow("výplně") << QVariantMap{{u"Background"_s, true}} << QStringList{u"#dce6ff"_s, u"#78b478"_s}
                            << QStringList{};
    // The absent piece starts with the style attribute on purpose: "min-width:210mm" itself
    // contains "width:210mm", so the bare text would be found even when the fixed width is gone.
    QTest::newRow("na střed, šířka okna, tisk")
        << QVariantMap{{u"Centered"_s, true}, {u"FixedWidth"_s, false}, {u"Print"_s, true}}
        << QStringList{u"margin-left:auto"_s, u"min-width:210mm"_s, u"<body onload=\"window.print()\">"_s}
        << QStringList{u"style=\"width:210mm"_s};
    QTest::newRow("obrázky JPEG") << QVariantMap{{u"PictureType"_s, u"JPEG"_s}}
                                  << QStringList{u"obrazek1.jpg"_s} << QStringList{u".png"_s};
}

void TstHtmlExport::options()
{
    QFETCH(QVariantMap, options);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    page::PreparedReport report;
    fillSample(report, 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.html"_s);
    QCOMPARE(exportReport(u"html"_s, report, path, options), QString());
    const QString text = QString::fromUtf8(readAll(path));
    for (const QString& s : present)
        QVERIFY2(text.contains(s), qPrintable(s));
    for (const QString& s : absent)
        QVERIFY2(!text.contains(s), qPrintable(s));
}

void TstHtmlExport::oneCopyOfARepeatedPicture()
{
    // The picture is used twice on every page of three.
    page::PreparedReport report;
    fillSample(report, 3);
    QTemporaryDir dir;
    // An unescaped '#' in a link would begin the fragment and cut the path short, so this name
    // shows whether the links are encoded.
    const QString path = dir.filePath(u"zpráva #1.html"_s);
    QCOMPARE(exportReport(u"html"_s, report, path), QString());
    const QDir folder(dir.filePath(exporting::PictureStore::folderName(path)));
    QCOMPARE(folder.entryList(QDir::Files), QStringList{u"obrazek1.png"_s});
    // Images of different pixel formats never compare equal, hence the same conversion on both
    // sides.
    QCOMPARE(QImage(folder.filePath(u"obrazek1.png"_s)).convertToFormat(QImage::Format_ARGB32),
             samplePicture().convertToFormat(QImage::Format_ARGB32));
    const ParsedHtml html = parseHtml(path);
    // Six uses, one file; the link finds it although the name has a space and '#'.
    const QStringList uses = html.links.filter(u"obrazek1.png"_s);
    QCOMPARE(uses.size(), 6);
    // path() decodes the percent escapes and leaves out any fragment, so it equals the real folder
    // name only if both the space and the '#' were encoded.
    QCOMPARE(QUrl(uses.first()).path(), folder.dirName() + u"/obrazek1.png"_s);
}

void TstHtmlExport::cancelLeavesNothing()
{
    page::PreparedReport report;
    fillSample(report, 3);
    QTemporaryDir dir;
    // The callback returns false from page 2 on, which stops the export of three pages before its
    // end.
    const QString error =
        exportReport(u"html"_s, report, dir.filePath(u"z.html"_s), {}, [](int page, int) { return page < 2; });
    QCOMPARE(error, u"zrušeno"_s);
    // AllEntries counts folders as well, so a pictures folder left behind would fail the test too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TstHtmlExport::dataOnly_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("jako strany") << u"Positioned"_s;
    QTest::newRow("tabulka") << u"Table"_s;
}

void TstHtmlExport::dataOnly()
{
    QFETCH(QString, layout);
    page::PreparedReport report;
    fillBands(report);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"data.html"_s);
    // The empty braces stand for no progress callback; the final true asks for the data alone,
    // which must drop the page header in both layouts.
    QCOMPARE(exportReport(u"html"_s, report, path, {{u"Layout"_s, layout}}, {}, true), QString());
    const ParsedHtml html = parseHtml(path);
    // These two checks also give the negative one below its meaning, since with no text read at
    // all it would pass.
    QVERIFY(containsLine(html.texts, u"Řádek první"_s));
    QVERIFY(containsLine(html.texts, u"Řádek druhý"_s));
    QVERIFY(!containsLine(html.texts, u"Hlavička strany"_s));
}

void TstHtmlExport::tableLayout()
{
    page::PreparedReport report;
    fillSample(report, 2);
    QTemporaryDir dir;
    // Indexed by emptyLines: rows[1] counts the table rows with empty lines kept, rows[0] those
    // without.
    int rows[2] = {0, 0};
    for (const bool emptyLines : {true, false}) {
        // The flag becomes a digit in the name, tabulka1.html and then tabulka0.html, so each run
        // has its own file and pictures folder.
        const QString path = dir.filePath(u"tabulka%1.html"_s.arg(emptyLines));
        QCOMPARE(exportReport(u"html"_s, report, path,
                              {{u"Layout"_s, u"Table"_s}, {u"EmptyLines"_s, emptyLines}, {u"Background"_s, true}}),
                 QString());
        const ParsedHtml html = parseHtml(path);
        QVERIFY2(html.error.isEmpty(), qPrintable(html.error));
        for (const QString& line : sampleTexts())
            QVERIFY2(containsLine(html.texts, line), qPrintable(line));
        QVERIFY(html.tags.contains(u"table"_s));
        QVERIFY(html.tags.contains(u"td"_s));
        QVERIFY(!html.tags.contains(u"script"_s));
        // The picture of every page is one file, drawn where it starts.
        QCOMPARE(html.links.filter(u"obrazek1.png"_s).size(), 4);
        const QString text = QString::fromUtf8(readAll(path));
        QVERIFY(text.contains(u"colspan="_s));
        QVERIFY(text.contains(u"background:#dce6ff"_s));
        QVERIFY(text.contains(u"writing-mode:vertical-rl;transform:rotate(180deg)"_s)); // "Svislý text"
        // The space after "tr" limits the count to rows that carry an attribute.
        rows[emptyLines] = int(text.count(u"<tr "_s));
    }
    QCOMPARE(QDir(dir.filePath(u"tabulka1_obrazky"_s)).entryList(QDir::Files), QStringList{u"obrazek1.png"_s});
    // Without empty lines the gaps between objects go.
    QVERIFY2(rows[0] < rows[1], qPrintable(u"%1 %2"_s.arg(rows[0]).arg(rows[1])));
}

void TstHtmlExport::looksLikeThePainter()
{
    // Fills are left out by default, as the first row of options_data() shows, so they have to be
    // switched on for the comparison.
    WEB_VERIFY_LOOKS_LIKE_PAINTER(compareWithPainter(u"html"_s, {{u"Background"_s, true}}));
}

void TstHtmlExport::commandLine()
{
    // Goes through the built program instead of exportReport(), so the argument parsing and the
    // loading of a saved report are covered as well.
    QTemporaryDir dir;
    const QString output = dir.filePath(u"seznam.html"_s);
    QProcess p;
    p.start(QStringLiteral(SESTAVA_BINARY_DIR) + u"/bin/sestava"_s,
            {u"export"_s, QStringLiteral(SESTAVA_SOURCE_DIR) + u"/tests/export/svg/data/seznam.sestava"_s, u"-f"_s,
             u"html"_s, u"-o"_s, output, u"--option"_s, u"Centered=true"_s});
    // The exit code may be read only once the process has ended.
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const ParsedHtml html = parseHtml(output);
    QVERIFY2(html.error.isEmpty(), qPrintable(html.error));
    QVERIFY(containsLine(html.texts, u"Šroub"_s));
    // The markup must be readable as text here and missing from the tags below; either check alone
    // would miss half of the escaping.
    QVERIFY(containsLine(html.texts, u"<script>alert(1)</script>"_s));
    QVERIFY(containsLine(html.texts, u"Podložka & hřebík"_s));
    QVERIFY(!html.tags.contains(u"script"_s));
    // The logo of every row is one file.
    QCOMPARE(QDir(dir.filePath(u"seznam_obrazky"_s)).entryList(QDir::Files), QStringList{u"obrazek1.png"_s});
}

QTEST_MAIN(TstHtmlExport)
#include "tst_html_export.moc"
