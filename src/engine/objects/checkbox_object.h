#pragma once
// A check box whose mark shows the value of an expression.

#include "model/report_object.h"

#include <QColor>
#include <QFont>

namespace sestava {

class CheckBoxObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "checkbox")
    Q_CLASSINFO("offeredByHost", "true")
public:
    enum class Mark { Check, Cross, Character };
    Q_ENUM(Mark)

    // Expression: a bool, a number (not 0 is checked) or the text "ano"/"ne",
    // "true"/"false", "1"/"0"; null and empty text are unchecked.
    Q_PROPERTY(QString checked MEMBER checked NOTIFY changed)
    Q_PROPERTY(Mark mark MEMBER mark NOTIFY changed)
    // The mark of Mark::Character, drawn in `font`.
    Q_PROPERTY(QString character MEMBER character NOTIFY changed)
    Q_PROPERTY(QFont font MEMBER font NOTIFY changed)
    Q_PROPERTY(bool frame MEMBER frame NOTIFY changed)
    Q_PROPERTY(double lineWidth MEMBER lineWidth NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER color NOTIFY changed)
    // Side of the square in mm, centred in the box; 0 takes the box's shorter side.
    Q_PROPERTY(double size MEMBER size NOTIFY changed)

    explicit CheckBoxObject(QObject* parent = nullptr);

    QString checked;
    Mark mark = Mark::Check;
    QString character = QStringLiteral("✓");
    QFont font;
    bool frame = true;
    double lineWidth = 0.26;
    QColor color = Qt::black;
    double size = 0.0;

    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

} // namespace sestava
