#pragma once
// Formatted text: paragraphs, lists and simple tables written in a small
// HTML subset, with [expression] inserts printed as plain text. It grows and
// is cut between pages as a text object is.

#include "model/report_object.h"
#include "model/value_types.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>

namespace sestava {

class RichTextObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "richtext")
    Q_CLASSINFO("offeredByHost", "true")
    Q_CLASSINFO("elementProperties", "text:html")
public:
    // The HTML subset of io/format.md.
    Q_PROPERTY(QString text MEMBER text NOTIFY changed)
    // What the text starts with before its tags change it.
    Q_PROPERTY(QFont font MEMBER font NOTIFY changed)
    Q_PROPERTY(QColor textColor MEMBER textColor NOTIFY changed)
    Q_PROPERTY(QColor fill MEMBER fill NOTIFY changed)
    Q_PROPERTY(sestava::Frame frame MEMBER frame NOTIFY changed)
    Q_PROPERTY(QMarginsF padding MEMBER padding NOTIFY changed)
    Q_PROPERTY(double lineSpacing MEMBER lineSpacing NOTIFY changed) // factor
    Q_PROPERTY(bool canGrow MEMBER canGrow NOTIFY changed)
    Q_PROPERTY(bool canShrink MEMBER canShrink NOTIFY changed)

    explicit RichTextObject(QObject* parent = nullptr);

    QString text;
    QFont font;
    QColor textColor = Qt::black;
    QColor fill; // invalid: transparent
    Frame frame;
    QMarginsF padding{0.5, 0.5, 0.5, 0.5};
    double lineSpacing = 1.0;
    bool canGrow = true;
    bool canShrink = false;

    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

} // namespace sestava
