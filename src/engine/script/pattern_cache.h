#pragma once
// Keeps the last few prepared patterns of a thread, so a report that prints
// the same format on every row prepares it once. Small and linear on purpose:
// a report uses a handful of formats.

#include <QString>

#include <array>
#include <cstddef>
#include <utility>

namespace sestava::script {

template <typename Prepared, std::size_t Size = 8>
class PatternCache {
public:
    template <typename Make>
    const Prepared& get(const QString& pattern, Make&& make)
    {
        for (const Entry& e : m_entries) {
            if (e.used && e.pattern == pattern)
                return e.prepared;
        }
        Entry& e = m_entries[m_next];
        m_next = (m_next + 1) % Size;
        e.pattern = pattern;
        e.prepared = std::forward<Make>(make)(pattern);
        e.used = true;
        return e.prepared;
    }

private:
    struct Entry {
        QString pattern;
        Prepared prepared;
        bool used = false;
    };
    std::array<Entry, Size> m_entries{};
    std::size_t m_next = 0;
};

} // namespace sestava::script
