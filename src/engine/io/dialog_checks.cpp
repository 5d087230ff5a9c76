/*
 * Walks the dialog pages and the controls nested in them, and adds an error for each value out of
 * range and each name the report does not know. No check stops the others, so one run lists all
 * the faults it finds. Nothing is returned: the caller sees the outcome in the diagnostics alone.
 */
#include "io/dialog_checks.h"

#include "io/item_description.h"
#include "model/data_items.h"
#include "model/dialog_controls.h"
#include "model/report.h"

#include <cmath>

namespace sestava::io {

namespace {

// As for objects on a band: no dialog is larger than paper.
constexpr double kMaxLength = 10000.0;

void error(const ReportItem& item, const QString& message, Diagnostics& out)
{
    out.add(itemDiagnostic(item, Severity::Error, message));
}

// Both ends of the range are allowed. Sizes start at 0, while positions are signed and may reach
// -10000, so -5 is a valid `left` but not a valid width. NaN and infinity fail in either case.
bool withinLength(double value, bool signedValue)
{
    return std::isfinite(value) && value >= (signedValue ? -kMaxLength : 0.0) && value <= kMaxLength;
}

void checkSize(const ReportItem& item, double width, double height, Diagnostics& out)
{
    if (!withinLength(width, false) || !withinLength(height, false))
        error(item,
              QStringLiteral("Rozměry %1 (%2 × %3 mm) nejsou platné; zadejte šířku a výšku od 0 do 10000 mm.")
                  .arg(describeItem(item))
                  .arg(width)
                  .arg(height),
              out);
}

// Without a data set there is nothing to look up and a missing key field is no error. With one, an
// unknown set and a blank key field are reported separately, so a control can get both messages.
void checkChoice(const Report& report, const DialogChoiceControl& choice, Diagnostics& out)
{
    if (choice.dataSet.isEmpty())
        return;
    if (!report.data()->dataSet(choice.dataSet))
        error(choice,
              QStringLiteral("Seznam %1 bere položky z neznámé datové sady „%2“. Opravte název nebo sadu přidejte.")
                  .arg(describeItem(choice), choice.dataSet),
              out);
    if (choice.keyField.trimmed().isEmpty())
        error(choice,
              QStringLiteral("Seznam %1 bere položky z datové sady „%2“, ale nemá zadané pole s klíčem (keyField).")
                  .arg(describeItem(choice), choice.dataSet),
              out);
}

// The casts are tried one after another, not as alternatives, so a control gets the checks of
// every class it derives from.
void checkControl(const Report& report, const DialogControl& control, Diagnostics& out)
{
    checkSize(control, control.width, control.height, out);
    if (!withinLength(control.left, true) || !withinLength(control.top, true))
        error(control,
              QStringLiteral("Poloha %1 je mimo rozsah; zadejte od -10000 do 10000 mm.").arg(describeItem(control)),
              out);
    if (const auto* valued = qobject_cast<const DialogValueControl*>(&control)) {
        if (!valued->variable.isEmpty() && !report.variable(valued->variable))
            error(control,
                  QStringLiteral("Ovládací prvek %1 nastavuje neznámou proměnnou sestavy „%2“. Proměnnou přidejte, "
                                 "nebo opravte její název.")
                      .arg(describeItem(control), valued->variable),
                  out);
    }
    if (const auto* choice = qobject_cast<const DialogChoiceControl*>(&control))
        checkChoice(report, *choice, out);
    if (const auto* number = qobject_cast<const DialogNumberEdit*>(&control)) {
        // Equal bounds pass. The negated form would also report a NaN bound, for which a plain
        // "greater than" is false.
        if (!(number->minimum <= number->maximum))
            error(control,
                  QStringLiteral("Číslo %1 má nejmenší hodnotu větší než největší (%2 a %3).")
                      .arg(describeItem(control))
                      .arg(number->minimum)
                      .arg(number->maximum),
                  out);
        if (number->decimals < 0 || number->decimals > 10)
            error(control,
                  QStringLiteral("Číslo %1 má %2 desetinných míst; zadejte 0 až 10.")
                      .arg(describeItem(control))
                      .arg(number->decimals),
                  out);
    }
    // Controls inside a container get the same checks, to any depth.
    for (const DialogControl* child : control.childItems<DialogControl>())
        checkControl(report, *child, out);
}

} // namespace

void checkDialogPages(const Report& report, Diagnostics& diagnostics)
{
    for (const DialogPage* page : report.dialogPages()) {
        checkSize(*page, page->width, page->height, diagnostics);
        for (const DialogControl* control : page->controls())
            checkControl(report, *control, diagnostics);
    }
}

} // namespace sestava::io
