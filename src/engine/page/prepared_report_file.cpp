/*
 * Writes a prepared report to a single file and reads it back. After the magic bytes and a version
 * come blocks, each led by its size: a header with the report info, counts, fonts and outline,
 * then one block per image, then one per page. The order matters to loading, since page items name
 * fonts and images by table index and are checked against the tables already read. A failure ends
 * either function with a message in `error`, which must not be null.
 */
#include "page/prepared_report_file.h"

#include "output/output_file.h"
#include "page/byte_io.h"
#include "page/page_codec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace sestava::page {
namespace {

constexpr char magic[8] = {'S', 'E', 'S', 'T', 'P', 'R', 'I', 'P'};
// 2: pages carry band roles and values (the page codec reads both page
// versions, so files of version 1 still load).
constexpr std::uint16_t fileVersion = 2;
constexpr std::uint32_t maxBlock = 512u * 1024 * 1024;
constexpr int maxOutlineDepth = 64;
// Fits in an int, to which the page count is cast once it has passed this limit.
constexpr std::uint64_t maxPages = 10'000'000;
constexpr std::uint64_t maxImages = 1'000'000;

// Writes depth first: each entry is followed at once by the list of its children, down to lists of
// count 0. readOutline() must read the fields in the same order.
void writeOutline(detail::ByteWriter& w, const std::vector<OutlineEntry>& entries)
{
    w.varint(entries.size());
    for (const OutlineEntry& e : entries) {
        w.string(e.title);
        w.varint(std::uint64_t(std::max(0, e.page)));
        w.f64(e.y);
        writeOutline(w, e.children);
    }
}

bool readOutline(detail::ByteReader& r, std::vector<OutlineEntry>& out, int pageCount, int depth)
{
    // The top list has depth 0 and the child list of an entry, even an empty one, is one deeper,
    // so entries nest at most 64 levels. The limit keeps a damaged file from exhausting the stack.
    if (depth > maxOutlineDepth)
        return false;
    const std::size_t n = r.count(11);
    for (std::size_t i = 0; i < n && r.ok(); ++i) {
        OutlineEntry e;
        e.title = r.string();
        const std::uint64_t pageIndex = r.varint();
        e.y = r.f64();
        // With 3 pages the targets 0 to 2 pass. A report without pages still accepts 0, the
        // default of OutlineEntry::page.
        if (pageIndex >= std::uint64_t(std::max(pageCount, 1)))
            return false;
        e.page = int(pageIndex);
        if (!readOutline(r, e.children, pageCount, depth + 1))
            return false;
        out.push_back(std::move(e));
    }
    return r.ok();
}

// Source bytes go out unchanged with their own format name; a picture held only decoded is encoded
// as PNG.
QByteArray imageBytes(const ImageData& image, QByteArray* format)
{
    if (!image.source.isEmpty()) {
        *format = image.format;
        return image.source;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.image.save(&buffer, "PNG");
    *format = "png";
    return png;
}

// Every font and picture a page names must exist in the report's tables.
bool refersToKnownTables(const PreparedPage& page, std::size_t fonts, std::size_t images)
{
    for (const Item& item : page.items) {
        if (const auto* text = std::get_if<TextItem>(&item)) {
            for (const TextRun& run : text->runs)
                if (run.font >= fonts)
                    return false;
            if (text->deferred && text->deferred->font >= fonts)
                return false;
        } else if (const auto* picture = std::get_if<ImageItem>(&item)) {
            if (picture->image >= images)
                return false;
        }
    }
    return true;
}

// Puts a 32-bit size before the block, in the same byte layout in which BlockReader takes it back.
// The device must outlive the writer.
class BlockWriter {
public:
    explicit BlockWriter(QIODevice& out) : m_out(out) {}
    bool write(const QByteArray& block)
    {
        const auto size = std::uint32_t(block.size());
        return m_out.write(reinterpret_cast<const char*>(&size), sizeof size) == sizeof size
            && m_out.write(block) == block.size();
    }

private:
    QIODevice& m_out;
};

class BlockReader {
public:
    explicit BlockReader(QIODevice& in) : m_in(in) {}
    bool read(QByteArray& block)
    {
        std::uint32_t size = 0;
        // The size is checked against the limit and against what is left in the file before the
        // block is read, so a damaged size cannot ask for a huge buffer.
        if (m_in.read(reinterpret_cast<char*>(&size), sizeof size) != sizeof size || size > maxBlock
            || size > std::uint64_t(m_in.bytesAvailable()))
            return false;
        block = m_in.read(size);
        return block.size() == qsizetype(size);
    }

private:
    QIODevice& m_in;
};

} // namespace

bool savePreparedReport(const PreparedReport& report, const QString& path, QString* error)
{
    // A device or FIFO is written into, a symlink followed; a regular file is
    // replaced only when whole.
    output::OutputFile out(path);
    if (!out.open({}, error))
        return false;
    QIODevice& file = out.device();
    file.write(magic, sizeof magic);
    file.write(reinterpret_cast<const char*>(&fileVersion), sizeof fileVersion);

    // Taken once: the header states these counts, so the loops below must write exactly that many
    // blocks even if the report grows meanwhile.
    const int pageCount = report.pages().count();
    const std::vector<FontKey> fonts = report.fonts();
    const std::size_t imageCount = report.imageCount();

    QByteArray header;
    detail::ByteWriter h(header);
    const ReportInfo& info = report.info();
    h.string(info.title);
    h.string(info.author);
    h.string(info.subject);
    h.string(info.description);
    // An invalid date becomes an empty string and loads as an invalid date again.
    h.string(info.created.toString(Qt::ISODateWithMs));
    h.varint(std::uint64_t(pageCount));
    h.varint(fonts.size());
    for (const FontKey& f : fonts) {
        h.string(f.family);
        h.f64(f.sizePt);
        h.u8(f.bold);
        h.u8(f.italic);
    }
    h.varint(imageCount);
    writeOutline(h, report.outline());
    h.finish();

    BlockWriter blocks(file);
    bool ok = blocks.write(header);
    for (std::size_t i = 0; ok && i < imageCount; ++i) {
        QByteArray block;
        detail::ByteWriter w(block);
        QByteArray format;
        const QByteArray bytes = imageBytes(report.image(ImageId(i)), &format);
        w.string(QString::fromLatin1(format));
        w.varint(std::uint64_t(bytes.size()));
        w.finish();
        // The picture bytes follow the fields raw. Loading requires the length written above to
        // match the whole rest of the block.
        block.append(bytes);
        ok = blocks.write(block);
    }
    for (int i = 0; ok && i < pageCount; ++i) {
        auto pageData = report.pages().page(i);
        // The store gives nullptr when its cache file cannot be read. Returning without commit()
        // keeps a partial report from replacing an existing regular file.
        if (!pageData) {
            *error = u"Stránku %1 nelze přečíst z dočasného souboru, sestava nebyla uložena."_s.arg(i + 1);
            return false;
        }
        ok = blocks.write(encodePage(*pageData));
    }
    if (!ok) {
        *error = u"Soubor %1 nelze uložit: %2"_s.arg(path, out.writeError());
        return false;
    }
    return out.commit(error);
}

std::unique_ptr<PreparedReport> loadPreparedReport(const QString& path, QString* error, PageStore::Mode mode)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"Soubor %1 nelze otevřít: %2"_s.arg(path, file.errorString());
        return nullptr;
    }
    const auto damaged = [&](const QString& what) {
        *error = u"Soubor %1 není připravená sestava nebo je poškozený (%2)."_s.arg(path, what);
        return nullptr;
    };

    char head[sizeof magic];
    std::uint16_t version = 0;
    if (file.read(head, sizeof head) != sizeof head || std::memcmp(head, magic, sizeof magic) != 0)
        return damaged(u"chybí úvodní značka"_s);
    if (file.read(reinterpret_cast<char*>(&version), sizeof version) != sizeof version)
        return damaged(u"chybí verze"_s);
    // A newer version is reported apart from damage, as the file itself may be intact.
    if (version > fileVersion) {
        *error = u"Soubor %1 uložila novější verze programu (verze formátu %2); tato verze umí nejvýš %3."_s.arg(path)
                     .arg(version)
                     .arg(fileVersion);
        return nullptr;
    }

    BlockReader blocks(file);
    QByteArray block;
    if (!blocks.read(block))
        return damaged(u"hlavička"_s);
    auto report = std::make_unique<PreparedReport>(mode);
    detail::ByteReader h(block);
    ReportInfo& info = report->info();
    info.title = h.string();
    info.author = h.string();
    info.subject = h.string();
    info.description = h.string();
    info.created = QDateTime::fromString(h.string(), Qt::ISODateWithMs);
    // Pages and pictures follow in blocks of their own: only a sanity cap here.
    const std::uint64_t pageCount = h.varint();
    const std::size_t fontCount = h.count(11);
    for (std::size_t i = 0; i < fontCount && h.ok(); ++i) {
        FontKey f;
        f.family = h.string();
        f.sizePt = h.f64();
        f.bold = h.u8() != 0;
        f.italic = h.u8() != 0;
        if (f.sizePt <= 0 || f.sizePt > 1000)
            return damaged(u"písmo %1"_s.arg(i + 1));
        report->fontId(f);
    }
    const std::uint64_t imageCount = h.varint();
    // fontId() merges equal fonts, which would shift the ids that pages use: a list A, B, A leaves
    // 2 entries for a count of 3 and is refused. The caps must be tested before readOutline(),
    // where pageCount is cast to int, and atEnd() holds only once the outline has been read.
    if (!h.ok() || pageCount > maxPages || imageCount > maxImages || report->fontCount() != fontCount
        || !readOutline(h, report->outline(), int(pageCount), 0) || !h.atEnd())
        return damaged(u"hlavička"_s);

    for (std::uint64_t i = 0; i < imageCount; ++i) {
        if (!blocks.read(block))
            return damaged(u"obrázek %1"_s.arg(i + 1));
        detail::ByteReader r(block);
        ImageData image;
        image.format = r.string().toLatin1();
        const std::size_t size = r.count(1);
        if (!r.ok() || size != r.remaining())
            return damaged(u"obrázek %1"_s.arg(i + 1));
        image.source = block.right(qsizetype(size));
        if (!image.image.loadFromData(image.source, image.format.constData()))
            return damaged(u"obrázek %1"_s.arg(i + 1));
        // Other pictures keep just the decoded image, so saving the report again encodes them as
        // PNG.
        if (image.format != "jpeg" && image.format != "jpg")
            image.source.clear(); // only JPEG bytes are passed through as they are
        report->addImage(std::move(image));
    }

    for (std::uint64_t i = 0; i < pageCount; ++i) {
        PreparedPage pageData;
        // Checked before append(), so that no page with an unknown id enters the store: with 2
        // fonts, a run naming font 2 is refused.
        if (!blocks.read(block) || !decodePage(block, pageData)
            || !refersToKnownTables(pageData, fontCount, imageCount))
            return damaged(u"stránka %1"_s.arg(i + 1));
        report->pages().append(std::move(pageData));
    }
    if (!file.atEnd())
        return damaged(u"data za poslední stránkou"_s);
    // Marks the store as finished, as after a fill, so a viewer polling finished() knows that the
    // page count is final.
    report->pages().finish();
    return report;
}

} // namespace sestava::page
