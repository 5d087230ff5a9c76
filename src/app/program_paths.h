#pragma once

#include <QString>

namespace stitkar2 {

// The running program's folder, ending with "/": the reports folder lies beside the program.
QString defaultProgramFolder();

// programFolder + "sestavy", without a trailing delimiter.
QString reportsFolder(const QString &programFolder);

// programFolder + "sestavy/sestavy.txt".
QString catalogueFile(const QString &programFolder);

// programFolder + "sestavy/" + name. Catalogues come from Windows, so a "\" in name
// is a path delimiter on every platform.
QString templateFile(const QString &programFolder, const QString &name);

} // namespace stitkar2
