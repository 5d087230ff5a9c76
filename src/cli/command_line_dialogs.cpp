/*
 * Answers dialog pages without a user: show() walks the page's value controls, puts in the given
 * values and decides between Ok and Cancel. Faults are gathered in one flag instead of ending the
 * walk, so a single run can name several faulty controls. A refusal from the change handler does
 * end it at once.
 */
#include "cli/command_line_dialogs.h"

#include "cli/console.h"
#include "model/dialog_controls.h"

using namespace Qt::StringLiterals;

namespace sestava::cli {

namespace {

// "prvek „Faktura“ (Číslo faktury) dialogu „Výběr faktury“", or for an asked variable "proměnná „cislo“ (Číslo faktury)".
QString describe(const DialogPage& page, const DialogValueControl& control)
{
    QString text = page.asksVariables ? u"Proměnná sestavy „%1“"_s.arg(control.name())
                                      : u"Prvek „%1“"_s.arg(control.name());
    // The description is left out when it only repeats the name.
    if (!control.description.isEmpty() && control.description != control.name())
        text += u" (%1)"_s.arg(control.description);
    if (!page.asksVariables)
        text += u" dialogu „%1“"_s.arg(page.caption.isEmpty() ? page.name() : page.caption);
    return text;
}

QString howToGive(const DialogPage& page, const DialogValueControl& control)
{
    QString text = u"-p %1=HODNOTA"_s.arg(control.name());
    // A dialog control can also get its value through the variable it sets, so both spellings are
    // offered.
    if (!page.asksVariables && !control.variable.isEmpty())
        text += u" nebo -p %1=HODNOTA"_s.arg(control.variable);
    return text;
}

} // namespace

CommandLineDialogs::CommandLineDialogs(NamedValues controls) : m_controls(std::move(controls)) {}

run::DialogHost::Answer CommandLineDialogs::show(DialogPage& page, run::DialogEvents& events)
{
    bool complete = true;
    for (DialogValueControl* control : page.valueControls()) {
        const auto given = m_controls.find(control->name());
        // On a page that asks for variables the given control values are not applied; its controls
        // are only checked for a missing value.
        if (given != m_controls.end() && !page.asksVariables) {
            if (!control->takeValue(given->second)) {
                printError(u"%1 nepřijme hodnotu „%2“ (-p %3=…). Zadejte platnou hodnotu."_s.arg(
                    describe(page, *control), given->second, control->name()));
                complete = false;
                // Skips the check below, so a control with a refused value is not reported a
                // second time as having none.
                continue;
            }
            // As if the user had typed it: the page's handler may follow the change.
            if (!events.changed(*control))
                return Answer::Cancel;
        }
        // Comes after the change handler and also covers controls for which nothing was given.
        if (control->lacksValue()) {
            printError(u"%1 nemá hodnotu. Zadejte ji volbou %2."_s.arg(describe(page, *control),
                                                                       howToGive(page, *control)));
            complete = false;
        }
    }
    return complete ? Answer::Ok : Answer::Cancel;
}

} // namespace sestava::cli
