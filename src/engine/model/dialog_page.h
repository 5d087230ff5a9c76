#pragma once
// A dialog page of the template: a form the engine shows before it prepares
// the report, so that the user can choose what the report prints (an
// invoice number, a period). Its controls are its children, in Tab order;
// sizes are in mm like everything else in a template.

#include "model/report_item.h"

#include <QDate>
#include <QVariant>

#include <vector>

namespace sestava {

class DialogControl;
class DialogValueControl;

class DialogPage : public ReportItem {
    Q_OBJECT
    Q_CLASSINFO("element", "dialog")
    // A host program may allow no dialogs (FillOptions::hostKinds).
    Q_CLASSINFO("offeredByHost", "true")
    Q_PROPERTY(QString caption MEMBER caption NOTIFY changed)
    Q_PROPERTY(double width MEMBER width NOTIFY changed)
    Q_PROPERTY(double height MEMBER height NOTIFY changed)
    // Handlers: functions of the report script, called before the page is
    // shown and after the user confirmed it.
    Q_PROPERTY(QString onBeforeShow MEMBER onBeforeShow NOTIFY changed)
    Q_PROPERTY(QString onOk MEMBER onOk NOTIFY changed)
public:
    using ReportItem::ReportItem;

    QString caption;
    double width = 100.0;
    double height = 50.0;
    QString onBeforeShow;
    QString onOk;

    // The page the engine makes for the report's asked variables, not one
    // of the template (set by the engine, never stored).
    bool asksVariables = false;

    // Direct child controls, in Tab order.
    std::vector<DialogControl*> controls() const;
    // Every control with a value, group boxes' ones included, in Tab order.
    std::vector<DialogValueControl*> valueControls() const;

    bool acceptsChild(const ReportItem& child) const override;
};

// Base of every control of a dialog page. Positions are relative to the
// page, or to the group box that holds the control.
class DialogControl : public ReportItem {
    Q_OBJECT
    Q_PROPERTY(double left MEMBER left NOTIFY changed)
    Q_PROPERTY(double top MEMBER top NOTIFY changed)
    Q_PROPERTY(double width MEMBER width NOTIFY changed)
    Q_PROPERTY(double height MEMBER height NOTIFY changed)
    Q_PROPERTY(bool enabled MEMBER enabled NOTIFY changed)
    Q_PROPERTY(bool visible MEMBER visible NOTIFY changed)
    // Handlers: a click (buttons, check and radio buttons) and a change of
    // the value, both functions of the report script.
    Q_PROPERTY(QString onClick MEMBER onClick NOTIFY changed)
    Q_PROPERTY(QString onChange MEMBER onChange NOTIFY changed)
public:
    explicit DialogControl(QObject* parent = nullptr);

    double left = 0.0;
    double top = 0.0;
    double width = 30.0;
    double height = 6.0;
    bool enabled = true;
    bool visible = true;
    QString onClick;
    QString onChange;
};

class DialogLabel : public DialogControl {
    Q_OBJECT
    Q_CLASSINFO("element", "label")
    Q_PROPERTY(QString caption MEMBER caption NOTIFY changed)
public:
    using DialogControl::DialogControl;
    QString caption;
};

// A push button; Ok and Cancel close the page, Plain only runs onClick.
class DialogButton : public DialogControl {
    Q_OBJECT
    Q_CLASSINFO("element", "button")
public:
    enum class Role { Plain, Ok, Cancel };
    Q_ENUM(Role)
    Q_PROPERTY(QString caption MEMBER caption NOTIFY changed)
    Q_PROPERTY(Role role MEMBER role NOTIFY changed)

    using DialogControl::DialogControl;
    QString caption;
    Role role = Role::Plain;
};

// A frame with a caption around controls (its children). Radio buttons in
// one group box exclude each other.
class DialogGroupBox : public DialogControl {
    Q_OBJECT
    Q_CLASSINFO("element", "groupBox")
    Q_PROPERTY(QString caption MEMBER caption NOTIFY changed)
public:
    using DialogControl::DialogControl;
    QString caption;

    std::vector<DialogControl*> controls() const;
    bool acceptsChild(const ReportItem& child) const override;
};

} // namespace sestava
