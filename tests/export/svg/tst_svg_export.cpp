// The SVG export read back: parsed by QXmlStreamReader, validated against
// the SVG 1.1 DTD (xmllint), and shown by a real browser next to the page
// painter's image of the same page.

#include "web_test_support.h"

#include "export/svg/picture_store.h"

#include <QXmlStreamReader>

#include <set>

using namespace sestava;
using namespace sestava::webtest;
using namespace Qt::StringLiterals;

namespace {

// Filled by parseSvg in one pass. An empty error means well-formed XML; after an error the other
// fields hold only what was read before it.
struct ParsedSvg {
    QString error;
    QXmlStreamAttributes root;
    QStringList texts; // each <text> element's content
    std::set<QString> elements;
    QStringList hrefs; // every xlink:href
    int pages = 0;     // page groups
    int styleElements = 0;
};

// Visits the start elements in document order, taking the root's attributes from the first.
// Attributes must be read before readElementText, which moves the reader on to the end of the
// element.
ParsedSvg parseSvg(const QByteArray& bytes)
{
    ParsedSvg svg;
    QXmlStreamReader xml(bytes);
    bool first = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        svg.elements.insert(name);
        if (first) {
            svg.root = xml.attributes();
            first = false;
        }
        // Looked up by namespace, so the prefix does not matter. Links and picture references land
        // in the same list, and callers tell them apart by content.
        if (const auto href = xml.attributes().value(u"http://www.w3.org/1999/xlink"_s, u"href"_s); !href.isEmpty())
            svg.hrefs << href.toString();
        if (name == u"g" && xml.attributes().value(u"id"_s).startsWith(u"strana"))
            ++svg.pages;
        if (name == u"style")
            ++svg.styleElements;
        // This consumes everything inside the text element, so elements nested there reach neither
        // elements nor hrefs.
        if (name == u"text")
            svg.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (xml.hasError())
        svg.error = u"%1 (řádek %2)"_s.arg(xml.errorString()).arg(xml.lineNumber());
    return svg;
}

// Text runs of one line are separate <text> elements; joined they give the line.
bool containsLine(const QStringList& texts, const QString& line)
{
    // simplified() collapses the doubled space that arises when a run already ends in one: "Strana
    // 3 " and "podtržená" still give "Strana 3 podtržená". A run broken inside a word would not
    // match.
    return texts.join(u' ').simplified().contains(line.simplified());
}

// Returns an empty string for a valid file, otherwise the text to show. With --nonet the DTD has
// to be installed locally.
QString xmllintProblems(const QString& path)
{
    QProcess p;
    p.start(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, u"--valid"_s, path});
    if (!p.waitForFinished(60000))
        return u"xmllint nelze spustit: nainstalujte balíček libxml2-utils (scripts/install-deps)"_s;
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Checked before the exit code, so that an absent DTD is reported as a package to install and
    // not as a fault in the SVG.
    if (err.contains(u"failed to load external entity"_s) || err.contains(u"Could not load the external subset"_s))
        return u"DTD SVG 1.1 chybí: nainstalujte balíček w3c-sgml-lib (scripts/install-deps). "_s + err;
    // Anything on the error output counts as a problem, even when the exit code is 0.
    return p.exitCode() == 0 && err.isEmpty() ? QString() : err;
}

} // namespace

class TstSvgExport : public QObject {
    Q_OBJECT

private slots:
    void validDocument_data();
    void validDocument();
    void filesAndPages_data();
    void filesAndPages();
    void picturesBesideTheFile_data();
    void picturesBesideTheFile();
    void cancelLeavesNothing();
    void dataOnly();
    void looksLikeThePainter();
    void commandLine();
};

// Each row names only the options it changes. validDocument assumes the rest: MultiPage and
// Formatted off, EmbeddedCSS on. A changed default in the exporter therefore has to be followed
// there.
void TstSvgExport::validDocument_data()
{
    QTest::addColumn<QVariantMap>("options");
    QTest::newRow("výchozí") << QVariantMap{};
    QTest::newRow("odsazené, styly v atributech")
        << QVariantMap{{u"Formatted"_s, true}, {u"EmbeddedCSS"_s, false}};
    QTest::newRow("všechny strany, obrázky JPEG vedle")
        << QVariantMap{{u"MultiPage"_s, true}, {u"EmbeddedPictures"_s, false}, {u"PictureFormat"_s, u"JPEG"_s}};
    QTest::newRow("obrázky pokaždé znovu") << QVariantMap{{u"UnifiedPictures"_s, false}};
}

