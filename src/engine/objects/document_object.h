#pragma once
// An embedded document: a file of any type (a spreadsheet, a drawing) held
// in the template or linked by a path below the template's folder, printed
// as its preview picture. The program can open the document with the
// desktop's application for its type.

#include "model/report_object.h"
#include "model/value_types.h"

#include <QByteArray>

namespace sestava {

class DocumentObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "document")
    Q_CLASSINFO("offeredByHost", "true")
    // Both stored base64 as child elements.
    Q_CLASSINFO("elementProperties", "data:documentData,preview:preview")
public:
    // A linked document, relative to the template's folder, never above it.
    Q_PROPERTY(QString file MEMBER file NOTIFY changed)
    // The embedded document's bytes and its file name (which gives its type).
    Q_PROPERTY(QString fileName MEMBER fileName NOTIFY changed)
    Q_PROPERTY(QByteArray data MEMBER data NOTIFY changed)
    // The picture printed for it (PNG, JPEG, ...); a document that is itself
    // a picture prints without one.
    Q_PROPERTY(QByteArray preview MEMBER preview NOTIFY changed)
    Q_PROPERTY(sestava::Frame frame MEMBER frame NOTIFY changed)

    explicit DocumentObject(QObject* parent = nullptr);

    QString file;
    QString fileName;
    QByteArray data;
    QByteArray preview;
    Frame frame;

    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

// The absolute path of a linked document `file` below `templateFolder`;
// empty when the path is absolute, climbs with "..", leads out of the
// folder through a link or names no file (`error` says which, in Czech).
QString linkedDocumentPath(const QString& templateFolder, const QString& file, QString* error);

} // namespace sestava
