#pragma once
// An object kind for the tests only, with a property of every value type the
// file format knows, so the codec is tested without the real object kinds.

#include "model/report_object.h"
#include "model/value_types.h"

#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QMarginsF>

namespace sestava::test {

class SampleObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "sample")
    Q_CLASSINFO("elementProperties", "note, blob:bytes")
public:
    enum class Mode { First, Second, Third };
    Q_ENUM(Mode)

    Q_PROPERTY(Mode mode MEMBER mode NOTIFY changed)
    Q_PROPERTY(bool flag MEMBER flag NOTIFY changed)
    Q_PROPERTY(int count MEMBER count NOTIFY changed)
    Q_PROPERTY(QString label MEMBER label NOTIFY changed)
    Q_PROPERTY(QString note MEMBER note NOTIFY changed)
    Q_PROPERTY(QFont font MEMBER font NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER color NOTIFY changed)
    Q_PROPERTY(QMarginsF padding MEMBER padding NOTIFY changed)
    Q_PROPERTY(sestava::Frame frame MEMBER frame NOTIFY changed)
    Q_PROPERTY(QDateTime stamp MEMBER stamp NOTIFY changed)
    Q_PROPERTY(QByteArray blob MEMBER blob NOTIFY changed)

    using ReportObject::ReportObject;

    Mode mode = Mode::First;
    bool flag = false;
    int count = 0;
    QString label = QStringLiteral("výchozí");
    QString note;
    QFont font = text_form::defaultFont();
    QColor color = Qt::black;
    QMarginsF padding{0.5, 0.5, 0.5, 0.5};
    Frame frame;
    QDateTime stamp;
    QByteArray blob;

    // Never filled: the format tests only read and write it.
    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

} // namespace sestava::test
