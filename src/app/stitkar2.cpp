// The program's entry: the application object, Qt's own Czech texts, the window.
#include "app/Unit2.h"
#include "app/standard_error_report.h"

#include "czech/czech_texts.h"

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    stitkar2::ErrorReportingApplication application(argc, argv);
    // Ties the windows to stitkar2.desktop (its icon and name in the task bar).
    QGuiApplication::setDesktopFileName(u"stitkar2"_s);

    // The product speaks Czech, whatever the desktop's language: Qt's dialogs too.
    sestava::czech::installCzechTexts();

    stitkar2::TForm1 Form1;
    Form1.show();
    return QCoreApplication::exec();
}
