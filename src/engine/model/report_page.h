#pragma once
// A page of the template: paper, margins, columns, and its bands as children.

#include "model/report_item.h"

#include <QMarginsF>
#include <QSizeF>

#include <span>

namespace sestava {

class Band;

class ReportPage : public ReportItem {
    Q_OBJECT
    Q_CLASSINFO("element", "page")
public:
    enum class Paper { A4, A5, A3, Letter, Legal, Custom };
    Q_ENUM(Paper)
    enum class Orientation { Portrait, Landscape };
    Q_ENUM(Orientation)

    Q_PROPERTY(Paper paper MEMBER paper NOTIFY changed)
    // Used when paper is Custom (mm, portrait sense).
    Q_PROPERTY(double paperWidth MEMBER paperWidth NOTIFY changed)
    Q_PROPERTY(double paperHeight MEMBER paperHeight NOTIFY changed)
    Q_PROPERTY(Orientation orientation MEMBER orientation NOTIFY changed)
    Q_PROPERTY(double leftMargin MEMBER leftMargin NOTIFY changed)
    Q_PROPERTY(double topMargin MEMBER topMargin NOTIFY changed)
    Q_PROPERTY(double rightMargin MEMBER rightMargin NOTIFY changed)
    Q_PROPERTY(double bottomMargin MEMBER bottomMargin NOTIFY changed)
    Q_PROPERTY(int columns MEMBER columns NOTIFY changed)
    Q_PROPERTY(double columnWidth MEMBER columnWidth NOTIFY changed) // 0: split evenly
    Q_PROPERTY(double columnGap MEMBER columnGap NOTIFY changed)
    // A subreport's page: printed only inside the subreport objects that
    // name it, in their width; never on its own, and its paper, margins,
    // columns, page and column headers and footers are not used.
    Q_PROPERTY(bool subreport MEMBER subreport NOTIFY changed)

    explicit ReportPage(QObject* parent = nullptr);

    Paper paper = Paper::A4;
    double paperWidth = 210.0;
    double paperHeight = 297.0;
    Orientation orientation = Orientation::Portrait;
    double leftMargin = 10.0;
    double topMargin = 10.0;
    double rightMargin = 10.0;
    double bottomMargin = 10.0;
    int columns = 1;
    double columnWidth = 0.0;
    double columnGap = 0.0;
    bool subreport = false;

    // Printed size in mm with the orientation applied.
    QSizeF pageSize() const;
    // The printable area (page size less margins), relative to the page's top-left.
    QRectF printableRect() const;
    static QSizeF paperSize(Paper paper); // portrait, mm; empty for Custom

    std::vector<Band*> bands() const;
    bool acceptsChild(const ReportItem& child) const override;
};

// The named paper sizes, the one table every part (fill, page setup, the
// preview's host) reads.
struct PaperFormat {
    ReportPage::Paper paper;
    const char16_t* name; // "A4": the enum's name, also the page setup's key
    double width, height; // mm, portrait
};
std::span<const PaperFormat> paperFormats();
// nullptr for Custom or an unknown name.
const PaperFormat* paperFormat(ReportPage::Paper paper);
const PaperFormat* paperFormat(QStringView name);

} // namespace sestava
