/*
 * Runs the blocking SMTP transfer on a worker thread while a local event loop keeps the calling
 * thread responsive. The two sides share atomics for progress and cancelling; the result and its
 * message are read only after the worker has ended.
 */
#include "mail/mail_sending.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace sestava::mail {

using namespace Qt::StringLiterals;

bool sendWithProgress(QWidget* parent, const exporting::SmtpAccount& account, const exporting::MailEnvelope& envelope,
                      const QByteArray& message, QString* error)
{
    std::atomic<bool> cancel = false;
    std::atomic<qint64> sent = 0;
    bool ok = false;
    QString why;
    // The lambda captures locals by reference, so the function must not return before wait().
    std::unique_ptr<QThread> worker(QThread::create([&] {
        ok = exporting::sendMail(account, envelope, message,
                                 [&](qint64 done, qint64) {
                                     sent = done;
                                     // Cancelling works through this return value, so it takes
                                     // effect at the next progress call.
                                     return !cancel;
                                 },
                                 &why);
    }));

    std::unique_ptr<QProgressDialog> progress;
    if (parent) {
        progress = std::make_unique<QProgressDialog>(u"Odesílám e-mail přes server %1…"_s.arg(account.server),
                                                     u"Zrušit"_s, 0, 1000, parent);
        progress->setWindowTitle(u"Odeslání e-mailu"_s);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(300);
        // Reaching 1000 must not close the dialog, as the worker may still be busy then.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        QObject::connect(progress.get(), &QProgressDialog::canceled, [&] {
            cancel = true;
            progress->setLabelText(u"Ruším odesílání…"_s);
        });
    }
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // An empty message would divide by zero. With 500000 of 2000000 bytes sent the value is
        // 250.
        if (progress && !message.isEmpty())
            progress->setValue(static_cast<int>(sent * 1000 / message.size()));
    });
    // The loop belongs to this thread, so the worker's signal arrives queued and is not lost if
    // the worker ends before exec().
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    tick.start(100);
    worker->start();
    loop.exec();
    worker->wait();
    *error = cancel ? QString() : why;
    return ok && !cancel;
}

} // namespace sestava::mail
