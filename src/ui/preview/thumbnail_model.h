#pragma once
// Small pictures of the pages for the thumbnails pane, drawn only when the
// list asks for them (a long report has thousands of pages).

#include "page/prepared_report.h"

#include <QAbstractListModel>
#include <QCache>
#include <QImage>

#include <memory>

namespace sestava::preview {

class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int thumbnailWidth = 110; // pixels

    explicit ThumbnailModel(QObject* parent = nullptr);

    void setReport(std::shared_ptr<page::PreparedReport> report);
    // Pages were added to the report (or one was changed).
    void pagesChanged();
    void pageChanged(int index);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::shared_ptr<page::PreparedReport> m_report;
    int m_rows = 0;
    mutable QCache<int, QImage> m_images{200};
};

} // namespace sestava::preview