// Exports three pages and puts every resulting file through the same checks. Texts are gathered
// over all files and looked up at the end, because the line with control characters stands on the
// third page only.
void TstSvgExport::validDocument()
{
    QFETCH(QVariantMap, options);
    page::PreparedReport report;
    fillSample(report, 2);
    // Control characters in data must not break the XML.
    page::PreparedPage extra = samplePage(report, 0, 3);
    // XML 1.0 does not allow U+0001 and U+001B, so each is expected back as U+FFFD. A hex escape
    // runs on over hex digits: the z ends \x01, where a letter from a to f would become part of
    // the number.
    extra.items.emplace_back(textItem(report, QRectF(15, 270, 150, 8), u"řídicí\x01znak\x1b"_s));
    report.pages().append(std::move(extra));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"zpráva.svg"_s);
    QCOMPARE(exportReport(u"svg"_s, report, path, options), QString());
    const bool multiPage = options.value(u"MultiPage"_s).toBool();
    const QStringList files = multiPage ? QStringList{path}
                                        : QStringList{dir.filePath(u"zpráva.1.svg"_s), dir.filePath(u"zpráva.2.svg"_s),
                                                      dir.filePath(u"zpráva.3.svg"_s)};
    // With a file per page, nothing may appear under the plain name.
    QCOMPARE(QFileInfo::exists(path), multiPage);
    // The elements the export may use; a new one has to be added here as well as pass the DTD.
    static const std::set<QString> svg11 = {u"svg"_s,  u"title"_s, u"style"_s, u"g"_s,   u"rect"_s,     u"path"_s,
                                            u"text"_s, u"a"_s,     u"defs"_s,  u"use"_s, u"image"_s, u"clipPath"_s,
                                            u"linearGradient"_s, u"radialGradient"_s, u"stop"_s};
    QStringList allTexts;
    for (const QString& file : files) {
        const QByteArray bytes = readAll(file);
        const ParsedSvg svg = parseSvg(bytes);
        QVERIFY2(svg.error.isEmpty(), qPrintable(file + u": "_s + svg.error));
        QCOMPARE(svg.root.value(u"version"_s), u"1.1"_s);
        QCOMPARE(svg.root.value(u"width"_s), u"210mm"_s);
        // Pages are stacked in one file: 3 × 297 mm = 891 mm. The viewBox has the same numbers, so
        // one user unit is 1 mm.
        QCOMPARE(svg.root.value(u"height"_s), multiPage ? u"891mm"_s : u"297mm"_s);
        QCOMPARE(svg.root.value(u"viewBox"_s), multiPage ? u"0 0 210 891"_s : u"0 0 210 297"_s);
        QCOMPARE(svg.pages, multiPage ? 3 : 1);
        for (const QString& element : svg.elements)
            QVERIFY2(svg11.count(element), qPrintable(u"neznámý prvek "_s + element));
        QCOMPARE(svg.styleElements > 0, options.value(u"EmbeddedCSS"_s, true).toBool());
        // No link may run a script; the web link and the page link stay.
        for (const QString& href : svg.hrefs)
            QVERIFY2(!href.startsWith(u"javascript"_s, Qt::CaseInsensitive), qPrintable(href));
        QVERIFY(svg.hrefs.contains(u"https://example.org/a?b=1&c=2"_s));
        // The sample's page link has targetPage 0. In one file it leads to the group strana1,
        // otherwise to the first page's file, whose á is percent-encoded as its UTF-8 bytes C3 A1.
        QVERIFY(svg.hrefs.contains(multiPage ? u"#strana1"_s : u"zpr%C3%A1va.1.svg"_s));
        // A line break and two spaces before a tag occur only in indented output.
        QCOMPARE(bytes.contains("\n  <"), options.value(u"Formatted"_s).toBool());
        const QString problems = xmllintProblems(file);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        allTexts += svg.texts;
    }
    for (const QString& line : sampleTexts())
        QVERIFY2(containsLine(allTexts, line), qPrintable(line));
    QVERIFY(containsLine(allTexts, u"řídicí\uFFFDznak\uFFFD"_s));
}

void TstSvgExport::filesAndPages_data()
{
    QTest::addColumn<bool>("multiPage");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("soubor pro každou stranu") << false << QStringList{u"a.1.svg"_s, u"a.2.svg"_s, u"a.3.svg"_s};
    QTest::newRow("všechny strany v jednom") << true << QStringList{u"a.svg"_s};
}

void TstSvgExport::filesAndPages()
{
    QFETCH(bool, multiPage);
    QFETCH(QStringList, expected);
    page::PreparedReport report;
    fillSample(report, 3);
    QTemporaryDir dir;
    QCOMPARE(exportReport(u"svg"_s, report, dir.filePath(u"a.svg"_s), {{u"MultiPage"_s, multiPage}}), QString());
    // Directories are listed too, so a stray picture folder fails the test as well as a stray
    // file. Sorting by name matches the order in expected.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), expected);
    // What the exporter announces must agree with the files it has just written.
    QCOMPARE(exporting::findExporter(u"svg"_s)->filePerPage({{u"MultiPage"_s, multiPage}}), !multiPage);
    // Each page says its own number.
    const ParsedSvg last = parseSvg(readAll(dir.filePath(expected.last())));
    QVERIFY(containsLine(last.texts, u"Strana 3 podtržená"_s));
    // The first page's text is in the last file only when all pages share it.
    QCOMPARE(containsLine(last.texts, u"Strana 1 podtržená"_s), multiPage);
}

