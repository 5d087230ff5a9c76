#pragma once
// The prepared report: what a fill produces and every output reads.
// Pages stream into the page store while the fill runs; fonts and images are
// shared tables so that pages stay small and exporters embed each once.

#include "page/page_items.h"
#include "page/page_store.h"

#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QString>

#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace sestava::page {

struct FontKey {
    QString family;
    double sizePt = 10.0;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct ImageData {
    QImage image;      // decoded picture
    QByteArray source; // original file bytes (kept for JPEG pass-through), may be empty
    QByteArray format; // "jpeg", "png", ... of `source`
};

struct OutlineEntry {
    QString title;
    int page = 0;
    double y = 0.0; // mm from the page top
    std::vector<OutlineEntry> children;
};

struct ReportInfo {
    QString title;
    QString author;
    QString subject;
    QString description;
    QDateTime created;
};

class PreparedReport {
public:
    explicit PreparedReport(PageStore::Mode mode = PageStore::Mode::Memory);

    PageStore& pages() { return *m_pages; }
    const PageStore& pages() const { return *m_pages; }

    // Thread-safe: the fill adds while a viewer reads.
    FontId fontId(const FontKey& key);
    // An id outside the table (damaged input) gives a default FontKey.
    FontKey font(FontId id) const;
    std::vector<FontKey> fonts() const;
    std::size_t fontCount() const;

    ImageId addImage(ImageData image);
    // An id outside the table gives an empty ImageData.
    ImageData image(ImageId id) const;
    std::size_t imageCount() const;

    std::vector<OutlineEntry>& outline() { return m_outline; }
    const std::vector<OutlineEntry>& outline() const { return m_outline; }

    ReportInfo& info() { return m_info; }
    const ReportInfo& info() const { return m_info; }

    // Number of pages once the fill has finished; until then the page count so far.
    int totalPages() const;

private:
    std::unique_ptr<PageStore> m_pages;
    mutable std::mutex m_mutex;
    std::vector<FontKey> m_fonts;
    std::vector<ImageData> m_images;
    std::vector<OutlineEntry> m_outline;
    ReportInfo m_info;
};

} // namespace sestava::page
