#pragma once
// The formatting and text helpers every expression and script can call:
// FormatNumber, FormatCurrency, FormatDate, FormatDateTime, Str, Round (native,
// so they print exactly as display formats do) and Upper, Lower, Trim, Left,
// Right, Copy, Length, IIF, IsNull (plain JS, no call into C++).

#include <QJSEngine>
#include <QObject>
#include <QVariant>

namespace sestava::script {

// Reached from JS only through the helper functions' closure, never by a
// global name, so scripts cannot call QObject's own slots on it.
class NativeHelpers : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE QString formatNumber(const QVariant& value, int decimals) const;
    Q_INVOKABLE QString formatCurrency(const QVariant& value) const;
    Q_INVOKABLE QString formatDate(const QVariant& value, const QString& pattern) const;
    Q_INVOKABLE QString formatDateTime(const QVariant& value, const QString& pattern) const;
    Q_INVOKABLE QString str(const QVariant& value) const;
    Q_INVOKABLE QVariant round(const QVariant& value, int decimals) const;
};

// Defines the helpers as globals of `engine`; `native` must outlive it.
// False (with the JS error in `error`) only when the built-in code is broken.
bool installHelpers(QJSEngine& engine, NativeHelpers& native, QString& error);

// A JS function (target, propertyNames) -> proxy that lets a script read and
// set the named properties of an exposed object and reach nothing else (no
// slots such as deleteLater, no children).
QJSValue makeObjectGuard(QJSEngine& engine);

// function (f, self, args) calling f and returning {ok: true, value} or
// {ok: false, error}: QJSValue::call cannot tell a thrown string or object
// from a returned one. Made before any report script runs, so the script
// cannot replace what it uses.
QJSValue makeCatchingCall(QJSEngine& engine);

} // namespace sestava::script