// The sample page shows one picture twice, so UnifiedPictures decides between 1 and 2 copies, and
// EmbeddedPictures decides whether they are data URLs or files.
void TstSvgExport::picturesBesideTheFile_data()
{
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<bool>("unified");
    QTest::addColumn<int>("files");     // picture files beside the SVG
    QTest::addColumn<int>("dataUrls");  // pictures inside the SVG
    QTest::newRow("vložené, jednou") << true << true << 0 << 1;
    QTest::newRow("vložené, pokaždé") << true << false << 0 << 2;
    QTest::newRow("vedle, jednou") << false << true << 1 << 0;
    QTest::newRow("vedle, pokaždé") << false << false << 2 << 0;
}

void TstSvgExport::picturesBesideTheFile()
{
    QFETCH(bool, embedded);
    QFETCH(bool, unified);
    QFETCH(int, files);
    QFETCH(int, dataUrls);
    page::PreparedReport report;
    fillSample(report, 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"obr.svg"_s);
    QCOMPARE(exportReport(u"svg"_s, report, path,
                          {{u"EmbeddedPictures"_s, embedded}, {u"UnifiedPictures"_s, unified}, {u"MultiPage"_s, true}}),
             QString());
    // With embedded pictures the folder need not exist: QDir lists a missing directory as empty,
    // which gives the expected 0.
    const QDir folder(dir.filePath(exporting::PictureStore::folderName(path)));
    const QStringList written = folder.entryList(QDir::Files);
    QCOMPARE(written.size(), files);
    const ParsedSvg svg = parseSvg(readAll(path));
    QCOMPARE(svg.hrefs.filter(u"data:image/png;base64,"_s).size(), dataUrls);
    for (const QString& name : written) {
        // The reference is relative, folder name and file name, so the SVG and its folder can be
        // moved together.
        QVERIFY(svg.hrefs.contains(folder.dirName() + u'/' + name));
        // The file is the picture, whole.
        QCOMPARE(QImage(folder.filePath(name)).convertToFormat(QImage::Format_ARGB32),
                 samplePicture().convertToFormat(QImage::Format_ARGB32));
    }
}

// The callback returns false once its page argument reaches 2. exportReport then returns "zrušeno"
// without calling sink.commit, and the directory must stay empty. Pictures are kept outside the
// SVG so that a leftover folder would show too.
void TstSvgExport::cancelLeavesNothing()
{
    page::PreparedReport report;
    fillSample(report, 3);
    QTemporaryDir dir;
    const QString error = exportReport(u"svg"_s, report, dir.filePath(u"z.svg"_s), {{u"EmbeddedPictures"_s, false}},
                                       [](int page, int) { return page < 2; });
    QCOMPARE(error, u"zrušeno"_s);
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TstSvgExport::dataOnly()
{
    page::PreparedReport report;
    fillBands(report);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"data.svg"_s);
    // The last argument sets dataOnly and the {} before it means no progress callback. Of the
    // bands from fillBands, the two MasterData rows must stay and the PageHeader must go.
    QCOMPARE(exportReport(u"svg"_s, report, path, {{u"MultiPage"_s, true}}, {}, true), QString());
    const ParsedSvg svg = parseSvg(readAll(path));
    QVERIFY(containsLine(svg.texts, u"Řádek první"_s));
    QVERIFY(containsLine(svg.texts, u"Řádek druhý"_s));
    QVERIFY(!containsLine(svg.texts, u"Hlavička strany"_s));
}

void TstSvgExport::looksLikeThePainter()
{
    // MultiPage puts the output under the very name that compareWithPainter opens in the browser.
    // The mean grey difference must be below 6, and the copy moved by 2 mm must differ over three
    // times as much: at 1.5, more than 4.5. A missing browser fails the test.
    WEB_VERIFY_LOOKS_LIKE_PAINTER(compareWithPainter(u"svg"_s, {{u"MultiPage"_s, true}}));
}

// Runs the built program on a report file, so options arrive as text such as "MultiPage=true"
// instead of typed values.
void TstSvgExport::commandLine()
{
    QTemporaryDir dir;
    const QString output = dir.filePath(u"seznam.svg"_s);
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(QStringLiteral(SESTAVA_BINARY_DIR) + u"/bin/sestava"_s,
            {u"export"_s, QStringLiteral(SESTAVA_TEST_DATA) + u"/seznam.sestava"_s, u"-f"_s, u"svg"_s, u"-o"_s, output,
             u"--option"_s, u"MultiPage=true"_s, u"--option"_s, u"EmbeddedPictures=false"_s});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const ParsedSvg svg = parseSvg(readAll(output));
    QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
    QVERIFY(containsLine(svg.texts, u"Šroub"_s));
    // Markup in data must come back as plain text. Were it written as a real element, the parser
    // would return only "alert(1)" and the line would not match.
    QVERIFY(containsLine(svg.texts, u"<script>alert(1)</script>"_s));
    // The logo of every row is one file.
    QCOMPARE(QDir(dir.filePath(u"seznam_obrazky"_s)).entryList(QDir::Files).size(), 1);
    QCOMPARE(xmllintProblems(output), QString());
}

QTEST_MAIN(TstSvgExport)
#include "tst_svg_export.moc"
