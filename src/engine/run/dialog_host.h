#pragma once
// How a report run asks a person for its dialog pages. The program's window
// shows each page as a modal dialog; the command-line tool answers from -p
// and the controls' own values; tests fake it. The engine calls the host on
// the thread that asked for the dialogs, and the host calls the events back
// on the same thread, while the page is shown.

namespace sestava {
class DialogControl;
class DialogPage;
} // namespace sestava

namespace sestava::run {

// What the page's user does, for the script's handlers. The host writes a
// control's new value into the control before it reports the change, and
// shows the controls anew afterwards: a handler may change any of them.
class DialogEvents {
public:
    virtual ~DialogEvents() = default;
    // False when the handler failed: the host closes the page as cancelled
    // (the run's diagnostics say why).
    virtual bool clicked(DialogControl& control) = 0;
    virtual bool changed(DialogControl& control) = 0;
};

class DialogHost {
public:
    enum class Answer { Ok, Cancel };

    virtual ~DialogHost() = default;
    // Shows `page` with the values its controls hold and returns when the
    // user confirmed it (the controls then hold the values chosen) or
    // cancelled it. Ok only when no control lacks a value.
    virtual Answer show(DialogPage& page, DialogEvents& events) = 0;
};

} // namespace sestava::run
