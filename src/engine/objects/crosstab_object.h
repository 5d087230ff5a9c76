#pragma once
// A cross-table: the rows of a data set summed up by the values of some
// fields down the side (row fields) and others along the top (column
// fields), each cell the SUM, COUNT, AVG, MIN or MAX of a value field, with
// a total for each row, each column and the whole.
//
// It grows down as far as its rows need. Columns that do not fit into the
// object's width go on in a further block below, with the row headers
// printed again: the table prints down first, then across. A block that
// runs over the bottom of a page goes on at the top of the next page under
// its column headers printed again, and the outer row headers show again
// on the first row there.

#include "model/report_object.h"
#include "model/value_types.h"
#include "objects/text_object.h"

#include <QColor>
#include <QFont>

namespace sestava {

class CrossTabObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "crosstab")
    Q_CLASSINFO("offeredByHost", "true")
public:
    enum class Aggregate { Sum, Count, Avg, Min, Max };
    Q_ENUM(Aggregate)
    enum class Sort { Ascending, Descending };
    Q_ENUM(Sort)

    // The data set read; it is opened (with its query parameters evaluated
    // for the current row) each time the table prints, so it must not be the
    // data set of a band around the table.
    Q_PROPERTY(QString dataSet MEMBER dataSet NOTIFY changed)
    // Field names of the data set, outermost first, separated by ";".
    Q_PROPERTY(QString rowFields MEMBER rowFields NOTIFY changed)
    Q_PROPERTY(QString columnFields MEMBER columnFields NOTIFY changed)
    // The field the cells sum up; COUNT without one counts rows.
    Q_PROPERTY(QString valueField MEMBER valueField NOTIFY changed)
    Q_PROPERTY(Aggregate aggregate MEMBER aggregate NOTIFY changed)
    // As a text object's: Custom takes formatString as it stands.
    Q_PROPERTY(sestava::TextObject::Format format MEMBER format NOTIFY changed)
    Q_PROPERTY(QString formatString MEMBER formatString NOTIFY changed)
    Q_PROPERTY(Sort rowSort MEMBER rowSort NOTIFY changed)
    Q_PROPERTY(Sort columnSort MEMBER columnSort NOTIFY changed)
    // A column at the right with each row's total.
    Q_PROPERTY(bool rowTotals MEMBER rowTotals NOTIFY changed)
    // A row at the bottom with each column's total.
    Q_PROPERTY(bool columnTotals MEMBER columnTotals NOTIFY changed)
    Q_PROPERTY(QString totalCaption MEMBER totalCaption NOTIFY changed)
    // mm: each row header's width, each value column's width, each row's height.
    Q_PROPERTY(double rowHeaderWidth MEMBER rowHeaderWidth NOTIFY changed)
    Q_PROPERTY(double columnWidth MEMBER columnWidth NOTIFY changed)
    Q_PROPERTY(double rowHeight MEMBER rowHeight NOTIFY changed)
    Q_PROPERTY(QFont headerFont MEMBER headerFont NOTIFY changed)
    Q_PROPERTY(QColor headerColor MEMBER headerColor NOTIFY changed)
    Q_PROPERTY(QColor headerFill MEMBER headerFill NOTIFY changed)
    Q_PROPERTY(sestava::TextObject::HAlign headerAlign MEMBER headerAlign NOTIFY changed)
    Q_PROPERTY(QFont cellFont MEMBER cellFont NOTIFY changed)
    Q_PROPERTY(QColor cellColor MEMBER cellColor NOTIFY changed)
    Q_PROPERTY(QColor cellFill MEMBER cellFill NOTIFY changed)
    Q_PROPERTY(sestava::TextObject::HAlign cellAlign MEMBER cellAlign NOTIFY changed)
    // Background of the total cells; invalid: that of the other cells.
    Q_PROPERTY(QColor totalFill MEMBER totalFill NOTIFY changed)
    // The frame of every header and cell.
    Q_PROPERTY(sestava::Frame frame MEMBER frame NOTIFY changed)

    explicit CrossTabObject(QObject* parent = nullptr);

    QString dataSet;
    QString rowFields;
    QString columnFields;
    QString valueField;
    Aggregate aggregate = Aggregate::Sum;
    TextObject::Format format = TextObject::Format::None;
    QString formatString;
    Sort rowSort = Sort::Ascending;
    Sort columnSort = Sort::Ascending;
    bool rowTotals = true;
    bool columnTotals = true;
    QString totalCaption = QStringLiteral("Celkem");
    double rowHeaderWidth = 25.0;
    double columnWidth = 20.0;
    double rowHeight = 5.0;
    QFont headerFont;
    QColor headerColor = Qt::black;
    QColor headerFill;
    TextObject::HAlign headerAlign = TextObject::HAlign::Center;
    QFont cellFont;
    QColor cellColor = Qt::black;
    QColor cellFill;
    TextObject::HAlign cellAlign = TextObject::HAlign::Right;
    QColor totalFill;
    Frame frame;

    // The field names of rowFields or columnFields, trimmed, empty ones left out.
    static QStringList fieldList(const QString& fields);

    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

} // namespace sestava
