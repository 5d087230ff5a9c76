/*
 * Turns -p arguments into grouped values in two steps: parseNamedValues() splits the text without
 * knowing the report, then assignParameters() needs the loaded report to tell where a name
 * belongs. Both stop at the first bad entry, set the error text and return nullopt, so the caller
 * does not get a partial set.
 */
#include "cli/parameters.h"

#include "model/data_items.h"
#include "model/dialog_controls.h"
#include "model/report.h"

namespace sestava::cli {

using namespace Qt::StringLiterals;

std::optional<NamedValues> parseNamedValues(const QStringList& arguments, QString* error)
{
    NamedValues values;
    for (const QString& argument : arguments) {
        // The first "=" splits: "A=b=c" gives the name A and the value "b=c". The name is trimmed,
        // the value kept as typed, and "A=" is a valid empty value.
        const qsizetype eq = argument.indexOf(u'=');
        const QString name = eq < 0 ? QString() : argument.left(eq).trimmed();
        if (name.isEmpty()) {
            *error = u"Parametr „"_s + argument + u"“ má mít tvar JMÉNO=HODNOTA."_s;
            return std::nullopt;
        }
        values[name] = argument.mid(eq + 1);
    }
    return values;
}

std::optional<Parameters> assignParameters(const NamedValues& values, const Report& report,
                                           QString* error)
{
    QStringList passwordVariables;
    for (const Connection* c : report.data()->connections())
        if (!c->passwordVariable.isEmpty())
            passwordVariables << c->passwordVariable;

    QStringList controls;
    for (const DialogPage* page : report.dialogPages())
        for (const DialogValueControl* control : page->valueControls())
            controls << control->name();

    Parameters out;
    for (const auto& [name, value] : values) {
        // The order of these tests settles clashes: a name that is both a password variable and a
        // report variable goes to the passwords alone, which keeps it out of the variables.
        if (passwordVariables.contains(name)) {
            out.passwords[name] = value;
        } else if (report.variable(name)) {
            out.variables[name] = value;
        } else if (controls.contains(name)) {
            out.controls[name] = value;
        } else {
            QStringList known;
            for (const Variable* v : report.variables())
                known << v->name();
            QString text = u"Sestava nemá proměnnou „"_s + name + u"“ (-p "_s + name + u"=…). "_s
                + (known.isEmpty() ? u"Nemá žádné proměnné."_s
                                   : u"Její proměnné: "_s + known.join(u", ") + u'.');
            if (!controls.isEmpty())
                text += u" Prvky jejích dialogů: "_s + controls.join(u", ") + u'.';
            *error = text;
            return std::nullopt;
        }
    }
    return out;
}

} // namespace sestava::cli
