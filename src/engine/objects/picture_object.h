#pragma once
// A picture: a file relative to the template's folder, embedded bytes, or an
// expression giving a file name or the picture's bytes (a data field).

#include "model/report_object.h"
#include "model/value_types.h"

#include <QByteArray>
#include <QColor>

namespace sestava {

class PictureObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "picture")
    // The embedded bytes are stored base64 as an <embedded> child element.
    Q_CLASSINFO("elementProperties", "data:embedded")
public:
    enum class Sizing { Clip, Stretch, KeepAspect };
    Q_ENUM(Sizing)

    Q_PROPERTY(QString file MEMBER file NOTIFY changed)
    // Embedded picture bytes.
    Q_PROPERTY(QByteArray data MEMBER data NOTIFY changed)
    Q_PROPERTY(QString expression MEMBER expression NOTIFY changed)
    Q_PROPERTY(Sizing sizing MEMBER sizing NOTIFY changed)
    Q_PROPERTY(bool center MEMBER center NOTIFY changed)
    Q_PROPERTY(QColor fill MEMBER fill NOTIFY changed)
    Q_PROPERTY(sestava::Frame frame MEMBER frame NOTIFY changed)

    explicit PictureObject(QObject* parent = nullptr);

    QString file;
    QByteArray data;
    QString expression;
    Sizing sizing = Sizing::KeepAspect;
    bool center = true;
    QColor fill;
    Frame frame;

    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

} // namespace sestava
