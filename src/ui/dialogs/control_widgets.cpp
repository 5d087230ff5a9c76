/*
 * Gives each kind of dialog control its Qt widget and keeps the two in step. makeControlWidgets()
 * picks a wrapper by the control's kind and descends into group boxes; the caller then runs
 * load(), which copies the control's properties into the widget with that widget's signals
 * blocked. The other way round, an edit is written into the control first and then reported
 * through ControlSignals. The wrappers own neither side: the Qt parent deletes the widgets, and
 * the controls must outlive the wrappers.
 */
#include "dialogs/control_widgets.h"

#include "model/dialog_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cmath>

namespace sestava::dialogs {

namespace {

// What every control's widget shares: its place, and whether it is enabled
// and shown.
template <class Control, class Widget>
class Bound : public ControlWidget {
public:
    // The place is worked out once, here; load() does not move the widget. The value is not shown
    // yet, because a derived show() cannot be reached from a base constructor, so a load() has to
    // follow.
    Bound(Control& control, Widget* widget, QWidget& parent) : m_control(control), m_widget(widget)
    {
        m_widget->setGeometry(pixels(control.left, parent), pixels(control.top, parent), pixels(control.width, parent),
                              pixels(control.height, parent));
        // DialogPageWindow::tryAccept() looks the widget up by this name when the control lacks a
        // value.
        m_widget->setObjectName(control.name());
    }
    QWidget* widget() const override { return m_widget; }
    QWidget* focusWidget() const override { return m_widget->focusPolicy() == Qt::NoFocus ? nullptr : m_widget; }
    void load() final
    {
        // Setters such as setChecked() or setValue() emit the same signals as the user's edits;
        // unblocked, a load would write back into the control and report a change. The blocker
        // covers this widget alone, not a neighbouring radio button that gets switched off.
        const QSignalBlocker quiet(m_widget);
        m_widget->setEnabled(m_control.enabled);
        m_widget->setVisible(m_control.visible);
        if (auto* valued = qobject_cast<DialogValueControl*>(&m_control); valued && !valued->description.isEmpty())
            m_widget->setToolTip(valued->description);
        show();
    }

protected:
    virtual void show() = 0;
    Control& m_control;
    Widget* m_widget;
};

class LabelWidget final : public Bound<DialogLabel, QLabel> {
public:
    using Bound::Bound;
    QWidget* focusWidget() const override { return nullptr; }
    void show() override { m_widget->setText(m_control.caption); }
};

class ButtonWidget final : public Bound<DialogButton, QPushButton> {
public:
    ButtonWidget(DialogButton& control, QWidget& parent, const ControlSignals& notify)
        : Bound(control, new QPushButton(&parent), parent)
    {
        // Enter confirms the page wherever the focus is, never "clicks" a
        // plain button that happens to have it.
        m_widget->setAutoDefault(false);
        m_widget->setDefault(control.role == DialogButton::Role::Ok);
        // The lambda holds its own copy of notify, because the page builds that object as a local
        // of its constructor. The other wrappers capture it by value for the same reason.
        QObject::connect(m_widget, &QPushButton::clicked, m_widget, [this, notify] {
            // The click is reported before the role acts, so a value that a handler fills in is
            // already there when accept checks for missing ones.
            notify.clicked(m_control);
            if (m_control.role == DialogButton::Role::Ok)
                notify.accept();
            else if (m_control.role == DialogButton::Role::Cancel)
                notify.cancel();
        });
    }
    void show() override { m_widget->setText(m_control.caption); }
};

class GroupWidget final : public Bound<DialogGroupBox, QGroupBox> {
public:
    using Bound::Bound;
    QWidget* focusWidget() const override { return nullptr; }
    void show() override { m_widget->setTitle(m_control.caption); }
};

class LineWidget final : public Bound<DialogEdit, QLineEdit> {
public:
    LineWidget(DialogEdit& control, QWidget& parent, const ControlSignals& notify)
        : Bound(control, new QLineEdit(&parent), parent)
    {
        // Unlike textChanged, textEdited is not emitted by setText(), only by the user's editing.
        QObject::connect(m_widget, &QLineEdit::textEdited, m_widget, [this, notify](const QString& text) {
            m_control.text = text;
            notify.changed(m_control);
        });
    }
    void show() override
    {
        // The page loads its widgets again after a reported edit, so this runs while the user
        // types. Setting even an equal text moves the cursor to the end: after typing x into the
        // middle of abc (abxc), the cursor would jump from position 3 to 4.
        if (m_widget->text() != m_control.text)
            m_widget->setText(m_control.text);
    }
};

class MemoWidget final : public Bound<DialogMemo, QPlainTextEdit> {
public:
    MemoWidget(DialogMemo& control, QWidget& parent, const ControlSignals& notify)
        : Bound(control, new QPlainTextEdit(&parent), parent)
    {
        // Without this, Tab would be typed into the text and the focus could not leave the memo by
        // keyboard.
        m_widget->setTabChangesFocus(true);
        QObject::connect(m_widget, &QPlainTextEdit::textChanged, m_widget, [this, notify] {
            m_control.text = m_widget->toPlainText();
            notify.changed(m_control);
        });
    }
    void show() override
    {
        // setPlainText() resets the cursor and the undo history, so a memo that already shows the
        // text is left alone.
        if (m_widget->toPlainText() != m_control.text)
            m_widget->setPlainText(m_control.text);
    }
};

template <class Control, class Button>
class ToggleWidget final : public Bound<Control, Button> {
public:
    ToggleWidget(Control& control, QWidget& parent, const ControlSignals& notify)
        : Bound<Control, Button>(control, new Button(&parent), parent)
    {
        Button* button = this->m_widget;
        // A radio button turned off by its neighbour changes as well.
        QObject::connect(button, &Button::toggled, button, [this, notify](bool on) {
            this->m_control.checked = on;
            notify.changed(this->m_control);
        });
        // Qt emits toggled before clicked, so the new state has been written into the control by
        // the time the click is reported.
        QObject::connect(button, &Button::clicked, button, [this, notify] { notify.clicked(this->m_control); });
    }
    void show() override
    {
        this->m_widget->setText(this->m_control.caption);
        // Checking a radio button switches off the checked one beside it, whose signals are not
        // blocked, so that one's control is cleared too. If A is on and a handler also sets B,
        // loading B turns A off in the widget and in the control.
        this->m_widget->setChecked(this->m_control.checked);
    }
};

// A combo box or a list: the items stay while the page is shown, only the
// choice moves.
template <class Control, class Widget, void (Widget::*Moved)(int), void (Widget::*Choose)(int)>
class ChoiceWidget final : public Bound<Control, Widget> {
public:
    // Moved is the signal that carries the new row and Choose the setter for it; they are template
    // arguments because the combo box and the list name them differently.
    ChoiceWidget(Control& control, QWidget& parent, const ControlSignals& notify)
        : Bound<Control, Widget>(control, new Widget(&parent), parent)
    {
        QObject::connect(this->m_widget, Moved, this->m_widget, [this, notify](int index) {
            const auto& choices = this->m_control.choices();
            // A row is an index into choices(), since show() adds the items in that order. With
            // two choices, row 1 takes the second key, and row -1 (nothing chosen) gives an empty
            // key.
            this->m_control.key =
                index >= 0 && index < int(choices.size()) ? choices[std::size_t(index)].key.toString() : QString();
            notify.changed(this->m_control);
        });
    }
    void show() override
    {
        // The widget starts empty, so the first load fills it and later ones find equal counts. An
        // empty combo box selects its first item by itself when one is added; the signals blocked
        // in load() keep that from overwriting the control's key.
        if (this->m_widget->count() != int(this->m_control.choices().size()))
            for (const DialogChoice& choice : this->m_control.choices())
                this->m_widget->addItem(choice.text);
        (this->m_widget->*Choose)(this->m_control.chosenIndex());
    }
};

using ComboWidget = ChoiceWidget<DialogComboBox, QComboBox, &QComboBox::currentIndexChanged, &QComboBox::setCurrentIndex>;
using ListWidget = ChoiceWidget<DialogListBox, QListWidget, &QListWidget::currentRowChanged, &QListWidget::setCurrentRow>;

class DateWidget final : public Bound<DialogDateEdit, QDateEdit> {
public:
    DateWidget(DialogDateEdit& control, QWidget& parent, const ControlSignals& notify)
        : Bound(control, new QDateEdit(&parent), parent)
    {
        m_widget->setCalendarPopup(true);
        m_widget->setDisplayFormat(QStringLiteral("d. M. yyyy"));
        QObject::connect(m_widget, &QDateEdit::dateChanged, m_widget, [this, notify](QDate date) {
            m_control.date = date;
            notify.changed(m_control);
        });
    }
    void show() override
    {
        // An invalid date leaves the widget on the day it already shows, and the control's date
        // stays as it is.
        if (m_control.date.isValid())
            m_widget->setDate(m_control.date);
    }
};

class NumberWidget final : public Bound<DialogNumberEdit, QDoubleSpinBox> {
public:
    NumberWidget(DialogNumberEdit& control, QWidget& parent, const ControlSignals& notify)
        : Bound(control, new QDoubleSpinBox(&parent), parent)
    {
        // Czech notation: a decimal comma and, with the separator shown, spaced groups of
        // thousands.
        m_widget->setLocale(QLocale(QLocale::Czech));
        m_widget->setGroupSeparatorShown(true);
        QObject::connect(m_widget, &QDoubleSpinBox::valueChanged, m_widget, [this, notify](double value) {
            m_control.number = value;
            notify.changed(m_control);
        });
    }
    void show() override
    {
        // Decimals and range come before the value, because setValue() rounds to the one and
        // clamps to the other. With one decimal, 12.37 is shown as 12.4, while the control keeps
        // 12.37 until the user edits it.
        m_widget->setDecimals(std::max(0, m_control.decimals));
        m_widget->setRange(m_control.minimum, m_control.maximum);
        m_widget->setValue(m_control.number);
    }
};

// qobject_cast also accepts derived classes, so a kind derived from another one listed here must
// be tried before it.
std::unique_ptr<ControlWidget> makeOne(DialogControl& control, QWidget& parent, const ControlSignals& notify)
{
    if (auto* c = qobject_cast<DialogLabel*>(&control))
        return std::make_unique<LabelWidget>(*c, new QLabel(&parent), parent);
    if (auto* c = qobject_cast<DialogButton*>(&control))
        return std::make_unique<ButtonWidget>(*c, parent, notify);
    if (auto* c = qobject_cast<DialogGroupBox*>(&control))
        return std::make_unique<GroupWidget>(*c, new QGroupBox(&parent), parent);
    if (auto* c = qobject_cast<DialogEdit*>(&control))
        return std::make_unique<LineWidget>(*c, parent, notify);
    if (auto* c = qobject_cast<DialogMemo*>(&control))
        return std::make_unique<MemoWidget>(*c, parent, notify);
    if (auto* c = qobject_cast<DialogCheckBox*>(&control))
        return std::make_unique<ToggleWidget<DialogCheckBox, QCheckBox>>(*c, parent, notify);
    if (auto* c = qobject_cast<DialogRadioButton*>(&control))
        return std::make_unique<ToggleWidget<DialogRadioButton, QRadioButton>>(*c, parent, notify);
    if (auto* c = qobject_cast<DialogComboBox*>(&control))
        return std::make_unique<ComboWidget>(*c, parent, notify);
    if (auto* c = qobject_cast<DialogListBox*>(&control))
        return std::make_unique<ListWidget>(*c, parent, notify);
    if (auto* c = qobject_cast<DialogDateEdit*>(&control))
        return std::make_unique<DateWidget>(*c, parent, notify);
    if (auto* c = qobject_cast<DialogNumberEdit*>(&control))
        return std::make_unique<NumberWidget>(*c, parent, notify);
    return nullptr; // the kind registry knows no other control
}

} // namespace

int pixels(double mm, const QWidget& on)
{
    // Rounds to the nearest pixel: at 96 dpi, 10 mm is 37.8 and gives 38.
    return int(std::lround(mm * on.logicalDpiX() / 25.4));
}

void makeControlWidgets(DialogControl& control, QWidget& parent, const ControlSignals& notify,
                        std::vector<std::unique_ptr<ControlWidget>>& made)
{
    std::unique_ptr<ControlWidget> widget = makeOne(control, parent, notify);
    if (!widget)
        return;
    // Taken before the move below empties the pointer. The children get the group box as their
    // parent, so their positions count from its corner.
    QWidget* holder = widget->widget();
    // The group goes in before its children, which keeps `made` in the order that the page turns
    // into the Tab order. A control of an unknown kind adds nothing.
    made.push_back(std::move(widget));
    if (auto* group = qobject_cast<DialogGroupBox*>(&control))
        for (DialogControl* child : group->controls())
            makeControlWidgets(*child, *holder, notify, made);
}

} // namespace sestava::dialogs
