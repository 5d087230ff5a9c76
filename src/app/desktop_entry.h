#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace stitkar2 {

// An application entry of the XDG desktop (a .desktop file).
struct DesktopEntry
{
    QString filePath; // the .desktop file, for %k
    QString name;     // in the user's language where the file has it, for %c
    QString icon;     // for %i
    QStringList exec; // the Exec line cut into arguments, field codes still in them
    bool terminal = false;
};

// The application in the desktop file at filePath; nullopt when the file holds no
// application that can be started: missing or unreadable, Hidden, not of type
// Application, no or malformed Exec line, or its TryExec program not installed.
std::optional<DesktopEntry> loadDesktopEntry(const QString &filePath);

struct LaunchCommand
{
    QString program;
    QStringList arguments;
};

// The command that opens document in entry's application, as a program and its
// argument list (never a shell line). Field codes: %f %F the document's absolute path,
// %u %U its file URL, %i the icon, %c the name, %k the desktop file, %% a "%"; the
// deprecated ones vanish. When the Exec line names no file, the path goes last.
// extraArguments follow.
// Terminal applications are started in the desktop's terminal emulator.
LaunchCommand launchCommand(const DesktopEntry &entry, const QString &document,
                            const QStringList &extraArguments);

} // namespace stitkar2
