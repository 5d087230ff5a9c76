// shellopenwait for Windows: the shell's "open" of the document and a wait on the
// process it started.
#include "app/fce_import_so.h"

#include "app/quit_watcher.h"
#include "app/shell_open_messages.h"

#include <QCoreApplication>
#include <QDir>

#include <string>

#include <windows.h>
#include <shellapi.h>

namespace stitkar2 {
namespace {

QString systemMessage(DWORD code)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    const QString text = QString::fromWCharArray(buffer, length).trimmed();
    LocalFree(buffer);
    return text;
}

} // namespace

void shellopenwait(const QString &document, const QString &parameters)
{
    const std::wstring file = QDir::toNativeSeparators(document).toStdWString();
    const std::wstring arguments = parameters.toStdWString();

    SHELLEXECUTEINFOW launch{};
    launch.cbSize = sizeof launch;
    launch.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT;
    launch.hwnd = GetActiveWindow();
    launch.lpVerb = L"open";
    launch.lpFile = file.c_str();
    launch.lpParameters = arguments.c_str();
    launch.lpDirectory = nullptr;
    launch.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&launch)) {
        showPlainMessage(cannotOpenText(document, systemMessage(GetLastError())));
        return;
    }
    if (!launch.hProcess)
        return; // the document went to a program that was already running

    // When the program is asked to quit, the wait ends; the editor is not ours to end.
    const QuitWatcher quit;
    while (WaitForSingleObject(launch.hProcess, 50) == WAIT_TIMEOUT) {
        QCoreApplication::processEvents();
        if (quit.quitRequested())
            break;
    }
    CloseHandle(launch.hProcess);
}

} // namespace stitkar2
