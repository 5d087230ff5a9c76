/*
 * Loads a report file through the io loader, with the loader's messages kept in a list of their
 * own so that its warnings are not confused with what `diagnostics` already held. One warning is
 * enough to add a closing message that names the file.
 */
#include "run/template_load.h"

#include "io/report_loader.h"
#include "model/report.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace sestava::run {

bool loadTemplate(Report& into, const QString& path, Diagnostics& diagnostics)
{
    Diagnostics found;
    if (!io::loadFromFile(into, path, found)) {
        Diagnostic d;
        d.message = QStringLiteral("Šablona „%1“ neexistuje. Zkontrolujte cestu k souboru .sestava.")
                        .arg(QDir::toNativeSeparators(path));
        diagnostics.add(std::move(d));
        return false;
    }
    const auto& items = found.items();
    const bool leftOut = std::any_of(items.begin(), items.end(),
                                     [](const Diagnostic& d) { return d.severity == Severity::Warning; });
    // Goes in before the message below, whose text refers to the warnings above it.
    diagnostics.append(found);
    if (leftOut) {
        Diagnostic d;
        d.file = QDir::toNativeSeparators(path);
        d.message = QStringLiteral("Šablona obsahuje části, které tento program nezná (viz varování výše); bez nich "
                                   "by sestava nebyla úplná. Opravte šablonu, nebo použijte novější verzi programu.");
        diagnostics.add(std::move(d));
    }
    return true;
}

} // namespace sestava::run
