/*
 * Sends finished bytes to a CUPS queue as one job with one document, in the raw format so that the
 * control codes reach the printer unconverted. The job is created first, then its document is
 * started, written and finished. A failure after the job exists is answered by cancelling it.
 */
#include "export/dotmatrix/raw_print_job.h"

#include <cups/cups.h>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

namespace {

// CUPS keeps only its latest error, so this has to be read before another CUPS call, such as
// cancelling the job, replaces it.
QString cupsReason()
{
    return QString::fromUtf8(cupsLastErrorString());
}

} // namespace

bool sendRawPrintJob(const QString& queue, const QString& jobName, const QByteArray& data, QString* error)
{
    if (queue.trimmed().isEmpty()) {
        *error = u"Není zadána tiskárna, na kterou se má text poslat."_s;
        return false;
    }
    const QByteArray name = queue.toUtf8();
    const QByteArray title = jobName.toUtf8();
    // The default connection follows CUPS_SERVER and the user's client settings.
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
    // No job exists at this point, so there is nothing to cancel.
    if (job <= 0) {
        *error = u"Tiskárna „%1“ nepřijala úlohu: %2"_s.arg(queue, cupsReason());
        return false;
    }
    const bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(), CUPS_FORMAT_RAW, 1)
                          == HTTP_STATUS_CONTINUE
                      && cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), std::size_t(data.size()))
                             == HTTP_STATUS_CONTINUE;
    // Runs even when starting or writing failed; success needs both results, as the server's final
    // answer comes only here.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    if (!sent || !finished) {
        *error = u"Úlohu pro tiskárnu „%1“ se nepodařilo odeslat: %2"_s.arg(queue, cupsReason());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return false;
    }
    return true;
}

} // namespace sestava::exporting
