/*
 * Exports a prepared report into a temporary folder, reads the files back as attachments, and
 * composes or sends the mail. The envelope is filled by the address check before the export
 * begins; composing needs every file read, and sending needs a composed message. One progress
 * callback serves both the export and the sending.
 */
#include "export/mail/report_mail.h"

#include "export/core/export_sink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

namespace {

// A name that stays one file in the folder whatever the template was called.
QString safeBaseName(const QString& name)
{
    QString base = name.trimmed();
    base.replace(u'/', u'_').replace(u'\\', u'_');
    base.removeIf([](QChar c) { return c.unicode() < 0x20; });
    // The prefix also covers names made of dots: ".." becomes "sestava..", which no longer means
    // the parent folder.
    if (base.isEmpty() || base.startsWith(u'.'))
        base.prepend(u"sestava"_s);
    return base;
}

bool exportAttachments(const ReportMail& mail, std::vector<MailAttachment>* files, QString* error)
{
    // The destructor deletes the folder on each way out, so the files must be read into memory
    // before this function returns.
    QTemporaryDir folder; // made readable by its owner only
    if (!folder.isValid()) {
        *error = u"Nelze vytvořit dočasnou složku pro přílohu: %1"_s.arg(folder.errorString());
        return false;
    }
    const QString mainPath = folder.filePath(safeBaseName(mail.attachmentName) + u'.' + mail.format.suffix());
    ExportSink sink;
    ExportJob job{mail.report, mail.options, mail.dataOnly, [&](int page, int total) {
                      return !mail.progress || mail.progress(MailStage::Exporting, page, total);
                  }};
    QString why;
    if (!mail.format.write(job, mainPath, sink, &why)) {
        // A failure with no message from either the exporter or the sink counts as a cancel. When
        // both have one, the sink's is shown.
        if (why.isEmpty() && sink.writeError().isEmpty()) {
            error->clear(); // cancelled
            return false;
        }
        *error = u"Přílohu nelze připravit: "_s + (sink.writeError().isEmpty() ? why : sink.writeError());
        return false;
    }
    if (!sink.commit(&why)) {
        *error = u"Přílohu nelze připravit: "_s + why;
        return false;
    }
    // Read only after a successful commit. There may be several paths, as with picture formats
    // that write one file per page.
    for (const QString& path : sink.paths()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = u"Přílohu „%1“ nelze přečíst: %2"_s.arg(QFileInfo(path).fileName(), file.errorString());
            return false;
        }
        files->push_back({QFileInfo(path).fileName(), file.readAll()});
    }
    return true;
}

} // namespace

bool composeReportMail(const ReportMail& mail, QByteArray* composed, MailEnvelope* envelope, QString* error)
{
    // Wrong addresses are told before a long export, not after it.
    if (!checkMessage(mail.message, envelope, error))
        return false;
    // The copy receives the report's files, since `mail` is const; attachments the caller had
    // already added stay in front of them.
    MailMessage message = mail.message;
    // The order matters: composeMessage checks the fields again, this time with the exported file
    // names among them.
    return exportAttachments(mail, &message.attachments, error) && composeMessage(message, composed, error);
}

bool mailReport(const ReportMail& mail, QString* error)
{
    QByteArray composed;
    MailEnvelope envelope;
    if (!composeReportMail(mail, &composed, &envelope, error))
        return false;
    const SendProgress sent = [&](qint64 done, qint64 total) {
        return !mail.progress || mail.progress(MailStage::Sending, done, total);
    };
    return sendMail(mail.account, envelope, composed, sent, error);
}

} // namespace sestava::exporting
