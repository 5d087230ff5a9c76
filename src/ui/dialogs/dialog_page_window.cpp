/*
 * Runs one dialog page: it builds the widgets, passes the user's edits and clicks to the event
 * handlers, and closes as accepted or rejected. After a handler succeeds, all widgets are loaded
 * again, since it may have changed any control. The OK button and the Enter key handled here end
 * in tryAccept(), which lets the page close only when no value is missing.
 */
#include "dialogs/dialog_page_window.h"

#include "model/dialog_controls.h"
#include "run/dialog_host.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace sestava::dialogs {

namespace {

// Room under the template's controls for the message about a missing value.
constexpr double kMessageHeight = 6.0;

} // namespace

DialogPageWindow::DialogPageWindow(DialogPage& page, run::DialogEvents& events, const QString& fallbackTitle,
                                   QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_events(events)
{
    setObjectName(page.name());
    setWindowTitle(page.caption.isEmpty() ? fallbackTitle : page.caption);
    // The extra strip holds the message. At 96 dpi a page 100 mm high gives a window of 401
    // pixels, with the message at 378 and 23 high.
    setFixedSize(pixels(page.width, *this), pixels(page.height + kMessageHeight, *this));

    ControlSignals notify;
    notify.changed = [this](DialogControl& control) { changed(control); };
    notify.clicked = [this](DialogControl& control) { clicked(control); };
    notify.accept = [this] { tryAccept(); };
    notify.cancel = [this] { reject(); };
    for (DialogControl* control : page.controls())
        makeControlWidgets(*control, *this, notify, m_widgets);

    m_message = new QLabel(this);
    m_message->setObjectName(u"chybiHodnota"_s);
    m_message->setStyleSheet(u"color: #b00000;"_s);
    m_message->setGeometry(pixels(2.0, *this), pixels(page.height, *this), pixels(page.width - 4.0, *this),
                           pixels(kMessageHeight, *this));

    // Tab goes through the controls in the template's order.
    QWidget* previous = nullptr;
    // m_widgets already has the children of group boxes in place, so one pass links them all.
    // Labels and group boxes are skipped, and the first widget that takes focus gets it.
    for (const auto& widget : m_widgets) {
        QWidget* focus = widget->focusWidget();
        if (!focus)
            continue;
        if (previous)
            setTabOrder(previous, focus);
        else
            focus->setFocus();
        previous = focus;
    }
    loadAll();
}

DialogPageWindow::~DialogPageWindow() = default;

void DialogPageWindow::loadAll()
{
    m_loading = true;
    for (const auto& widget : m_widgets)
        widget->load();
    m_loading = false;
}

void DialogPageWindow::changed(DialogControl& control)
{
    // Loading a checked radio button switches off its neighbour, whose signals are not blocked.
    // That change still reaches the control, but must not call the handler and start another load.
    if (m_loading)
        return;
    m_message->clear();
    afterHandler(m_events.changed(control));
}

// Needs no m_loading check: the setters used by a load do not emit clicked.
void DialogPageWindow::clicked(DialogControl& control)
{
    afterHandler(m_events.clicked(control));
}

void DialogPageWindow::afterHandler(bool ok)
{
    if (!ok) {
        // Lets failed() tell a handler's failure from the user's own cancel.
        m_failed = true;
        reject();
        return;
    }
    loadAll();
}

void DialogPageWindow::tryAccept()
{
    for (DialogValueControl* control : m_page.valueControls()) {
        if (!control->lacksValue())
            continue;
        // Only the first missing value is named; the next one comes up at the next attempt. The
        // message stays until a control changes.
        m_message->setText(u"Vyplňte prosím: %1."_s.arg(control->displayName()));
        for (const auto& widget : m_widgets)
            if (widget->widget()->objectName() == control->name() && widget->focusWidget())
                widget->focusWidget()->setFocus();
        return;
    }
    accept();
}

void DialogPageWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter confirms from any control (a memo keeps it for its new line);
    // without a default button QDialog would ignore it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && !qobject_cast<QPlainTextEdit*>(focusWidget())) {
        tryAccept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace sestava::dialogs
