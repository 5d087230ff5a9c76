/*
 * Opens the settings store that a name stands for, choosing between the platform's native store
 * and an INI file by the name's prefix, compared without regard to case.
 */
#include "rep/rep_settings.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace sestava::rep {

std::unique_ptr<QSettings> openSettings(const QString& iniFile)
{
    const QString registryRoot = u"\\Software\\"_s;
    if (!iniFile.startsWith(registryRoot, Qt::CaseInsensitive))
        return std::make_unique<QSettings>(iniFile, QSettings::IniFormat);

    // "\Software\Company\Product" -> organisation "Company", application "Product";
    // "\Software\Sestava" alone is both.
    const QStringList path = iniFile.mid(registryRoot.size()).split(u'\\', Qt::SkipEmptyParts);
    // "\Software\A\B\C" gives organisation "A" and application "B/C"; the bare prefix leaves no
    // parts and falls back to "Sestava".
    const QString organisation = path.value(0, u"Sestava"_s);
    const QString application = path.size() > 1 ? path.mid(1).join(u'/') : QString();
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organisation, application);
}

} // namespace sestava::rep
