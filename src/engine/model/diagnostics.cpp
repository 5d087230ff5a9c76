/*
 * Builds, collects and prints diagnostics. Entries keep the order in which they were added, and
 * both the error queries and the text output walk that one list. The shortcuts for errors and
 * warnings leave the file and position at their defaults, so such entries print without a place.
 */
#include "model/diagnostics.h"

#include <algorithm>

namespace sestava {

QString Diagnostic::toString() const
{
    QString out;
    if (!file.isEmpty()) {
        out += file;
        // A column is printed only after a known line, so a lone number after the file name is the
        // line: "a.sestava:12: " or, with column 5, "a.sestava:12:5: ".
        if (line > 0) {
            out += u':' + QString::number(line);
            if (column > 0)
                out += u':' + QString::number(column);
        }
        out += QStringLiteral(": ");
    }
    // Errors get no severity word; only the milder levels are marked.
    if (severity == Severity::Warning)
        out += QStringLiteral("varování: ");
    else if (severity == Severity::Info)
        out += QStringLiteral("poznámka: ");
    if (!object.isEmpty())
        out += object + QStringLiteral(": ");
    out += message;
    return out;
}

void Diagnostics::error(FaultKind kind, QString message, QString object)
{
    Diagnostic d;
    d.severity = Severity::Error;
    d.kind = kind;
    d.message = std::move(message);
    d.object = std::move(object);
    add(std::move(d));
}

void Diagnostics::warning(FaultKind kind, QString message, QString object)
{
    Diagnostic d;
    d.severity = Severity::Warning;
    d.kind = kind;
    d.message = std::move(message);
    d.object = std::move(object);
    add(std::move(d));
}

void Diagnostics::append(const Diagnostics& other)
{
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
}

bool Diagnostics::hasErrors() const
{
    // Warnings and infos do not count, so a non-empty list can still give false here.
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Error; });
}

bool Diagnostics::hasErrors(FaultKind kind) const
{
    return std::any_of(m_items.begin(), m_items.end(), [kind](const Diagnostic& d) {
        return d.severity == Severity::Error && d.kind == kind;
    });
}

QString Diagnostics::toString() const
{
    QString out;
    for (const Diagnostic& d : m_items)
        out += d.toString() + u'\n';
    return out;
}

} // namespace sestava
