#pragma once
// Finds the named parameters (":name") an SQL text uses, the way the server
// reads the text: nothing inside string literals, quoted identifiers,
// comments or dollar-quoted bodies is a parameter, and "::" is a cast.

#include <QString>
#include <QStringList>

namespace sestava::data {

// Distinct parameter names without the colon, in order of first use.
QStringList sqlParameterNames(const QString& sql);

} // namespace sestava::data
