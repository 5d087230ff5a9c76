// sestava: renders, exports and checks report templates without a window.

#include "cli/commands.h"
#include "cli/command_spec.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/run_clock.h"

#include "export/chart/qt_chart_renderer.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// Qt's own warnings (platform plugin, paths) mean nothing to the user of a
// batch tool; everything the user must know comes as a diagnostic.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        sestava::cli::printError(message);
}

} // namespace

int main(int argc, char* argv[])
{
    sestava::cli::startRunClock();
    if (!qEnvironmentVariableIsSet("SESTAVA_QT_MESSAGES"))
        qInstallMessageHandler(quietQtMessages);
    // Fonts and images need a QGuiApplication, charts (drawn with Qt's
    // graphics widgets) a QApplication; the offscreen platform needs no
    // display. A platform the user chose is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sestava::chart::installChartRenderer();
    QCoreApplication::setApplicationName(u"sestava"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(SESTAVA_VERSION));

    // Qt's own messages (argument parsing) in Czech, like ours.
    QTranslator qtMessages;
    if (qtMessages.load(QLocale(QLocale::Czech), u"qtbase"_s, u"_"_s,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtMessages);

    sestava::cli::installInterruptHandlers();

    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty())
        return sestava::cli::usageError({}, u"Chybí příkaz (export, print, mail, check, dump, encrypt nebo decrypt)."_s);
    const QString command = arguments.takeFirst();
    if (command == u"export")
        return sestava::cli::runExport(arguments);
    if (command == u"print")
        return sestava::cli::runPrint(arguments);
    if (command == u"check")
        return sestava::cli::runCheck(arguments);
    if (command == u"dump")
        return sestava::cli::runDump(arguments);
    if (command == u"mail")
        return sestava::cli::runMail(arguments);
    if (command == u"encrypt")
        return sestava::cli::runEncrypt(arguments);
    if (command == u"decrypt")
        return sestava::cli::runDecrypt(arguments);
    if (command == u"-h" || command == u"--help" || command == u"help") {
        sestava::cli::printText(sestava::cli::generalHelp());
        return sestava::cli::ExitOk;
    }
    if (command == u"-v" || command == u"--version") {
        sestava::cli::printText(u"sestava "_s + QCoreApplication::applicationVersion());
        return sestava::cli::ExitOk;
    }
    return sestava::cli::usageError({}, u"Neznámý příkaz „"_s + command + u"“."_s);
}
