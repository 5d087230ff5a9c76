#pragma once
// The controls of a dialog page that hold a value. Expressions, scripts and
// query parameters read it by the control's name as Name.value (a query
// parameter's expression "Faktury.value" binds it, never pastes it into the
// SQL); a control that names a report variable in `variable` sets that
// variable to its value when the page is confirmed.

#include "model/dialog_page.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace sestava {

class DialogValueControl : public DialogControl {
    Q_OBJECT
    // The report variable set from the value; empty for none.
    Q_PROPERTY(QString variable MEMBER variable NOTIFY changed)
    // Said where the value is missing and shown as the control's tip.
    Q_PROPERTY(QString description MEMBER description NOTIFY changed)
    // The page cannot be confirmed while the value is empty.
    Q_PROPERTY(bool required MEMBER required NOTIFY changed)
    // The value the user confirmed is offered again next time (kept in the
    // user's settings); otherwise the page starts from the template's value.
    Q_PROPERTY(bool remember MEMBER remember NOTIFY changed)
    // The current value, typed (text, bool, number, date, or a choice's key).
    Q_PROPERTY(QVariant value READ value WRITE setValue STORED false NOTIFY changed)
public:
    using DialogControl::DialogControl;

    QString variable;
    QString description;
    bool required = false;
    bool remember = false;

    virtual QVariant value() const = 0;
    // Takes a value of any type the control can read (text from -p, say);
    // false, leaving the control as it was, when it cannot (a word for a number).
    virtual bool takeValue(const QVariant& value) = 0;
    void setValue(const QVariant& value) { takeValue(value); }

    // A required control whose value is null or empty text.
    bool lacksValue() const;
    // How messages name it: the description, else the name.
    QString displayName() const;
};

// A line or lines of text.
class DialogTextControl : public DialogValueControl {
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER text NOTIFY changed)
public:
    using DialogValueControl::DialogValueControl;
    QString text;
    QVariant value() const override { return text; }
    bool takeValue(const QVariant& value) override;
};

class DialogEdit : public DialogTextControl {
    Q_OBJECT
    Q_CLASSINFO("element", "edit")
public:
    using DialogTextControl::DialogTextControl;
};

class DialogMemo : public DialogTextControl {
    Q_OBJECT
    Q_CLASSINFO("element", "memo")
public:
    explicit DialogMemo(QObject* parent = nullptr);
};

// A captioned control that is on or off.
class DialogToggle : public DialogValueControl {
    Q_OBJECT
    Q_PROPERTY(QString caption MEMBER caption NOTIFY changed)
    Q_PROPERTY(bool checked MEMBER checked NOTIFY changed)
public:
    using DialogValueControl::DialogValueControl;
    QString caption;
    bool checked = false;
    QVariant value() const override { return checked; }
    // "ano"/"ne", "true"/"false", "1"/"0" as well as a bool.
    bool takeValue(const QVariant& value) override;
};

class DialogCheckBox : public DialogToggle {
    Q_OBJECT
    Q_CLASSINFO("element", "checkButton")
public:
    using DialogToggle::DialogToggle;
};

// Radio buttons with the same parent (the page or a group box) exclude each other.
class DialogRadioButton : public DialogToggle {
    Q_OBJECT
    Q_CLASSINFO("element", "radioButton")
public:
    using DialogToggle::DialogToggle;
};

// One item of a combo box or a list box: the key is the value, the text is shown.
struct DialogChoice {
    QVariant key;
    QString text;
};

// A combo box or a list box. Its items are fixed (`items`: one per line,
// "key=shown text", or the text alone as both) or the rows of a data set
// (`dataSet`, with `keyField` as the value and `shownField` shown). `key`
// is the chosen item's key as text.
class DialogChoiceControl : public DialogValueControl {
    Q_OBJECT
    Q_CLASSINFO("elementProperties", "items")
    Q_PROPERTY(QString items MEMBER items NOTIFY changed)
    Q_PROPERTY(QString dataSet MEMBER dataSet NOTIFY changed)
    Q_PROPERTY(QString keyField MEMBER keyField NOTIFY changed)
    Q_PROPERTY(QString shownField MEMBER shownField NOTIFY changed)
    Q_PROPERTY(QString key MEMBER key NOTIFY changed)
public:
    using DialogValueControl::DialogValueControl;

    QString items;
    QString dataSet;
    QString keyField;
    QString shownField;
    QString key;

    // The items as the run loaded them (never stored).
    const std::vector<DialogChoice>& choices() const { return m_choices; }
    void setChoices(std::vector<DialogChoice> choices) { m_choices = std::move(choices); }
    static std::vector<DialogChoice> parseItems(const QString& items);
    // Index of the chosen item in choices(), -1 for none.
    int chosenIndex() const;

    // The chosen item's key with the type the data gave it; the text of
    // `key` when no loaded item has it; null when nothing is chosen.
    QVariant value() const override;
    bool takeValue(const QVariant& value) override;

private:
    std::vector<DialogChoice> m_choices;
};

class DialogComboBox : public DialogChoiceControl {
    Q_OBJECT
    Q_CLASSINFO("element", "comboBox")
public:
    using DialogChoiceControl::DialogChoiceControl;
};

class DialogListBox : public DialogChoiceControl {
    Q_OBJECT
    Q_CLASSINFO("element", "listBox")
public:
    explicit DialogListBox(QObject* parent = nullptr);
};

// A date; an empty one starts as the day the report runs.
class DialogDateEdit : public DialogValueControl {
    Q_OBJECT
    Q_CLASSINFO("element", "dateEdit")
    Q_PROPERTY(QDate date MEMBER date NOTIFY changed)
public:
    using DialogValueControl::DialogValueControl;
    QDate date;
    QVariant value() const override { return date.isValid() ? QVariant(date) : QVariant(); }
    bool takeValue(const QVariant& value) override;
};

// A number within minimum and maximum; with no decimals its value is a whole number.
class DialogNumberEdit : public DialogValueControl {
    Q_OBJECT
    Q_CLASSINFO("element", "numberEdit")
    Q_PROPERTY(double number MEMBER number NOTIFY changed)
    Q_PROPERTY(double minimum MEMBER minimum NOTIFY changed)
    Q_PROPERTY(double maximum MEMBER maximum NOTIFY changed)
    Q_PROPERTY(int decimals MEMBER decimals NOTIFY changed)
public:
    using DialogValueControl::DialogValueControl;
    double number = 0.0;
    double minimum = 0.0;
    double maximum = 999999999.0;
    int decimals = 0;
    QVariant value() const override;
    bool takeValue(const QVariant& value) override;
};

} // namespace sestava
