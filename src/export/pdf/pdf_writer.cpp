/*
 * Writes a prepared report as a PDF in one pass over its pages. Object numbers for the catalog,
 * page tree, resources and pages are reserved first, so that pages can refer to objects written
 * later. Painting also records in shared members which fonts and opacities are used, so fonts,
 * images, shadings and the resource dictionary follow the pages. The page tree, outline, info and
 * catalog come last. A failing step returns false up the chain, and its message ends up in the
 * caller's `error`.
 */
#include "export/pdf/pdf_writer.h"

#include "export/pdf/pdf_content.h"
#include "export/pdf/pdf_deflate.h"
#include "export/pdf/pdf_document_info.h"
#include "export/pdf/pdf_encryption.h"
#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_font_writer.h"
#include "export/pdf/pdf_fonts.h"
#include "export/pdf/pdf_images.h"
#include "export/pdf/pdf_navigation.h"
#include "export/pdf/pdf_page_painter.h"
#include "export/pdf/pdf_shadings.h"
#include "text/text_layout.h"

#include <memory>

namespace sestava {

namespace {

using namespace sestava::pdf;

class DocumentWriter {
public:
    DocumentWriter(const page::PreparedReport& report, QIODevice& out, const PdfOptions& options)
        : m_report(report)
        , m_options(options)
        , m_file(out)
        , m_fonts(report)
        , m_images(report)
        , m_content(m_alphas)
    {
    }

