/*
 * Turns exceptions into an error box: notify() wraps event delivery and hands whatever escapes a
 * handler to reportException().
 */
#include "app/standard_error_report.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace stitkar2 {

void reportException(std::exception_ptr error)
{
    QString text;
    try {
        // Rethrowing gives access to the exception behind the pointer; error must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        // A thrown object not derived from std::exception has no what() to show.
        text = u"Nastala neočekávaná chyba. Akce nebyla dokončena; "
               u"zkuste ji zopakovat, případně program spusťte znovu."_s;
    }
    QMessageBox::critical(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(), text);
}

ErrorReportingApplication::ErrorReportingApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool ErrorReportingApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportException(std::current_exception());
        // The interrupted event is reported as not handled.
        return false;
    }
}

} // namespace stitkar2
