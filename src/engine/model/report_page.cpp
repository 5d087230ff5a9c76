/*
 * Holds the table of named paper sizes and works out page geometry from it, in mm. pageSize picks
 * the paper and applies the orientation, and printableRect takes the margins off that result.
 * Custom has no table entry, so its size comes from the page's own fields.
 */
#include "model/report_page.h"

#include "model/band.h"

#include <QRectF>

namespace sestava {

namespace {

constexpr PaperFormat formats[] = {
    {ReportPage::Paper::A4, u"A4", 210.0, 297.0},        {ReportPage::Paper::A5, u"A5", 148.0, 210.0},
    {ReportPage::Paper::A3, u"A3", 297.0, 420.0},        {ReportPage::Paper::Letter, u"Letter", 215.9, 279.4},
    {ReportPage::Paper::Legal, u"Legal", 215.9, 355.6},
};

} // namespace

std::span<const PaperFormat> paperFormats()
{
    return formats;
}

const PaperFormat* paperFormat(ReportPage::Paper paper)
{
    for (const PaperFormat& f : formats)
        if (f.paper == paper)
            return &f;
    return nullptr;
}

const PaperFormat* paperFormat(QStringView name)
{
    for (const PaperFormat& f : formats)
        if (name == QStringView(f.name))
            return &f;
    return nullptr;
}

ReportPage::ReportPage(QObject* parent) : ReportItem(parent) {}

QSizeF ReportPage::paperSize(Paper paper)
{
    const PaperFormat* f = paperFormat(paper);
    return f ? QSizeF(f->width, f->height) : QSizeF();
}

QSizeF ReportPage::pageSize() const
{
    QSizeF size = paper == Paper::Custom ? QSizeF(paperWidth, paperHeight) : paperSize(paper);
    // Custom sizes are turned too, so paperWidth and paperHeight must be given as for portrait. A4
    // becomes 297 x 210.
    if (orientation == Orientation::Landscape)
        size.transpose();
    return size;
}

QRectF ReportPage::printableRect() const
{
    const QSizeF size = pageSize();
    // Margins do not turn with the paper. With the default 10 mm margins, A4 portrait gives 190 x
    // 277 at (10, 10), landscape 277 x 190.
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
    // The answer depends on the band's current type, so set the type before asking. A type not
    // listed here is refused as a direct child of the page.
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
