#pragma once
// What the SVG and HTML tests share: a prepared page with every kind of
// item laid out by the real layout, an export through the registry and the
// sink as the program runs it, the page shown by a real browser (headless
// Chromium) and compared with the page painter's image.

#include "export/core/export_sink.h"
#include "export/registry/export_registry.h"
#include "page/prepared_report.h"
#include "render/page_painter.h"
#include "text/text_layout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

namespace sestava::webtest {

inline page::TextItem textItem(page::PreparedReport& report, const QRectF& box, const QString& text,
                               double sizePt = 10, bool bold = false, bool italic = false, int rotation = 0,
                               std::uint8_t flags = 0, QRgb color = qRgb(0, 0, 0))
{
    text::Span span;
    span.text = text;
    span.font = page::FontKey{QStringLiteral("Liberation Sans"), sizePt, bold, italic};
    span.color = color;
    span.flags = flags;
    text::LayoutSpec layout;
    const bool turned = rotation % 180 != 0;
    layout.width = turned ? box.height() : box.width();
    layout.height = turned ? box.width() : box.height();
    layout.wordWrap = true;
    page::TextItem item;
    item.box = box;
    item.rotation = rotation;
    item.runs = text::layoutText({span}, layout, report).runs;
    return item;
}

inline QImage samplePicture()
{
    QImage picture(60, 40, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 4, 255 - y * 6, (x / 10 + y / 10) % 2 ? 40 : 220, 255));
    return picture;
}

// What a page of the sample shows, for the tests that look for it.
inline const QStringList& sampleTexts()
{
    static const QStringList texts = {
        QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy"),
        QStringLiteral("<script>alert(\"x\")</script> & <b>tučně</b>"),
        QStringLiteral("Svislý text"),
        QStringLiteral("Odkaz na web"),
    };
    return texts;
}

// An A4 page with text of several fonts and sizes, turned text, frames with
// every line style, shapes, a path, one picture used twice, gradients and links; all
// moved right by `shift` mm.
inline page::PreparedPage samplePage(page::PreparedReport& report, double shift = 0.0, int number = 1)
{
    page::PreparedPage page;
    page.size = QSizeF(210, 297);
    const QStringList& texts = sampleTexts();
    page.items.emplace_back(textItem(report, QRectF(15 + shift, 15, 180, 10), texts[0], 16, true));
    page.items.emplace_back(textItem(report, QRectF(15 + shift, 28, 180, 8), texts[1], 11, false, true));
    page.items.emplace_back(
        textItem(report, QRectF(15 + shift, 38, 180, 8), QStringLiteral("Strana %1 podtržená").arg(number), 12, false,
                 false, 0, std::uint8_t(page::RunFlag::Underline), qRgb(160, 0, 0)));
    page.items.emplace_back(textItem(report, QRectF(185 + shift, 60, 12, 90), texts[2], 18, true, false, 90));

    page::FrameItem frame;
    frame.box = QRectF(15 + shift, 55, 120, 35);
    frame.fill = qRgb(220, 230, 255);
    frame.sides = {page::Stroke{qRgb(0, 0, 0), 1.0, page::LineStyle::Solid},
                   page::Stroke{qRgb(0, 0, 0), 1.5, page::LineStyle::Dash},
                   page::Stroke{qRgb(0, 0, 0), 1.0, page::LineStyle::Dot},
                   page::Stroke{qRgb(0, 0, 0), 2.0, page::LineStyle::Double}};
    page.items.emplace_back(frame);
    page.items.emplace_back(textItem(report, QRectF(20 + shift, 60, 110, 25),
                                     QStringLiteral("Text v rámečku se zalomí do více řádků, jak ho zalomila sestava."),
                                     12));
    for (int i = 0; i < 4; ++i) {
        page::LineItem line;
        line.box = QRectF(15 + shift, 100 + 6 * i, 150, 10);
        line.p2 = QPointF(150, i == 3 ? 10 : 0);
        line.stroke = page::Stroke{qRgb(0, 0, 0), 0.8, page::LineStyle(i + 1)};
        page.items.emplace_back(line);
    }
    for (int k = 0; k < 5; ++k) {
        page::ShapeItem shape;
        shape.box = QRectF(15 + 34 * k + shift, 130, 28, 40);
        shape.shape = page::ShapeKind(k);
        shape.fill = k % 2 ? qRgb(120, 180, 120) : qRgba(0, 0, 255, 90);
        shape.stroke = page::Stroke{qRgb(0, 0, 0), 1.2, k == 4 ? page::LineStyle::Double : page::LineStyle::Solid};
        shape.cornerRadius = 5;
        page.items.emplace_back(shape);
    }
    page::PathItem path;
    path.box = QRectF(15 + shift, 180, 100, 40);
    path.path.moveTo(0, 40);
    path.path.cubicTo(30, -15, 60, 70, 100, 0);
    path.path.lineTo(100, 40);
    path.path.closeSubpath();
    path.fill = qRgb(255, 200, 120);
    path.stroke = page::Stroke{qRgb(100, 0, 0), 0.7, page::LineStyle::Solid};
    page.items.emplace_back(path);

    // One picture, twice: once whole, once clipped.
    page::ImageItem picture;
    picture.image = report.imageCount() ? 0 : report.addImage(page::ImageData{samplePicture(), {}, "png"});
    picture.box = QRectF(125 + shift, 180, 60, 40);
    page.items.emplace_back(picture);
    picture.box = QRectF(125 + shift, 225, 60, 40);
    picture.clip = QRectF(135 + shift, 230, 30, 25);
    page.items.emplace_back(picture);

    page::TextItem linked = textItem(report, QRectF(15 + shift, 230, 80, 8), texts[3], 12, false, false, 0,
                                     std::uint8_t(page::RunFlag::Underline), qRgb(0, 0, 200));
    linked.url = QStringLiteral("https://example.org/a?b=1&c=2");
    page.items.emplace_back(linked);
    page::TextItem script = textItem(report, QRectF(15 + shift, 240, 80, 8), QStringLiteral("Skript"), 12);
    script.url = QStringLiteral("javascript:alert(1)");
    page.items.emplace_back(script);
    page::GradientItem linear;
    linear.box = QRectF(15 + shift, 262, 80, 25);
    linear.from = QPointF(0, 0);
    linear.to = QPointF(80, 0);
    linear.start = qRgb(255, 255, 0);
    linear.end = qRgb(0, 80, 160);
    page.items.emplace_back(linear);
    page::GradientItem radial = linear;
    radial.kind = page::GradientKind::Radial;
    radial.box = QRectF(110 + shift, 268, 80, 22);
    radial.from = QPointF(40, 11);
    radial.to = QPointF(80, 22);
    page.items.emplace_back(radial);
    page::LinkItem toFirst;
    toFirst.box = QRectF(15 + shift, 250, 40, 8);
    toFirst.targetPage = 0;
    page.items.emplace_back(toFirst);
    return page;
}

