#pragma once
// Holds the pages of a prepared report, in memory or in a temporary file with
// only a bounded window of decoded pages in memory. Appending and reading may
// happen from different threads (fill thread, viewer thread); the signals
// come on the thread that appends, so a viewer on another thread polls
// count() and finished() instead of connecting to them.

#include "page/page_items.h"

#include <QObject>

#include <memory>

namespace sestava::page {

class PageStore : public QObject {
    Q_OBJECT
public:
    enum class Mode { Memory, FileCache };

    explicit PageStore(Mode mode = Mode::Memory, int windowPages = 50);
    ~PageStore() override;

    Mode mode() const;
    int count() const;
    bool finished() const;
    // Why the file cache failed (Czech, for the user); empty while it works.
    QString errorString() const;

    void append(PreparedPage page);
    // Replaces a page already stored (corrections in the preview).
    void replace(int index, PreparedPage page);
    // The page, decoded; nullptr when the index is out of range or the cache
    // file cannot be read.
    std::shared_ptr<const PreparedPage> page(int index) const;
    void clear();
    // Marks the end of the fill; no more pages follow.
    void finish();

signals:
    void pageAdded(int index);
    void pageReplaced(int index);
    void finishedChanged();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sestava::page
