#pragma once
// The <Styles> of an XML spreadsheet: one style per distinct cell look,
// numbered as they come, written once all are known.

#include "export/grid/grid_builder.h"

#include <QByteArray>
#include <QHash>

namespace sestava::exporting {

class XmlStyles {
public:
    // `background` false leaves fills out.
    explicit XmlStyles(bool background) : m_background(background) {}

    // The style id ("s3") of a cell with this style and number format.
    QByteArray id(const CellStyle& style, const QString& numberFormat);
    // The whole <Styles> element.
    QByteArray xml() const;

private:
    bool m_background;
    QHash<QByteArray, QByteArray> m_ids;
    QByteArray m_xml;
};

// Text escaped for XML content and attribute values.
QByteArray xmlEscaped(const QString& text);

} // namespace sestava::exporting
