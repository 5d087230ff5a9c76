#pragma once
// Icons of the designer's commands and toolbox: the desktop theme's icon
// where it has one, else the program's own (src/ui/icons) where it has one,
// else a small badge drawn here with the command's sign, so every command
// has an icon on every desktop.

#include <QIcon>
#include <QString>

namespace sestava::designer {

// `theme`: a freedesktop icon name; `sign`: one or two characters for the badge.
QIcon commandIcon(const QString& theme, const QString& sign);

} // namespace sestava::designer
