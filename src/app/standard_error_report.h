#pragma once

#include <QApplication>

#include <exception>

namespace stitkar2 {

// The application's standard error report: an error box captioned with the
// application title, showing the exception's text.
void reportException(std::exception_ptr error);

// The application object. An exception that escapes an event handler ends in the
// standard error report and the program goes on.
class ErrorReportingApplication : public QApplication
{
public:
    ErrorReportingApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace stitkar2
