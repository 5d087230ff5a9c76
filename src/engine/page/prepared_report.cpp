/*
 * Keeps the font and image tables of a report behind one mutex and leaves the pages to their
 * store, which has its own lock. An id is a position in a table, and entries are only added, so an
 * id stays valid once handed out.
 */
#include "page/prepared_report.h"


namespace sestava::page {

PreparedReport::PreparedReport(PageStore::Mode mode)
    : m_pages(std::make_unique<PageStore>(mode))
{
}

FontId PreparedReport::fontId(const FontKey& key)
{
    const std::lock_guard lock(m_mutex);
    // A report uses a handful of fonts, so a linear scan beats hashing here.
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i] == key)
            return static_cast<FontId>(i);
    }
    // Ids run from 0 to 65535; with all 65536 taken, a new font falls back to the first entry.
    if (m_fonts.size() > std::numeric_limits<FontId>::max())
        return 0;
    m_fonts.push_back(key);
    return static_cast<FontId>(m_fonts.size() - 1);
}

FontKey PreparedReport::font(FontId id) const
{
    const std::lock_guard lock(m_mutex);
    return id < m_fonts.size() ? m_fonts[id] : FontKey{};
}

// Returns a copy, since a later fontId() may move the elements once the lock is released.
std::vector<FontKey> PreparedReport::fonts() const
{
    const std::lock_guard lock(m_mutex);
    return m_fonts;
}

std::size_t PreparedReport::fontCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_fonts.size();
}

ImageId PreparedReport::addImage(ImageData image)
{
    const std::lock_guard lock(m_mutex);
    m_images.push_back(std::move(image));
    return static_cast<ImageId>(m_images.size() - 1);
}

ImageData PreparedReport::image(ImageId id) const
{
    const std::lock_guard lock(m_mutex);
    return id < m_images.size() ? m_images[id] : ImageData{};
}

std::size_t PreparedReport::imageCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_images.size();
}

int PreparedReport::totalPages() const
{
    return m_pages->count();
}

} // namespace sestava::page
