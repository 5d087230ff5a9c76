#pragma once
// Compiles one expression (or a text with [expression] inserts) of the
// edited template on the spot, the way the fill will compile it: with the
// report's script loaded and its variables known. Fields cannot be told
// without reading the data, so any field of a data set the template defines
// passes; a data set it does not define is an error.

#include "model/diagnostics.h"

#include <QString>
#include <QStringList>

namespace sestava {
class Report;
}

namespace sestava::designer {

enum class ExpressionForm { Expression, TextWithInserts };

// The compiler's diagnostics for `text`; empty when it compiles.
// `where` names the place ("Text1.visibleIf") as the compiler reports it.
Diagnostics checkExpression(const Report& report, const QString& text, ExpressionForm form, const QString& where);

// The compiler's diagnostics for the report script `script` (lines count
// from 1 within the script); empty when it loads.
Diagnostics checkScript(const Report& report, const QString& script);

// The names an expression may use besides data fields, for the picker: the
// report's variables, the built-in values and the functions (with "()").
struct ExpressionNames {
    QStringList variables;
    QStringList builtIns;
    QStringList functions;
};
ExpressionNames expressionNames(const Report& report);

} // namespace sestava::designer
