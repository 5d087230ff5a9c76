/*
 * Supplies a list view with one row per page: the page number as text and a small picture, painted
 * when first asked for and then cached by row. The row count is kept apart from the report's, so
 * newly arrived pages count only once pagesChanged announces them. A changed page may keep its old
 * picture until pageChanged drops it from the cache.
 */
#include "preview/thumbnail_model.h"

#include "render/page_painter.h"

#include <QPainter>

namespace sestava::preview {

ThumbnailModel::ThumbnailModel(QObject* parent) : QAbstractListModel(parent) {}

void ThumbnailModel::setReport(std::shared_ptr<page::PreparedReport> report)
{
    beginResetModel();
    m_report = std::move(report);
    m_images.clear();
    m_rows = m_report ? m_report->pages().count() : 0;
    endResetModel();
}

void ThumbnailModel::pagesChanged()
{
    const int now = m_report ? m_report->pages().count() : 0;
    if (now > m_rows) {
        // The last row is inclusive: growing from 3 to 5 pages announces rows 3 and 4.
        beginInsertRows({}, m_rows, now - 1);
        m_rows = now;
        endInsertRows();
    }
}

void ThumbnailModel::pageChanged(int index)
{
    m_images.remove(index);
    emit dataChanged(this->index(index), this->index(index), {Qt::DecorationRole});
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_report)
        return {};
    const int row = index.row();
    if (role == Qt::DisplayRole)
        return QString::number(row + 1);
    if (role != Qt::DecorationRole)
        return {};
    if (QImage* cached = m_images.object(row))
        return *cached;
    auto pageData = m_report->pages().page(row);
    if (!pageData || pageData->size.width() <= 0)
        return {};
    const double scale = thumbnailWidth / pageData->size.width();
    auto* image = new QImage(QSize(thumbnailWidth, qRound(pageData->size.height() * scale)),
                             QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::white);
    {
        // The scope ends the painter before the image is copied and handed over.
        QPainter painter(image);
        painter.setRenderHint(QPainter::Antialiasing);
        render::PaintOptions options;
        options.scale = scale;
        render::paintPage(painter, *pageData, *m_report, options);
        painter.setPen(Qt::gray);
        painter.drawRect(image->rect().adjusted(0, 0, -1, -1));
    }
    // Taken before the insert, because the cache owns the image from then on and may delete it.
    const QImage copy = *image;
    m_images.insert(row, image);
    return copy;
}

} // namespace sestava::preview
