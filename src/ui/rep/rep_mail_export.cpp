/*
 * Sends the report by mail as an attachment in two steps that share members. chooseDestination()
 * collects the entries, password and attachment settings, and exportToFile() then composes the
 * message from them and sends it. The first must succeed before each sending, since the second
 * uses up the password. The attachment's format comes from the export registry, and its settings
 * from that format's own component if one is alive.
 */
#include "rep/rep_mail_export.h"

#include "export/mail/report_mail.h"
#include "export/registry/export_registry.h"
#include "icons/icons.h"
#include "mail/mail_dialog.h"
#include "mail/mail_sending.h"
#include "rep/export_progress.h"

#include <utility>

namespace sestava::rep {

using namespace Qt::StringLiterals;

namespace {

std::vector<mail::FormatChoice> formatChoices()
{
    std::vector<mail::FormatChoice> choices;
    for (const exporting::Exporter* e : exporting::exporters())
        choices.push_back({e->id(), e->caption()});
    return choices;
}

// The chosen format, or PDF when the stored one is no longer registered.
const exporting::Exporter* attachmentFormat(const QString& id)
{
    const exporting::Exporter* format = exporting::findExporter(id);
    // The result is still null when PDF is not registered either, so callers have to check it.
    return format ? format : exporting::findExporter(u"pdf"_s);
}

} // namespace

TrepMailExport::TrepMailExport(QObject* owner)
    : TrepExportFilter(owner, u"mail"_s)
{
}

TrepMailExport::~TrepMailExport() = default;

bool TrepMailExport::available() const
{
    // The base would look for a format called "mail"; what counts here is whether there is
    // anything to attach.
    return !exporting::exporters().empty();
}

QString TrepMailExport::caption() const
{
    return u"E-mail"_s;
}

QIcon TrepMailExport::icon() const
{
    return icons::icon(u"mail"_s);
}

bool TrepMailExport::editOptions(QWidget* parent, QSettings& settings)
{
    (void)parent;
    (void)settings;
    return true;
}

void TrepMailExport::setPasswordStore(std::unique_ptr<mail::PasswordStore> store)
{
    m_passwords = std::move(store);
}

bool TrepMailExport::chooseDestination(QWidget* parent, QSettings& settings)
{
    // The key ring is fetched only if setPasswordStore() has not supplied a store before.
    if (!m_passwords)
        m_passwords = mail::desktopKeyring();
    mail::MailEntries defaults;
    defaults.port = SmtpPort;
    defaults.subject = documentName;
    // The component's port and document name serve as defaults for the stored entries, or as the
    // entries themselves when UseIniFile is off.
    mail::MailEntries entries = UseIniFile ? mail::loadMailEntries(settings, defaults) : defaults;
    QString password;
    // A password belongs to user, server and port together, so it can be looked up only once the
    // entries are known. A missing one becomes an empty string.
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
            // The account is worked out again because the user may have changed the server, port
            // or name in the dialog.
            const QString account = mail::passwordAccount(entries.user, entries.server, entries.port);
            if (dialog.rememberPassword())
                m_passwords->write(account, password);
            else
                m_passwords->forget(account);
        }
    }

    // The attachment is made as that format's component on the window would make it.
    m_attachmentOptions.clear();
    const exporting::Exporter* format = attachmentFormat(entries.format);
    // Without a living component for the format the options stay empty, and the attachment is made
    // with the format's defaults.
    if (TrepExportFilter* component = format ? TrepExportFilter::registered(format->id()) : nullptr) {
        component->loadOptions(settings);
        m_attachmentOptions = component->options();
    }
    m_entries = entries;
    m_password = password;
    return true;
}

bool TrepMailExport::exportToFile(const page::PreparedReport& report, const QString& path, QString* error,
                                  QWidget* progressParent)
{
    (void)path;
    error->clear();
    exporting::SmtpAccount account;
    account.server = m_entries.server;
    account.port = m_entries.port;
    account.user = m_entries.user;
    // The password is moved out at once, so the member is empty even if a later step fails;
    // another attempt needs chooseDestination() again.
    account.password = std::exchange(m_password, QString());
    account.timeoutSeconds = TimeOut;

    const exporting::Exporter* format = attachmentFormat(m_entries.format);
    exporting::ExportOptions options;
    if (!format) {
        *error = u"Formát přílohy %1 není v tomto programu k dispozici."_s.arg(m_entries.format);
        return false;
    }
    if (!exporting::resolveOptions(format->options(), m_attachmentOptions, &options, error))
        return false;

    ExportProgress progress(ShowProgress ? progressParent : nullptr, u"Příprava přílohy"_s);
    const auto pages = progress.callback();
    exporting::ReportMail job{report, *format, options, DataOnly, documentName, {}, {},
                              [&](exporting::MailStage, qint64 done, qint64 total) {
                                  // Returning true goes on; with no progress callback there is
                                  // nothing to cancel, so the answer is true.
                                  return !pages || pages(int(done), int(total));
                              }};
    job.message.from = m_entries.from;
    job.message.to = m_entries.to;
    job.message.cc = m_entries.cc;
    job.message.subject = m_entries.subject;
    job.message.body = m_entries.body;
    job.message.confirmReading = ConfirmReading;
    job.account = account;

    QByteArray composed;
    exporting::MailEnvelope envelope;
    // The whole message is composed before any sending starts, so a failed or cancelled attachment
    // sends nothing.
    if (!exporting::composeReportMail(job, &composed, &envelope, error))
        return false;
    return mail::sendWithProgress(ShowProgress ? progressParent : nullptr, job.account, envelope, composed, error);
}

} // namespace sestava::rep
