#pragma once
// The page the engine makes for the report variables marked to be asked
// that no dialog page of the template sets: a label with each variable's
// description and an editor for the type of its value, which it starts with.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace sestava {
class DialogPage;
class Report;
} // namespace sestava

namespace sestava::run {

// nullptr when no variable is left to ask. `currentValue` gives a
// variable's value now (its expression's, or one given from outside).
std::unique_ptr<DialogPage> askedVariablesPage(const Report& report,
                                               const std::function<QVariant(const QString&)>& currentValue);

} // namespace sestava::run
