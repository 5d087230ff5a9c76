#pragma once
// The widget of each dialog control and the way its value goes both ways:
// load() shows what the control holds (the template's value, or what a
// handler set); what the user does is written into the control at once and
// reported to the page (a change, a click).

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace sestava {
class DialogControl;
}

namespace sestava::dialogs {

// How the page learns of the user's doing.
struct ControlSignals {
    std::function<void(DialogControl&)> changed;
    std::function<void(DialogControl&)> clicked;
    std::function<void()> accept; // an OK button
    std::function<void()> cancel; // a Cancel button
};

class ControlWidget {
public:
    virtual ~ControlWidget() = default;
    virtual QWidget* widget() const = 0;
    // Shows the control's properties (value, caption, enabled, visible)
    // without reporting them as the user's changes.
    virtual void load() = 0;
    // The widget that takes the keyboard focus for it (nullptr for a label
    // or a group box).
    virtual QWidget* focusWidget() const { return nullptr; }
};

// Millimetres to device-independent pixels at the screen's resolution.
int pixels(double mm, const QWidget& on);

// The widget for `control` inside `parent`, placed and loaded; a group
// box makes its children's widgets as well (they go to `made`, in Tab order).
void makeControlWidgets(DialogControl& control, QWidget& parent, const ControlSignals& notify,
                        std::vector<std::unique_ptr<ControlWidget>>& made);

} // namespace sestava::dialogs
