#pragma once
// Report values into and out of the JS engine. Called per row for every
// argument of a compiled expression, so the common types (numbers, strings,
// NULL) skip QJSEngine's generic conversion.

#include <QJSEngine>
#include <QJSValue>
#include <QVariant>

namespace sestava::script {

// NULL becomes JS null; dates become JS Date objects in local time.
QJSValue toScriptValue(QJSEngine& engine, const QVariant& value);

// undefined and null become an invalid QVariant; whole numbers that fit
// become int, other numbers double; JS Date becomes QDateTime.
QVariant fromScriptValue(const QJSValue& value);

} // namespace sestava::script
