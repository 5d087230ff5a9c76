#include "model/report_page.h"

#include "model/band.h"

#include <QRectF>

namespace sestava {

ReportPage::ReportPage(QObject* parent) : ReportItem(parent) {}

QSizeF ReportPage::paperSize(Paper paper)
{
    switch (paper) {
    case Paper::A4: return {210.0, 297.0};
    case Paper::A5: return {148.0, 210.0};
    case Paper::A3: return {297.0, 420.0};
    case Paper::Letter: return {215.9, 279.4};
    case Paper::Legal: return {215.9, 355.6};
    case Paper::Custom: break;
    }
    return {};
}

QSizeF ReportPage::pageSize() const
{
    QSizeF size = paper == Paper::Custom ? QSizeF(paperWidth, paperHeight) : paperSize(paper);
    if (orientation == Orientation::Landscape)
        size.transpose();
    return size;
}

QRectF ReportPage::printableRect() const
{
    const QSizeF size = pageSize();
    return QRectF(leftMargin, topMargin, size.width() - leftMargin - rightMargin,
                  size.height() - topMargin - bottomMargin);
}

std::vector<Band*> ReportPage::bands() const
{
    return childItems<Band>();
}

bool ReportPage::acceptsChild(const ReportItem& child) const
{
    const auto* band = qobject_cast<const Band*>(&child);
    if (!band)
        return false;
    switch (band->type) {
    case Band::Type::ReportTitle:
    case Band::Type::ReportSummary:
    case Band::Type::PageHeader:
    case Band::Type::PageFooter:
    case Band::Type::ColumnHeader:
    case Band::Type::ColumnFooter:
    case Band::Type::Overlay:
    case Band::Type::MasterData:
    case Band::Type::GroupHeader:
        return true;
    default:
        return false;
    }
}

} // namespace sestava
