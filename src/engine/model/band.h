#pragma once
// A band of a page. Bands nest to say how they print:
//  - page level: report title/summary, page header/footer, column header/footer,
//    overlay, and the data bands (master data, or a group header wrapping one);
//  - a data band holds its data header, data footer, child band and nested data
//    bands (detail, subdetail, ...), which print once per row of the data band;
//  - a group header holds a nested group header or one data band, its group
//    footer and a child band;
//  - any band may hold one child band, printed right after it.
// Besides sub-bands, a band's children are its objects (ReportObject).

#include "model/report_item.h"

namespace sestava {

class ReportObject;

class Band : public ReportItem {
    Q_OBJECT
    Q_CLASSINFO("element", "band")
    // The type says what a band is, so files show it even for the default.
    Q_CLASSINFO("alwaysWritten", "type")
public:
    enum class Type {
        ReportTitle, ReportSummary, PageHeader, PageFooter, ColumnHeader, ColumnFooter,
        DataHeader, DataFooter, MasterData, DetailData, SubdetailData,
        GroupHeader, GroupFooter, Child, Overlay
    };
    Q_ENUM(Type)
    enum class ColumnOrder { AcrossThenDown, DownThenAcross };
    Q_ENUM(ColumnOrder)

    Q_PROPERTY(Type type MEMBER type NOTIFY changed)
    Q_PROPERTY(double height MEMBER height NOTIFY changed)
    Q_PROPERTY(bool canGrow MEMBER canGrow NOTIFY changed)
    Q_PROPERTY(bool canShrink MEMBER canShrink NOTIFY changed)
    // Expression; empty means always visible.
    Q_PROPERTY(QString visibleIf MEMBER visibleIf NOTIFY changed)
    Q_PROPERTY(bool startNewPage MEMBER startNewPage NOTIFY changed)
    Q_PROPERTY(bool printOnFirstPage MEMBER printOnFirstPage NOTIFY changed)
    Q_PROPERTY(bool printOnLastPage MEMBER printOnLastPage NOTIFY changed)
    Q_PROPERTY(bool keepTogether MEMBER keepTogether NOTIFY changed)
    Q_PROPERTY(bool keepChild MEMBER keepChild NOTIFY changed)
    // Data header, column header and group header: print again on each new page.
    Q_PROPERTY(bool reprintOnNewPage MEMBER reprintOnNewPage NOTIFY changed)
    // Data bands: the data set whose rows the band prints.
    Q_PROPERTY(QString dataSet MEMBER dataSet NOTIFY changed)
    // Data bands without a data set: print this many times.
    Q_PROPERTY(int rowCount MEMBER rowCount NOTIFY changed)
    // Data bands: expression; rows for which it is false are skipped.
    Q_PROPERTY(QString filter MEMBER filter NOTIFY changed)
    // Group header: the expression whose change starts a new group.
    Q_PROPERTY(QString condition MEMBER condition NOTIFY changed)
    // Data bands: label columns inside the band (count, width, gap, order).
    Q_PROPERTY(int columns MEMBER columns NOTIFY changed)
    Q_PROPERTY(double columnWidth MEMBER columnWidth NOTIFY changed)
    Q_PROPERTY(double columnGap MEMBER columnGap NOTIFY changed)
    Q_PROPERTY(ColumnOrder columnOrder MEMBER columnOrder NOTIFY changed)
    // Expression; when set, each printed band adds an outline entry.
    Q_PROPERTY(QString outlineText MEMBER outlineText NOTIFY changed)
    Q_PROPERTY(QString onBeforePrint MEMBER onBeforePrint NOTIFY changed)
    Q_PROPERTY(QString onAfterPrint MEMBER onAfterPrint NOTIFY changed)
    Q_PROPERTY(QString onAfterData MEMBER onAfterData NOTIFY changed)

    explicit Band(QObject* parent = nullptr);

    Type type = Type::MasterData;
    double height = 10.0;
    bool canGrow = false;
    bool canShrink = false;
    QString visibleIf;
    bool startNewPage = false;
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    bool keepTogether = false;
    bool keepChild = false;
    bool reprintOnNewPage = false;
    QString dataSet;
    int rowCount = 0;
    QString filter;
    QString condition;
    int columns = 1;
    double columnWidth = 0.0;
    double columnGap = 0.0;
    ColumnOrder columnOrder = ColumnOrder::AcrossThenDown;
    QString outlineText;
    QString onBeforePrint;
    QString onAfterPrint;
    QString onAfterData;

    bool isDataBand() const;
    std::vector<Band*> subBands() const;
    std::vector<ReportObject*> objects() const;
    // The sub-band of a type (first one), or nullptr.
    Band* subBand(Type t) const;

    bool acceptsChild(const ReportItem& child) const override;
};

} // namespace sestava
