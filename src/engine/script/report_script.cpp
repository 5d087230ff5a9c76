/*
 * Runs the report script and its handlers in the JS engine and turns what goes wrong into Czech
 * diagnostics. loadScript and callHandler take the same path: inside enter() they refresh the page
 * globals, run the code, read the error and copy changed variables back to C++; after it they
 * choose a message, looking at the interruption first. A cancelled run returns false without a
 * diagnostic. Objects from exposeObject go to the global object behind a guard, and callHandler
 * picks its `this` from the same table.
 */
#include "script/script_engine_impl.h"

#include "script/js_values.h"

#include <QMetaProperty>

namespace sestava::script {

namespace {

// Given to evaluate() as the file name and looked for again in scriptError(), which is how an
// error is known to come from the report script.
const QString kScriptFile = QStringLiteral("sestava-skript");
const QString kScriptObject = QStringLiteral("skript");

} // namespace

// Both run script code (getters and setters on the global object): call
// them only inside enter().
void ScriptEngine::Impl::syncVariables()
{
    // Looks just at names registered through setVariable; a global the script made for itself
    // stays in JS.
    const QJSValue global = engine.globalObject();
    for (auto it = variablesInScript.begin(); it != variablesInScript.end(); ++it) {
        const QJSValue now = global.property(it.key());
        // Strict comparison, so a script that turns 1 into "1" counts as a change and the new type
        // reaches `variables`.
        if (now.strictlyEquals(it.value()))
            continue;
        // The new value becomes the baseline, or the next sync would take it for a change again.
        it.value() = now;
        variables[it.key()] = fromScriptValue(now);
    }
}

// The traffic is one way: a script may assign to Page, but `state` keeps its value and the next
// call overwrites the global.
void ScriptEngine::Impl::setPageGlobals()
{
    QJSValue global = engine.globalObject();
    global.setProperty(QStringLiteral("Page"), state.page);
    global.setProperty(QStringLiteral("TotalPages"), state.totalPages);
    global.setProperty(QStringLiteral("Line"), state.line);
}

ScriptError ScriptEngine::Impl::scriptError(const QJSValue& error)
{
    return {error.property(QStringLiteral("fileName")).toString().endsWith(kScriptFile),
            error.property(QStringLiteral("lineNumber")).toInt(), error.toString()};
}

bool ScriptEngine::loadScript(const QString& script, Diagnostics& diagnostics)
{
    if (script.trimmed().isEmpty())
        return true;
    bool failed = false;
    ScriptError error;
    const Interruption interruption = d->enter([&] {
        d->setPageGlobals();
        QStringList thrownFrom; // filled when the script throws, whatever it throws
        const QJSValue result = d->engine.evaluate(script, kScriptFile, 1, &thrownFrom);
        // isError() alone would miss throw "stop", whose result is a plain string; the filled
        // stack gives it away.
        failed = result.isError() || !thrownFrom.isEmpty();
        if (failed)
            error = d->scriptError(result);
        // Runs after a failure too, so what the script assigned before it threw is kept.
        d->syncVariables();
    });
    if (!failed && interruption == Interruption::None)
        return true;
    if (interruption == Interruption::Cancel)
        return false;
    Diagnostic diagnostic;
    diagnostic.severity = Severity::Error;
    diagnostic.kind = FaultKind::Template;
    diagnostic.object = kScriptObject;
    if (interruption == Interruption::Timeout) {
        diagnostic.message = QStringLiteral("Skript sestavy běžel při spuštění déle než %1 ms a byl přerušen; "
                                            "zkontrolujte v něm cykly.")
                                 .arg(d->watchdog.timeoutMs());
    } else if (interruption == Interruption::Memory) {
        diagnostic.message = QStringLiteral("Skript sestavy byl při spuštění přerušen, protože %1; zkontrolujte, "
                                            "co ukládá do proměnných.")
                                 .arg(d->memoryLimitText());
    } else {
        diagnostic.line = error.line;
        diagnostic.message = QStringLiteral("Skript sestavy nelze spustit, chyba na řádku %1: %2. Opravte skript.")
                                 .arg(diagnostic.line)
                                 .arg(error.text);
    }
    diagnostics.add(std::move(diagnostic));
    return false;
}

void ScriptEngine::exposeObject(const QString& name, QObject* object)
{
    QJSValue global = d->engine.globalObject();
    // A null object withdraws the name from both the table and the global object.
    if (!object) {
        d->exposed.remove(name);
        global.deleteProperty(name);
        return;
    }
    // The object belongs to C++ code; without this the JS garbage collector could delete one that
    // has no parent.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    const QMetaObject* meta = object->metaObject();
    // propertyCount() includes inherited properties, so objectName is on the list too. Methods and
    // signals are not, and the guard hides them from scripts.
    QJSValue names = d->engine.newArray(uint(meta->propertyCount()));
    for (int i = 0; i < meta->propertyCount(); ++i)
        names.setProperty(quint32(i), QString::fromLatin1(meta->property(i).name()));
    QJSValue guarded;
    d->enter([&] { guarded = d->objectGuard.call({d->engine.newQObject(object), names}); });
    d->exposed.insert(name, guarded);
    global.setProperty(name, guarded);
}

bool ScriptEngine::callHandler(const QString& function, const QString& senderName)
{
    bool callable = false;
    bool failed = false;
    ScriptError error;
    const Interruption interruption = d->enter([&] {
        const QJSValue handler = d->engine.globalObject().property(function);
        callable = handler.isCallable();
        if (!callable)
            return;
        d->setPageGlobals();
        QJSValue arguments = d->engine.newArray(1);
        arguments.setProperty(0, senderName);
        // The wrapper catches inside JS and returns ok with the thrown value, so throw "x" is told
        // apart from returning "x". isError() below covers a failure of the wrapper call itself. A
        // sender that was not exposed is passed as undefined.
        const QJSValue result = d->catchingCall.call({handler, d->exposed.value(senderName), arguments});
        failed = result.isError() || !result.property(QStringLiteral("ok")).toBool();
        if (failed)
            error = d->scriptError(result.isError() ? result : result.property(QStringLiteral("error")));
        d->syncVariables();
    });
    if (callable && !failed && interruption == Interruption::None)
        return true;
    if (interruption == Interruption::Cancel)
        return false;
    Diagnostic diagnostic;
    diagnostic.severity = Severity::Error;
    diagnostic.kind = FaultKind::Template;
    diagnostic.object = senderName;
    // The interruption is tested before `callable`: reading the global can run a getter, and if
    // that is interrupted, `callable` is still false and the handler would wrongly be called
    // missing.
    if (interruption == Interruption::Timeout) {
        diagnostic.message = QStringLiteral("Obsluha „%1“ běžela déle než %2 ms a byla přerušena; "
                                            "zkontrolujte ve skriptu cykly.")
                                 .arg(function)
                                 .arg(d->watchdog.timeoutMs());
    } else if (interruption == Interruption::Memory) {
        diagnostic.message = QStringLiteral("Obsluha „%1“ byla přerušena, protože %2; zkontrolujte, co skript "
                                            "ukládá do proměnných.")
                                 .arg(function, d->memoryLimitText());
    } else if (!callable) {
        diagnostic.message = QStringLiteral("Obsluha „%1“ ve skriptu sestavy neexistuje; doplňte do skriptu "
                                            "funkci %1, nebo obsluhu u objektu zrušte.")
                                 .arg(function);
    } else if (error.inScript) {
        diagnostic.line = error.line;
        // The error text is filled in last, so a "%1" inside it is not taken for a placeholder.
        diagnostic.message = QStringLiteral("Obsluha „%1“ skončila chybou na řádku %2 skriptu: %3. "
                                            "Opravte skript.")
                                 .arg(function)
                                 .arg(diagnostic.line)
                                 .arg(error.text);
    } else {
        diagnostic.message = QStringLiteral("Obsluha „%1“ skončila chybou: %2. Opravte skript.")
                                 .arg(function, error.text);
    }
    // The message is part of the key, so the same handler and sender are reported again when they
    // fail on another line or with another text. The line breaks keep "ab" with "c" apart from "a"
    // with "bc".
    const QString key = function + u'\n' + senderName + u'\n' + diagnostic.message;
    if (!d->reportedRuntime.contains(key)) {
        d->reportedRuntime.insert(key);
        d->reportRuntime(std::move(diagnostic));
    }
    return false;
}

} // namespace sestava::script
