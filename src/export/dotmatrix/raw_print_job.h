#pragma once
// Sends bytes to a printer queue untouched (a raw CUPS job): the printer's
// own control codes go through no driver.

#include <QByteArray>
#include <QString>

namespace sestava::exporting {

// Prints `data` on `queue` as one raw job named `jobName`. False with a
// Czech message naming the queue.
bool sendRawPrintJob(const QString& queue, const QString& jobName, const QByteArray& data, QString* error);

} // namespace sestava::exporting
