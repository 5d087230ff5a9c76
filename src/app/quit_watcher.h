#pragma once

#include <QObject>

namespace stitkar2 {

// Notices while it lives that the application is asked to quit: the last window
// closed, quit() or the end of the session all send the application a Quit event.
class QuitWatcher : public QObject
{
public:
    QuitWatcher();

    bool quitRequested() const { return quitRequested_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool quitRequested_ = false;
};

} // namespace stitkar2
