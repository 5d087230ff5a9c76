/*
 * Watches the application object's events and latches a flag once a Quit event passes.
 */
#include "app/quit_watcher.h"

#include <QCoreApplication>
#include <QEvent>

namespace stitkar2 {

QuitWatcher::QuitWatcher()
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool QuitWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
        quitRequested_ = true;
    // Returning false passes the event on, so quitting proceeds as usual.
    return false;
}

} // namespace stitkar2
