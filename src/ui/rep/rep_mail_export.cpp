#include "rep/rep_mail_export.h"

#include "export/mail/report_mail.h"
#include "export/registry/export_registry.h"
#include "mail/mail_dialog.h"
#include "mail/mail_entries.h"
#include "mail/mail_sending.h"
#include "rep/export_progress.h"
#include "rep/rep_export_filter.h"

namespace sestava::rep {

using namespace Qt::StringLiterals;

namespace {

TrepMailExport*& current()
{
    static TrepMailExport* component = nullptr;
    return component;
}

std::vector<mail::FormatChoice> formatChoices()
{
    std::vector<mail::FormatChoice> choices;
    for (const exporting::Exporter* e : exporting::exporters())
        choices.push_back({e->id(), e->caption()});
    return choices;
}

} // namespace

TrepMailExport::TrepMailExport(QObject* owner)
    : QObject(owner)
{
    current() = this;
}

TrepMailExport::~TrepMailExport()
{
    if (current() == this)
        current() = nullptr;
}

QString TrepMailExport::formatId()
{
    return u"mail"_s;
}

QString TrepMailExport::caption()
{
    return u"E-mail"_s;
}

TrepMailExport* TrepMailExport::registered()
{
    return current();
}

void TrepMailExport::setPasswordStore(std::unique_ptr<mail::PasswordStore> store)
{
    m_passwords = std::move(store);
}

bool TrepMailExport::sendReport(QWidget* parent, const page::PreparedReport& report, const QString& fileBaseName,
                                QSettings& settings, QString* error)
{
    error->clear();
    if (!m_passwords)
        m_passwords = mail::desktopKeyring();
    mail::MailEntries defaults;
    defaults.port = SmtpPort;
    defaults.subject = fileBaseName;
    mail::MailEntries entries = UseIniFile ? mail::loadMailEntries(settings, defaults) : defaults;
    QString password;
    if (UseIniFile && !entries.user.isEmpty())
        password = m_passwords->read(mail::passwordAccount(entries.user, entries.server, entries.port)).value_or(QString());

    if (ShowExportDialog) {
        mail::MailDialog dialog(parent, formatChoices(), entries, password, m_passwords->available());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        entries = dialog.entries();
        password = dialog.password();
        if (UseIniFile) {
            mail::saveMailEntries(settings, entries);
            const QString account = mail::passwordAccount(entries.user, entries.server, entries.port);
            if (dialog.rememberPassword())
                m_passwords->write(account, password);
            else
                m_passwords->forget(account);
        }
    }

    const exporting::Exporter* format = exporting::findExporter(entries.format);
    if (!format)
        format = exporting::findExporter(u"pdf"_s);
    // The attachment is made as that format's component on the window would make it.
    exporting::ExportOptions given;
    if (TrepExportFilter* component = format ? TrepExportFilter::registered(format->id()) : nullptr) {
        component->loadOptions(settings);
        given = component->options();
    }
    exporting::ExportOptions options;
    if (!format || !exporting::resolveOptions(format->options(), given, &options, error))
        return false;

    ExportProgress progress(ShowProgress ? parent : nullptr, u"Příprava přílohy"_s);
    const auto pages = progress.callback();
    exporting::ReportMail job{report, *format, options, DataOnly, fileBaseName, {}, {},
                              [&](exporting::MailStage, qint64 done, qint64 total) {
                                  return !pages || pages(int(done), int(total));
                              }};
    job.message.from = entries.from;
    job.message.to = entries.to;
    job.message.cc = entries.cc;
    job.message.subject = entries.subject;
    job.message.body = entries.body;
    job.message.confirmReading = ConfirmReading;
    job.account.server = entries.server;
    job.account.port = entries.port;
    job.account.user = entries.user;
    job.account.password = password;
    job.account.timeoutSeconds = TimeOut;

    QByteArray composed;
    exporting::MailEnvelope envelope;
    if (!exporting::composeReportMail(job, &composed, &envelope, error))
        return false;
    return mail::sendWithProgress(ShowProgress ? parent : nullptr, job.account, envelope, composed, error);
}

} // namespace sestava::rep