    bool write(const std::function<bool(int, int)>& progress, QString* error);

private:
    bool writeDocument(const std::function<bool(int, int)>& progress);
    bool writePages(const std::function<bool(int, int)>& progress);
    bool writeResources();
    void writePageTree();
    void writeCatalog(int outline, int dests, int encrypt);
    // Keeps the first message, so that a later failure does not hide the cause. It returns false
    // so that callers can fail and return in one statement.
    bool fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    const page::PreparedReport& m_report;
    const PdfOptions& m_options;
    PdfFile m_file;
    Deflater m_deflater;
    PdfFontSet m_fonts;
    PdfImageSet m_images;
    PdfShadingSet m_shadings;
    // Declared before m_content, whose constructor takes it: members are built in declaration
    // order.
    AlphaStates m_alphas;
    ContentStream m_content;
    LinkWriter m_links;
    PageDirectory m_pages;
    // m_file gets a bare pointer to this object, so it has to live until the file is finished.
    std::unique_ptr<PdfEncryption> m_encryption;
    int m_catalog = 0, m_pageTree = 0, m_resources = 0;
    // Viewers look pages up faster in a tree than in one long list: beyond
    // one leaf's worth, pages hang in leaves of `leafSize` under the root.
    static constexpr int leafSize = 128;
    std::vector<int> m_leaves;
    QString m_error;
};

bool DocumentWriter::write(const std::function<bool(int, int)>& progress, QString* error)
{
    const bool ok = writeDocument(progress);
    // A step can fail with m_error still empty; the file's own error is reported then.
    if (!ok && error)
        *error = m_error.isEmpty() ? m_file.error() : m_error;
    return ok;
}

bool DocumentWriter::writeDocument(const std::function<bool(int, int)>& progress)
{
    if (m_file.failed())
        return fail(m_file.error());
    if (!m_deflater.isValid())
        return fail(QStringLiteral("Kompresi PDF se nepodařilo spustit, nedostatek paměti. "
                                   "Zavřete jiné programy a export opakujte."));
    if (m_report.pages().count() == 0)
        return fail(QStringLiteral("Sestava nemá žádnou stránku, PDF nelze vytvořit. "
                                   "Zkontrolujte data a podmínky tisku pásů."));
    // Encryption is set up when some permission is withheld, and before anything is written, since
    // objects written earlier would go out without it.
    if (!m_options.permissions.allowsAll()) {
        m_encryption = PdfEncryption::create(m_options.permissions, &m_error);
        if (!m_encryption)
            return false;
        m_file.setEncryption(m_encryption.get());
    }
    m_catalog = m_file.reserve();
    m_pageTree = m_file.reserve();
    m_resources = m_file.reserve();
    if (!writePages(progress))
        return false;
    for (const auto& font : m_fonts.fonts()) {
        if (font->used() && !writeEmbeddedFont(m_file, m_deflater, *font, &m_error))
            return false;
    }
    m_shadings.writeAll(m_file);
    if (!m_images.writeAll(m_file, m_deflater, m_options.jpegQuality, &m_error) || !writeResources())
        return false;
    writePageTree();
    // Object number 0 means "not written", and writeCatalog() leaves such an entry out. Both calls
    // get m_pages, whose page heights writePages() has filled by now.
    const int dests = m_links.hasDestinations() ? m_links.writeDestinations(m_file, m_pages) : 0;
    const int outline = m_options.outline ? writeOutline(m_file, m_report.outline(), m_pages) : 0;
    const QDateTime now = QDateTime::currentDateTime();
    const int info = writeInfo(m_file, m_options, m_report.info(), now);
    int encrypt = 0;
    if (m_encryption) {
        encrypt = m_file.reserve();
        m_file.writeObject(encrypt, m_encryption->dictionary());
    }
    writeCatalog(outline, dests, encrypt);
    // Made after the catalog is written, so that the offset passed in covers all objects before
    // the closing part. The info dictionary got the same `now`.
    const QByteArray id = documentId(m_options.title, now, m_file.offset(), m_pages.count());
    if (!m_file.finish(m_catalog, info, encrypt, id))
        return fail(m_file.error());
    return true;
}

bool DocumentWriter::writePages(const std::function<bool(int, int)>& progress)
{
    const int total = m_report.pages().count();
    // Reserves two numbers per page, the page object and then its content stream, in page order.
    // The loop below uses pageObject + 1 for the stream, so another reserve() among these would
    // break the pairs.
    m_pages.firstObject = m_file.reserve();
    m_file.reserve(); // its content stream
    for (int i = 1; i < total; ++i) {
        m_file.reserve();
        m_file.reserve();
    }
    m_pages.heightsPt.reserve(std::size_t(total));
    // Up to 128 pages m_leaves stays empty and the pages hang on the root. 300 pages give three
    // leaves, starting at page indexes 0, 128 and 256.
    if (total > leafSize) {
        for (int first = 0; first < total; first += leafSize)
            m_leaves.push_back(m_file.reserve());
    }

    // The page total is known before painting starts, so deferred text is resolved while its page
    // is painted, without a second pass.
    PagePainter painter(m_content, m_fonts, m_images, m_shadings, [this, total](const page::TextItem& item) {
        return text::resolveDeferred(item, total, m_report);
    });
    std::vector<PageLink> links;
    PdfBytes dict;
    for (int i = 0; i < total; ++i) {
        const std::shared_ptr<const page::PreparedPage> page = m_options.items.apply(m_report.pages().page(i));
        if (!page) {
            const QString why = m_report.pages().errorString();
            return fail(QStringLiteral("Stránku %1 sestavy se nepodařilo načíst%2. "
                                       "Zkontrolujte místo na disku a sestavu připravte znovu.")
                            .arg(i + 1)
                            .arg(why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')'));
        }
        m_content.reset();
        painter.paint(*page, links);
        // `packed` is a reference to the deflater's result, so it is written out before the next
        // page is compressed.
        const std::vector<char>& packed = m_deflater.compress(m_content.bytes().data(), m_content.bytes().size());
        const int pageObject = m_pages.pageObject(i);
        m_file.writeStream(pageObject + 1, PdfBytes().raw("/Filter/FlateDecode"), packed.data(), packed.size());

        const double width = PageGeometry::length(page->size.width());
        const double height = PageGeometry::length(page->size.height());
        m_pages.heightsPt.push_back(height);
        dict.clear();
        // Page index 130 belongs to leaf 130 / 128 = 1. writePageTree() has to split the pages the
        // same way, or /Parent and /Kids would disagree.
        const int parent = m_leaves.empty() ? m_pageTree : m_leaves[std::size_t(i / leafSize)];
        dict.raw("<</Type/Page/Parent ").reference(parent).raw("/MediaBox[0 0 ").real(width).space();
        dict.real(height).raw("]/Resources ").reference(m_resources).raw("/Contents ").reference(pageObject + 1);
        // The page dictionary is still open here, so that annotations can be added before the
        // closing brackets.
        m_links.writeAnnotations(m_file, links, total, dict);
        dict.raw(">>");
        m_file.writeObject(pageObject, dict);
        // Write errors gather in m_file and are tested once per page, so a full disk stops the
        // export early instead of after the last page.
        if (m_file.failed())
            return fail(m_file.error());
        if (progress && !progress(i + 1, total))
            return fail(QStringLiteral("Export do PDF byl zrušen."));
    }
    return true;
}

// Writes the one resource dictionary that the pages share, under the number they already refer to.
bool DocumentWriter::writeResources()
{
    PdfBytes res;
    res.raw("<</ProcSet[/PDF/Text/ImageB/ImageC]/Font<<");
    for (const auto& font : m_fonts.fonts()) {
        if (font->used()) {
            const QByteArray& name = font->resourceName();
            res.name(std::string_view(name.constData(), std::size_t(name.size()))).space().reference(font->object);
        }
    }
    res.raw(">>/XObject<<");
    m_images.appendResources(res);
    res.raw(">>/Shading<<");
    m_shadings.appendResources(res);
    res.raw(">>/ExtGState<<");
    // Opacities run from 0 to 255: a fill of 128 becomes /a128 with ca 128/255, about 0.502. PDF
    // names are case-sensitive, so /a128 for fill and /A128 for stroke can stand side by side.
    for (int a = 0; a < 256; ++a) {
        if (m_alphas.fill().test(std::size_t(a)))
            res.raw("/a").integer(a).raw("<</ca ").real(a / 255.0).raw(">>");
        if (m_alphas.stroke().test(std::size_t(a)))
            res.raw("/A").integer(a).raw("<</CA ").real(a / 255.0).raw(">>");
    }
    res.raw(">>>>");
    m_file.writeObject(m_resources, res);
    return !m_file.failed() || fail(m_file.error());
}

void DocumentWriter::writePageTree()
{
    const int total = m_pages.count();
    // A `parent` of 0 marks the root, which has no /Parent. `count` is the number of pages below
    // the node, not of its direct kids: with 300 pages the root gets 300 but has three kids.
    auto writeNode = [this](int object, int parent, const std::vector<int>& kids, int count) {
        PdfBytes node;
        node.reserve(kids.size() * 10 + 64);
        node.raw("<</Type/Pages/Count ").integer(count);
        if (parent)
            node.raw("/Parent ").reference(parent);
        node.raw("/Kids[");
        for (std::size_t k = 0; k < kids.size(); ++k)
            node.raw(k ? " " : "").reference(kids[k]);
        node.raw("]>>");
        m_file.writeObject(object, node);
    };
    std::vector<int> kids;
    for (std::size_t leaf = 0; leaf < m_leaves.size(); ++leaf) {
        const int first = int(leaf) * leafSize;
        // The last leaf may be short: of 300 pages, leaf 2 takes indexes 256 to 299, so its count
        // is 44.
        const int last = std::min(total, first + leafSize);
        kids.clear();
        for (int i = first; i < last; ++i)
            kids.push_back(m_pages.pageObject(i));
        writeNode(m_leaves[leaf], m_pageTree, kids, last - first);
    }
    if (m_leaves.empty()) {
        kids.clear();
        for (int i = 0; i < total; ++i)
            kids.push_back(m_pages.pageObject(i));
        writeNode(m_pageTree, 0, kids, total);
    } else {
        writeNode(m_pageTree, 0, m_leaves, total);
    }
}

// An outline also sets UseOutlines, which asks the viewer to show the bookmarks panel when the
// file opens.
void DocumentWriter::writeCatalog(int outline, int dests, int encrypt)
{
    PdfBytes catalog;
    catalog.raw("<</Type/Catalog/Pages ").reference(m_pageTree);
    if (outline)
        catalog.raw("/Outlines ").reference(outline).raw("/PageMode/UseOutlines");
    if (dests)
        catalog.raw("/Dests ").reference(dests);
    appendViewerPreferences(catalog, m_options);
    // AES-256 encryption is extension level 8 of PDF 1.7.
    if (encrypt)
        catalog.raw("/Extensions<</ADBE<</BaseVersion/1.7/ExtensionLevel 8>>>>");
    catalog.raw(">>");
    m_file.writeObject(m_catalog, catalog);
}

} // namespace

bool writePdf(const page::PreparedReport& report, QIODevice& out, const PdfOptions& options, QString* error,
              const std::function<bool(int page, int total)>& progress)
{
    DocumentWriter writer(report, out, options);
    return writer.write(progress, error);
}

} // namespace sestava
