#pragma once
// A text object: literal text with [expression] inserts, formatted and laid
// out in its box.

#include "model/report_object.h"
#include "model/value_types.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>

namespace sestava {

class TextObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "text")
    // The text is stored as a <content> child element.
    Q_CLASSINFO("elementProperties", "text:content")
public:
    enum class HAlign { Left, Center, Right, Justify };
    Q_ENUM(HAlign)
    enum class VAlign { Top, Center, Bottom };
    Q_ENUM(VAlign)
    // How an insert's value is shown. Custom uses formatString as given:
    // numbers "#,##0.00" style, dates/times Qt patterns ("d. M. yyyy"),
    // booleans "Ano;Ne".
    enum class Format { None, Number, Currency, Date, Time, DateTime, Boolean, Custom };
    Q_ENUM(Format)

    // May be long and hold line breaks.
    Q_PROPERTY(QString text MEMBER text NOTIFY changed)
    Q_PROPERTY(QFont font MEMBER font NOTIFY changed)
    Q_PROPERTY(QColor textColor MEMBER textColor NOTIFY changed)
    Q_PROPERTY(QColor fill MEMBER fill NOTIFY changed)
    Q_PROPERTY(sestava::Frame frame MEMBER frame NOTIFY changed)
    Q_PROPERTY(HAlign hAlign MEMBER hAlign NOTIFY changed)
    Q_PROPERTY(VAlign vAlign MEMBER vAlign NOTIFY changed)
    Q_PROPERTY(bool wordWrap MEMBER wordWrap NOTIFY changed)
    Q_PROPERTY(bool autoWidth MEMBER autoWidth NOTIFY changed)
    Q_PROPERTY(bool canGrow MEMBER canGrow NOTIFY changed)
    Q_PROPERTY(bool canShrink MEMBER canShrink NOTIFY changed)
    Q_PROPERTY(int rotation MEMBER rotation NOTIFY changed) // 0, 90, 180, 270
    Q_PROPERTY(QMarginsF padding MEMBER padding NOTIFY changed)
    Q_PROPERTY(double lineSpacing MEMBER lineSpacing NOTIFY changed) // factor
    Q_PROPERTY(bool htmlTags MEMBER htmlTags NOTIFY changed)
    Q_PROPERTY(Format format MEMBER format NOTIFY changed)
    Q_PROPERTY(QString formatString MEMBER formatString NOTIFY changed)
    Q_PROPERTY(bool hideZeros MEMBER hideZeros NOTIFY changed)
    Q_PROPERTY(bool suppressRepeated MEMBER suppressRepeated NOTIFY changed)
    // Conditional highlight: when the expression is true, these apply.
    Q_PROPERTY(QString highlightIf MEMBER highlightIf NOTIFY changed)
    Q_PROPERTY(QColor highlightTextColor MEMBER highlightTextColor NOTIFY changed)
    Q_PROPERTY(QColor highlightFill MEMBER highlightFill NOTIFY changed)
    Q_PROPERTY(bool highlightBold MEMBER highlightBold NOTIFY changed)
    // Expression giving a URL; the printed text becomes a link.
    Q_PROPERTY(QString url MEMBER url NOTIFY changed)

    explicit TextObject(QObject* parent = nullptr);

    QString text;
    QFont font;
    QColor textColor = Qt::black;
    QColor fill; // invalid: transparent
    Frame frame;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool autoWidth = false;
    bool canGrow = false;
    bool canShrink = false;
    int rotation = 0;
    QMarginsF padding{0.5, 0.5, 0.5, 0.5};
    double lineSpacing = 1.0;
    bool htmlTags = false;
    Format format = Format::None;
    QString formatString;
    bool hideZeros = false;
    bool suppressRepeated = false;
    QString highlightIf;
    QColor highlightTextColor;
    QColor highlightFill;
    bool highlightBold = false;
    QString url;

    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

} // namespace sestava
