#pragma once
// Base of every object kind placed on a band (text, picture, line, shape,
// and the kinds that plug in later). The fill does not know the kinds: it
// asks each object for a filler, which evaluates and lays the object out
// for the current data (see fill/object_filler.h).

#include "model/report_item.h"

#include <QRectF>

#include <memory>

namespace sestava {

class ObjectFiller;
class FillCompiler;

class ReportObject : public ReportItem {
    Q_OBJECT
    Q_PROPERTY(double left MEMBER left NOTIFY changed)
    Q_PROPERTY(double top MEMBER top NOTIFY changed)
    Q_PROPERTY(double width MEMBER width NOTIFY changed)
    Q_PROPERTY(double height MEMBER height NOTIFY changed)
    // Expression; empty means always visible.
    Q_PROPERTY(QString visibleIf MEMBER visibleIf NOTIFY changed)
    Q_PROPERTY(QString style MEMBER style NOTIFY changed)
    Q_PROPERTY(QString onBeforePrint MEMBER onBeforePrint NOTIFY changed)
    Q_PROPERTY(QString onAfterPrint MEMBER onAfterPrint NOTIFY changed)
public:
    using ReportItem::ReportItem;

    double left = 0.0; // mm, relative to the band
    double top = 0.0;
    double width = 30.0;
    double height = 5.0;
    QString visibleIf;
    QString style;
    QString onBeforePrint;
    QString onAfterPrint;

    QRectF geometry() const { return {left, top, width, height}; }

    // Compiles the object's expressions once per fill and returns what
    // prints it row by row. Faults go to the compiler's diagnostics.
    virtual std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const = 0;
};

} // namespace sestava
