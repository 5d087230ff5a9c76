/*
 * Supplies the functions that expressions and scripts call by name, along with two JS wrappers the
 * engine uses itself. The helpers are JS source: text functions do their work there, while
 * formatting and rounding pass through NativeHelpers to the same C++ code that formats report
 * values. installHelpers() runs the source once and copies the resulting functions to the global
 * object. The guard wraps objects exposed to scripts, and the catching call runs handlers.
 */
#include "script/script_helpers.h"

#include "script/display_format.h"
#include "script/number_pattern.h"
#include "script/value_conversion.h"

#include <QJSValueIterator>

namespace sestava::script {

namespace {

// The source is a function in parentheses, so evaluating it yields a factory, and `native` stays
// in its closure instead of becoming a global. Missing arguments get their defaults here, before
// the typed C++ call. text() turns null into "", so Upper(null) is "" and not "NULL".
// Right("Praha", 2) cuts from 5 - 2 = 3 and gives "ha"; a count above the length gives the whole
// text. IIF is an ordinary function, so both branches are evaluated before it picks one.
const char16_t kHelpers[] = uR"JS((function (native) {
    function text(v) { return v === null || v === undefined ? "" : String(v); }
    function orDefault(pattern, fallback) { return pattern === undefined || pattern === null ? fallback : String(pattern); }
    return {
        FormatNumber: function (v, decimals) { return native.formatNumber(v, decimals === undefined ? 2 : decimals); },
        FormatCurrency: function (v) { return native.formatCurrency(v); },
        FormatDate: function (v, pattern) { return native.formatDate(v, orDefault(pattern, "")); },
        FormatDateTime: function (v, pattern) { return native.formatDateTime(v, orDefault(pattern, "")); },
        Str: function (v) { return native.str(v); },
        Round: function (v, decimals) { return native.round(v, decimals === undefined ? 0 : decimals); },
        Upper: function (s) { return text(s).toUpperCase(); },
        Lower: function (s) { return text(s).toLowerCase(); },
        Trim: function (s) { return text(s).trim(); },
        Left: function (s, n) { return text(s).substring(0, Math.max(0, n)); },
        Right: function (s, n) { s = text(s); return n > 0 ? s.substring(Math.max(0, s.length - n)) : ""; },
        // 1-based like the Copy of report authors' older tools: Copy("Praha", 2, 3) is "rah".
        Copy: function (s, start, count) { return text(s).substr(Math.max(0, start - 1), count); },
        Length: function (s) { return text(s).length; },
        IIF: function (condition, whenTrue, whenFalse) { return condition ? whenTrue : whenFalse; },
        // IsNull(v) tells whether v is empty; IsNull(v, d) gives d for an empty v.
        IsNull: function (v, fallback) {
            var empty = v === null || v === undefined || v === "";
            return arguments.length < 2 ? empty : (empty ? fallback : v);
        }
    };
}))JS";

// Calling this function with an object and its property names gives a Proxy that shows those names
// alone. Reading another name gives undefined, while writing one throws, so a misspelt assignment
// in a handler gets reported. String(key) is needed because a key may be a Symbol, which cannot be
// joined to text directly. The descriptor says configurable because a Proxy may not report a fixed
// property that its target does not have as such.
const char16_t kGuard[] = uR"JS((function (target, names) {
    var allowed = new Set(names);
    return new Proxy(target, {
        get: function (t, key) { return allowed.has(key) ? t[key] : undefined; },
        set: function (t, key, value) {
            if (!allowed.has(key))
                throw new TypeError("Objekt nemá vlastnost " + String(key));
            t[key] = value;
            return true;
        },
        has: function (t, key) { return allowed.has(key); },
        ownKeys: function () { return Array.from(allowed); },
        getOwnPropertyDescriptor: function (t, key) {
            return allowed.has(key) ? { value: t[key], writable: true, enumerable: true, configurable: true } : undefined;
        },
        deleteProperty: function () { return false; },
        defineProperty: function () { return false; }
    });
}))JS";

// Reflect.apply is taken when the wrapper is made, so a script that later replaces Reflect does
// not change how handlers are called. The thrown value is handed over as it is, whatever its type.
const char16_t kCatchingCall[] = uR"JS((function (apply) {
    return function (f, self, args) {
        try {
            return { ok: true, value: apply(f, self, args) };
        } catch (e) {
            return { ok: false, error: e };
        }
    };
})(Reflect.apply))JS";

} // namespace

QString NativeHelpers::formatNumber(const QVariant& value, int decimals) const
{
    const auto number = numberFrom(value);
    // A value that does not read as a number is printed in the default format, and `decimals` then
    // has no effect.
    return number ? NumberPattern::fixed(decimals).format(*number) : formatValue(value, {});
}

QString NativeHelpers::formatCurrency(const QVariant& value) const
{
    return formatValue(value, DisplayFormat{DisplayFormat::Kind::Currency, {}, false});
}

QString NativeHelpers::formatDate(const QVariant& value, const QString& pattern) const
{
    return formatValue(value, DisplayFormat{DisplayFormat::Kind::Date, pattern, false});
}

QString NativeHelpers::formatDateTime(const QVariant& value, const QString& pattern) const
{
    return formatValue(value, DisplayFormat{DisplayFormat::Kind::DateTime, pattern, false});
}

QString NativeHelpers::str(const QVariant& value) const
{
    return formatValue(value, {});
}

QVariant NativeHelpers::round(const QVariant& value, int decimals) const
{
    const auto number = numberFrom(value);
    // An invalid value, not 0, so that missing data does not turn into a number in the report.
    if (!number)
        return {};
    return roundHalfAway(*number, decimals);
}

bool installHelpers(QJSEngine& engine, NativeHelpers& native, QString& error)
{
    // `native` is a member of the engine's Impl and not a separate heap object, so the garbage
    // collector must not delete it. This has to be settled before newQObject() wraps it.
    QJSEngine::setObjectOwnership(&native, QJSEngine::CppOwnership);
    const QJSValue factory = engine.evaluate(QString::fromUtf16(kHelpers));
    // If the source did not evaluate to a function, its result is passed on, so the one check
    // below covers both steps and `error` gets the text of the one that failed.
    const QJSValue helpers = factory.isCallable() ? factory.call({engine.newQObject(&native)}) : factory;
    if (helpers.isError() || !helpers.isObject()) {
        error = helpers.toString();
        return false;
    }
    QJSValue global = engine.globalObject();
    QJSValueIterator it(helpers);
    while (it.hasNext()) {
        it.next();
        // Every entry of the returned object becomes a global function under its own name.
        global.setProperty(it.name(), it.value());
    }
    return true;
}

QJSValue makeObjectGuard(QJSEngine& engine)
{
    // Yields the function itself; exposeObject() calls it once for each object.
    return engine.evaluate(QString::fromUtf16(kGuard));
}

QJSValue makeCatchingCall(QJSEngine& engine)
{
    return engine.evaluate(QString::fromUtf16(kCatchingCall));
}

} // namespace sestava::script
