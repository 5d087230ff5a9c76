/*
 * Raises an element tree to a newer format one version at a time, looking up the step for each
 * version.
 */
#include "io/migrations.h"

#include <algorithm>

namespace sestava::io {

const std::vector<Migration>& formatMigrations()
{
    // No steps are needed while version 1 is the current format.
    static const std::vector<Migration> steps;
    return steps;
}

bool migrate(XmlElement& root, int fromVersion, int toVersion, const std::vector<Migration>& steps,
             Diagnostics& diagnostics)
{
    // Equal versions need no step and succeed. From 1 to 3 with only a step for 1, the tree is
    // changed and marked version 2, then the missing step gives an error and false.
    for (int version = fromVersion; version < toVersion; ++version) {
        auto step = std::find_if(steps.begin(), steps.end(),
                                 [version](const Migration& m) { return m.fromVersion == version; });
        if (step == steps.end()) {
            Diagnostic d;
            d.message = QStringLiteral("Formát šablony verze %1 už nelze načíst (chybí převod na verzi %2). "
                                       "Otevřete a uložte šablonu ve starší verzi programu.")
                            .arg(version)
                            .arg(version + 1);
            d.line = root.line;
            d.column = root.column;
            diagnostics.add(std::move(d));
            return false;
        }
        step->apply(root, diagnostics);
        root.setAttribute(QStringLiteral("version"), QString::number(version + 1));
    }
    return true;
}

} // namespace sestava::io
