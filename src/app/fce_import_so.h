#pragma once

#include <QString>
#include <QStringList>

namespace stitkar2 {

// A line cut at a separator: always at least one element, one more than separators.
using Tparsedstring = QStringList;

// How many characters of text equal character (exact, code unit by code unit).
int sepcount(const QString &text, QChar character);

// Cuts text at every separator into result, which is replaced whole. No quoting,
// escaping or trimming: "a;" gives "a" and "", ";" gives two empty elements.
void parsestring(QChar separator, const QString &text, Tparsedstring &result);

// Opens document with the application the desktop associates with its type and
// waits for that application to exit, processing the window's events every 50 ms.
// parameters is extra command-line text for the application, usually empty.
// Shows failures to the user itself. When the program is asked to quit during the
// wait, the wait ends and the application is left running.
void shellopenwait(const QString &document, const QString &parameters);

} // namespace stitkar2
