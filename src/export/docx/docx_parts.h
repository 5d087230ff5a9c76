#pragma once
// The fixed parts of a Word 2007 XML package around document.xml: content
// types, relationships, styles, settings and the document's properties.

#include "page/prepared_report.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace sestava::exporting::docx {

// A picture stored in word/media, referenced from document.xml by `relationId`.
struct MediaPart {
    QString relationId; // "rIdImg1"
    QString fileName;   // "image1.png"
    QByteArray bytes;
};

QByteArray contentTypesPart();
QByteArray packageRelationsPart();
QByteArray documentRelationsPart(const std::vector<MediaPart>& media);
// Styles whose defaults take `family` and `sizePt`: texts only say what differs.
QByteArray stylesPart(const QString& family, double sizePt);
QByteArray settingsPart();
QByteArray corePropertiesPart(const page::ReportInfo& info);
QByteArray appPropertiesPart();

} // namespace sestava::exporting::docx
