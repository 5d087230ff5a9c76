#pragma once
// The program's toolbar icons: the desktop theme's icon where the theme has
// one, else our own drawing shipped in the program's resources, so every
// button has an icon on every desktop.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace sestava::icons {

// `name` is one of names(): "print", "open", "firstPage", ...
QIcon icon(const QString& name);
// Every icon of our own set.
QStringList names();
// The icon of a kind of file by its suffix ("pdf", "xlsx"): the desktop
// theme's for its type, else a page of our own labelled with the suffix.
QIcon fileTypeIcon(const QString& suffix);

} // namespace sestava::icons