// A page of a page header and two data rows, for DataOnly.
inline void fillBands(page::PreparedReport& report)
{
    page::PreparedPage page;
    page.size = QSizeF(210, 297);
    const std::pair<QString, page::BandRole> texts[] = {{QStringLiteral("Hlavička strany"), page::BandRole::PageHeader},
                                                        {QStringLiteral("Řádek první"), page::BandRole::MasterData},
                                                        {QStringLiteral("Řádek druhý"), page::BandRole::MasterData}};
    double top = 10;
    for (const auto& [text, role] : texts) {
        page::TextItem item = textItem(report, QRectF(10, top, 100, 8), text);
        item.role = role;
        page.items.emplace_back(std::move(item));
        top += 10;
    }
    report.pages().append(std::move(page));
    report.pages().finish();
}

// A report of `pages` sample pages.
inline void fillSample(page::PreparedReport& report, int pages = 1, double shift = 0.0)
{
    report.info().title = QStringLiteral("Ukázka <exportu> & spol.");
    for (int i = 0; i < pages; ++i)
        report.pages().append(samplePage(report, shift, i + 1));
    report.pages().finish();
}

// Exports through the registry as the program does; the error, empty on success.
inline QString exportReport(const QString& format, const page::PreparedReport& report, const QString& path,
                            const exporting::ExportOptions& given = {}, exporting::ExportProgress progress = {},
                            bool dataOnly = false)
{
    const exporting::Exporter* exporter = exporting::findExporter(format);
    if (!exporter)
        return QStringLiteral("formát %1 chybí v registru").arg(format);
    exporting::ExportOptions options;
    QString error;
    if (!exporting::resolveOptions(exporter->options(), given, &options, &error))
        return error;
    exporting::ExportSink sink;
    exporting::ExportJob job{report, options, dataOnly, std::move(progress)};
    if (!exporter->write(job, path, sink, &error))
        return error.isEmpty() ? QStringLiteral("zrušeno") : error;
    if (!sink.commit(&error))
        return error;
    return {};
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The headless browser, or empty with the package to install in `missing`.
inline QString browserProgram(QString* missing)
{
    for (const char* name : {"chromium-headless-shell", "chromium"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    *missing = QStringLiteral("Chybí prohlížeč pro kontrolu vzhledu: nainstalujte balíček chromium-headless-shell "
                              "(scripts/install-deps).");
    return {};
}

// The file as a browser shows it in a window of `size` CSS pixels (96 per
// inch); a null image with the reason in `error`.
inline QImage browserScreenshot(const QString& file, QSize size, QString* error)
{
    const QString program = browserProgram(error);
    if (program.isEmpty())
        return {};
    QTemporaryDir profile; // a profile of its own: runs never share state
    const QString shot = profile.filePath(QStringLiteral("shot.png"));
    QStringList args = {QStringLiteral("--headless"), QStringLiteral("--disable-gpu"),
                        QStringLiteral("--hide-scrollbars"), QStringLiteral("--force-device-scale-factor=1"),
                        QStringLiteral("--user-data-dir=") + profile.filePath(QStringLiteral("profile")),
                        QStringLiteral("--window-size=%1,%2").arg(size.width()).arg(size.height()),
                        QStringLiteral("--screenshot=") + shot};
    if (::geteuid() == 0)
        args << QStringLiteral("--no-sandbox"); // the sandbox refuses to run as root
    args << QUrl::fromLocalFile(file).toString();
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = QStringLiteral("%1 selhal: %2").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
        p.kill();
        return {};
    }
    QImage image(shot);
    if (image.isNull())
        *error = QStringLiteral("prohlížeč nevytvořil snímek ") + shot;
    return image;
}

// How far two pictures of the same page differ: both made grey and smaller
// (antialiasing averages out, a 2 mm shift still shows), then the mean
// difference over the pixels where either has ink. `ink` says how many.
inline double pageDifference(const QImage& a, const QImage& b, int* ink)
{
    const auto small = [](const QImage& image, QSize size) {
        return image.convertToFormat(QImage::Format_Grayscale8)
            .copy(QRect(QPoint(0, 0), size))
            .scaled(size / 6, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QSize common = a.size().boundedTo(b.size());
    const QImage sa = small(a, common);
    const QImage sb = small(b, common);
    double sum = 0;
    int n = 0;
    for (int y = 0; y < sa.height(); ++y) {
        const uchar* ra = sa.constScanLine(y);
        const uchar* rb = sb.constScanLine(y);
        for (int x = 0; x < sa.width(); ++x) {
            if (ra[x] >= 250 && rb[x] >= 250)
                continue;
            sum += std::abs(int(ra[x]) - int(rb[x]));
            ++n;
        }
    }
    *ink = n;
    return n ? sum / n : 0.0;
}

struct LookAlike {
    QString error;
    double difference = 0; // the export against the painter
    double shifted = 0;    // the export of the page moved by 2 mm against the painter
};

// Exports the sample (two pages) to `format` with `options`, shows the file
// in the browser at 96 dpi and compares the first page, which sits in the
// window's corner, with the painter's image at 96 dpi; then the same for the
// sample moved by 2 mm, which must differ clearly more.
inline LookAlike compareWithPainter(const QString& format, const exporting::ExportOptions& options)
{
    LookAlike result;
    page::PreparedReport painted;
    const QImage expected = render::renderPageImage(samplePage(painted), painted, 96.0);
    for (const double shift : {0.0, 2.0}) {
        page::PreparedReport report;
        fillSample(report, 2, shift);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vzhled.") + format);
        result.error = exportReport(format, report, path, options);
        if (!result.error.isEmpty())
            return result;
        const QImage shown = browserScreenshot(path, expected.size(), &result.error);
        if (shown.isNull())
            return result;
        int ink = 0;
        (shift == 0.0 ? result.difference : result.shifted) = pageDifference(shown, expected, &ink);
        if (ink < 500) {
            result.error = QStringLiteral("the page has almost no ink; the comparison would prove nothing");
            return result;
        }
    }
    qInfo("rozdíl %.2f, posunuto o 2 mm %.2f", result.difference, result.shifted);
    return result;
}

} // namespace sestava::webtest

// Looks like the page: close to the painter's image, and a misplaced copy is not.
#define WEB_VERIFY_LOOKS_LIKE_PAINTER(result)                                                             \
    do {                                                                                                  \
        const sestava::webtest::LookAlike look_ = (result);                                               \
        QVERIFY2(look_.error.isEmpty(), qPrintable(look_.error));                                         \
        QVERIFY2(look_.difference < 6.0, qPrintable(QString::number(look_.difference)));                  \
        QVERIFY2(look_.shifted > 3 * look_.difference, qPrintable(QString::number(look_.shifted)));        \
    } while (false)
