#pragma once
// A named set of font, colours, frame and fill that objects refer to by name.
// An object's own non-default values win over its style.

#include "model/report_item.h"
#include "model/value_types.h"

#include <QColor>
#include <QFont>

namespace sestava {

class Style : public ReportItem {
    Q_OBJECT
    Q_CLASSINFO("element", "style")
    Q_PROPERTY(QFont font MEMBER font NOTIFY changed)
    Q_PROPERTY(QColor textColor MEMBER textColor NOTIFY changed)
    Q_PROPERTY(QColor fill MEMBER fill NOTIFY changed)
    Q_PROPERTY(sestava::Frame frame MEMBER frame NOTIFY changed)
public:
    explicit Style(QObject* parent = nullptr);
    QFont font;
    QColor textColor = Qt::black;
    QColor fill;  // invalid: none
    Frame frame;
};

} // namespace sestava
