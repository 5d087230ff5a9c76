#pragma once
// Helpers for the PDF writer's tests: hand-built prepared reports with text
// laid out by the real layout, and the poppler/qpdf tools that read the
// written files back.

#include "export/pdf/pdf_writer.h"
#include "page/prepared_report.h"
#include "text/text_layout.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace sestava::pdftest {

struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
};

inline ToolResult runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    ToolResult r;
    if (!p.waitForStarted(10000)) {
        r.err = program + QStringLiteral(" se nepodařilo spustit");
        return r;
    }
    p.waitForFinished(60000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

struct TextSpec {
    QString text;
    QString family = QStringLiteral("Liberation Sans");
    double sizePt = 10.0;
    bool bold = false;
    bool italic = false;
    text::HAlign hAlign = text::HAlign::Left;
    bool wordWrap = false;
    int rotation = 0;
    std::uint8_t flags = 0;
    QRgb color = qRgb(0, 0, 0);
};

// A text item in `box`, laid out the way the fill lays it out.
inline page::TextItem textItem(page::PreparedReport& report, const QRectF& box, const TextSpec& spec)
{
    text::Span span;
    span.text = spec.text;
    span.font = page::FontKey{spec.family, spec.sizePt, spec.bold, spec.italic};
    span.color = spec.color;
    span.flags = spec.flags;
    text::LayoutSpec layout;
    const bool turned = spec.rotation % 180 != 0;
    layout.width = turned ? box.height() : box.width();
    layout.height = turned ? box.width() : box.height();
    layout.hAlign = spec.hAlign;
    layout.wordWrap = spec.wordWrap;
    page::TextItem item;
    item.box = box;
    item.rotation = spec.rotation;
    item.runs = text::layoutText({span}, layout, report).runs;
    return item;
}

inline page::PreparedPage a4Page()
{
    page::PreparedPage page;
    page.size = QSizeF(210.0, 297.0);
    return page;
}

// Writes the report to `path`; returns the error text, empty on success.
inline QString writeFile(const page::PreparedReport& report, const QString& path, const PdfOptions& options = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("nelze otevřít ") + path;
    QString error;
    if (!writePdf(report, file, options, &error))
        return error.isEmpty() ? QStringLiteral("writePdf vrátil false bez zprávy") : error;
    return {};
}

// pdftotext of the whole file (or one 1-based page), trimmed.
inline QString pdfText(const QString& path, int page = 0, bool layout = false)
{
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << path << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), args).out.trimmed();
}

// Empty when `family` is installed, else which Debian package to install:
// a missing family would quietly fall back to Liberation Sans.
inline QString missingFont(const QString& family)
{
    static const QHash<QString, QString> packages = {
        {QStringLiteral("Liberation Sans"), QStringLiteral("fonts-liberation2")},
        {QStringLiteral("Liberation Serif"), QStringLiteral("fonts-liberation2")},
        {QStringLiteral("DejaVu Sans"), QStringLiteral("fonts-dejavu-core")},
        {QStringLiteral("DejaVu Serif"), QStringLiteral("fonts-dejavu-core")},
        {QStringLiteral("Nimbus Sans"), QStringLiteral("fonts-urw-base35")},
    };
    // Asked of fontconfig, as the writer asks it, for that exact family.
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* found = FcFontList(nullptr, pattern, fields);
    const bool installed = found && found->nfont > 0;
    if (found)
        FcFontSetDestroy(found);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    if (installed)
        return {};
    return QStringLiteral("Písmo „%1“ není nainstalované: chybí balíček %2 (nainstaluje ho scripts/install-deps).")
        .arg(family, packages.value(family, QStringLiteral("?")));
}

} // namespace sestava::pdftest

#define PDF_REQUIRE_FONT(family)                                                                           \
    do {                                                                                                   \
        const QString missing_ = sestava::pdftest::missingFont(family);                                    \
        QVERIFY2(missing_.isEmpty(), qPrintable(missing_));                                                \
    } while (false)

// qpdf --check must pass: exit 0 and no warnings.
#define PDF_VERIFY_QPDF_CHECK(path)                                                                        \
    do {                                                                                                   \
        const auto check_ = sestava::pdftest::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}); \
        QVERIFY2(check_.exitCode == 0, qPrintable(check_.out + check_.err));                               \
    } while (false)

Q_DECLARE_METATYPE(sestava::pdftest::TextSpec)
