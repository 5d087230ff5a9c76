#pragma once
// Faults found while loading, checking, compiling or filling a report. The
// engine returns them instead of throwing; each names its place so the user
// (and the designer) can find it.

#include <QString>

#include <vector>

namespace sestava {

enum class Severity { Info, Warning, Error };

// What kind of fault, which also picks the command-line tool's exit code.
enum class FaultKind { Template, Data, Output };

struct Diagnostic {
    Severity severity = Severity::Error;
    FaultKind kind = FaultKind::Template;
    QString message; // Czech, says what failed and what to do
    QString file;
    QString object;  // name of the template item, empty when none
    int line = 0;    // 1-based, 0 when unknown
    int column = 0;

    // "soubor.sestava:12:5: Text1: zpráva"
    QString toString() const;
};

class Diagnostics {
public:
    void add(Diagnostic d) { m_items.push_back(std::move(d)); }
    void error(FaultKind kind, QString message, QString object = {});
    void warning(FaultKind kind, QString message, QString object = {});
    void append(const Diagnostics& other);

    bool hasErrors() const;
    bool hasErrors(FaultKind kind) const;
    bool isEmpty() const { return m_items.empty(); }
    const std::vector<Diagnostic>& items() const { return m_items; }
    void clear() { m_items.clear(); }
    QString toString() const; // one diagnostic per line

private:
    std::vector<Diagnostic> m_items;
};

} // namespace sestava
