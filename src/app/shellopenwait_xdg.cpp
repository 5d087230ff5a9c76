// shellopenwait for the XDG desktops: the document's type, its default
// application and that application started as a process we can wait for.
#include "app/fce_import_so.h"

#include "app/detachable_process.h"
#include "app/quit_watcher.h"
#include "app/shell_open_messages.h"
#include "app/xdg_default_application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace stitkar2 {

void shellopenwait(const QString &document, const QString &parameters)
{
    // Checked first because a missing file would still get a type from its name, and an
    // application would be started for nothing.
    if (!QFileInfo::exists(document)) {
        showPlainMessage(cannotOpenText(document, QString::fromLocal8Bit(std::strerror(ENOENT))));
        return;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(document);
    const std::optional<DesktopEntry> application = defaultApplicationFor(type);
    if (!application) {
        showPlainMessage(cannotOpenText(
            document, u"pro typ souborů %1 není v systému nastavena žádná aplikace.\n"
                      u"Nastavte ji ve výchozích aplikacích svého pracovního prostředí."_s
                          .arg(type.name())));
        return;
    }
    // splitCommand cuts parameters at spaces and honours double quotes: -a "b c" gives two
    // arguments.
    const LaunchCommand command = launchCommand(*application, document, QProcess::splitCommand(parameters));

    DetachableProcess editor;
    editor.setProgram(command.program);
    editor.setArguments(command.arguments);
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    // The application reads an end of file from its standard input instead of waiting on a pipe
    // nobody writes to.
    editor.setStandardInputFile(QProcess::nullDevice());
    editor.start();
    if (!editor.waitForStarted()) {
        showPlainMessage(cannotOpenText(
            document, u"aplikaci „%1“ se nepodařilo spustit (%2)."_s.arg(command.program, editor.errorString())));
        return;
    }

    const QuitWatcher quit;
    // waitForFinished() returns false on the 50 ms timeout and also when the process has already
    // ended, so the state check ends the loop if the application exits during processEvents().
    while (!editor.waitForFinished(50) && editor.state() == QProcess::Running) {
        QCoreApplication::processEvents();
        if (quit.quitRequested()) {
            // Must precede the return, which destroys editor.
            editor.detach();
            return;
        }
    }
}

} // namespace stitkar2
