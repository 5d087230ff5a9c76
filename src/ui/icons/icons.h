#pragma once
// The program's icons of commands and template kinds: the desktop theme's
// icon where the theme has one, else our own drawing shipped in the
// program's resources, so every button has an icon on every desktop.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace sestava::icons {

// `name` is a toolbar command's ("print", "open", "firstPage", ...) or a
// theme icon name that our set also draws (a template kind's: "sestava-band",
// "insert-image", ...). The theme's icon where the desktop has one, else
// ours; a null icon for a name of neither.
QIcon icon(const QString& name);
// Every icon of our own set, by the name icon() takes.
QStringList names();
// The icon of a kind of file by its suffix ("pdf", "xlsx"): the desktop
// theme's for its type, else a page of our own labelled with the suffix.
QIcon fileTypeIcon(const QString& suffix);

} // namespace sestava::icons
