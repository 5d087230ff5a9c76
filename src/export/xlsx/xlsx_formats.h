#pragma once
// The workbook's cell formats: one lxw_format per distinct look, made once.

#include "export/grid/grid_builder.h"

#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_format;

namespace sestava::exporting {

class XlsxFormats {
public:
    // `background` false leaves fills out.
    XlsxFormats(lxw_workbook* workbook, bool background) : m_workbook(workbook), m_background(background) {}

    // The format of a cell with this style and spreadsheet number format
    // (empty: General).
    lxw_format* format(const CellStyle& style, const QString& numberFormat);

private:
    lxw_workbook* m_workbook;
    bool m_background;
    QHash<QByteArray, lxw_format*> m_formats;
};

} // namespace sestava::exporting
