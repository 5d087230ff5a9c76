#pragma once
// The engine's user settings store, named by the report object's IniFile:
// "\Software\..." is the current user's registry key on Windows (QSettings'
// native store, ~/.config on Linux); any other value names an INI file.

#include <QSettings>
#include <QString>

#include <memory>

namespace sestava::rep {

std::unique_ptr<QSettings> openSettings(const QString& iniFile);

} // namespace sestava::rep
