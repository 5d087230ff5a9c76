/*
 * Sends one composed message over SMTP with libcurl. The account is checked first, then a handle
 * is set up and a blocking transfer is run. During the transfer libcurl calls back for the message
 * bytes, for progress and with the log of the dialogue, and these callbacks share one Transfer on
 * the sender's stack. If it fails, the curl code, the error buffer and the last reply and
 * recipient noted from the log are made into a Czech message.
 */
#include "export/mail/smtp_sender.h"

#include <curl/curl.h>

#include <QRegularExpression>

#include <memory>
#include <mutex>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

namespace {

// What the libcurl callbacks share through their user pointer. The message and the progress
// function are borrowed and must outlive the transfer.
struct Transfer {
    const QByteArray* message = nullptr;
    qsizetype offset = 0;
    const SendProgress* progress = nullptr;
    bool cancelled = false;
    // What the log showed last; never the login lines, which carry the password.
    QString lastRecipient;
    QString lastReply;
};

// Hands libcurl the next piece of the message. The buffer holds size * count bytes: with 65536 of
// them, a message of 100000 bytes goes out as 65536 and then 34464. A further call returns 0,
// which libcurl takes as the end of the data.
size_t readMessage(char* buffer, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const qsizetype n = std::min<qsizetype>(static_cast<qsizetype>(size * count), t->message->size() - t->offset);
    std::memcpy(buffer, t->message->constData() + t->offset, static_cast<size_t>(n));
    t->offset += n;
    return static_cast<size_t>(n);
}

// Passes on the bytes uploaded, with the message's own size as the total. libcurl also calls this
// while nothing moves, so the same count may come repeatedly and a cancel is noticed during a
// wait.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* t = static_cast<Transfer*>(user);
    if (*t->progress && !(*t->progress)(uploaded, t->message->size())) {
        // The non-zero return makes libcurl abort; the flag lets sendMail tell this from a real
        // failure.
        t->cancelled = true;
        return 1;
    }
    return 0;
}

// Picks the server's replies and the recipient commands out of libcurl's log. `data` is not
// zero-terminated, so `size` has to be used.
int onLog(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    if (type == CURLINFO_HEADER_IN) {
        const QString reply = QString::fromUtf8(data, static_cast<qsizetype>(size)).trimmed();
        if (!reply.isEmpty())
            t->lastReply = reply;
    } else if (type == CURLINFO_HEADER_OUT) {
        const QByteArray line(data, static_cast<qsizetype>(size));
        if (line.startsWith("RCPT TO:"))
            t->lastRecipient = QString::fromLatin1(line.mid(8)).trimmed().remove(u'<').remove(u'>');
    }
    return 0;
}

// A host name or an IP address, nothing that would change the URL.
bool isHostName(const QString& host)
{
    static const QRegularExpression name(u"^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"_s);
    static const QRegularExpression ipv6(u"^[0-9A-Fa-f:.]+$"_s);
    // The second pattern needs the colon test: "1.2." fails the first pattern but would match the
    // second.
    return name.match(host).hasMatch() || (host.contains(u':') && ipv6.match(host).hasMatch());
}

QString printableReply(const QString& reply)
{
    // Line breaks of a longer reply become spaces here, before the other control characters are
    // dropped and the text is cut to 200 characters.
    QString text = reply.simplified();
    text.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return text.left(200);
}

// Chooses the message by curl code. Codes without a case, and send errors about neither the
// recipient nor the sender, end in the general sentence at the bottom.
QString describeFailure(CURLcode code, const char* detail, const SmtpAccount& account, const Transfer& t)
{
    const QString server = account.server;
    // Starts with a space and is empty without a reply, so it can be put straight after a
    // sentence.
    const QString reply = t.lastReply.isEmpty() ? QString() : u" Server odpověděl: „%1“."_s.arg(printableReply(t.lastReply));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return u"Poštovní server „%1“ nelze najít. Zkontrolujte jeho název a připojení k síti."_s.arg(server);
    case CURLE_COULDNT_CONNECT:
        return u"Poštovní server „%1“ odmítl spojení na portu %2 (nebo není dostupný). Zkontrolujte název serveru "
               "a port."_s.arg(server).arg(account.port);
    case CURLE_OPERATION_TIMEDOUT:
        return u"Poštovní server „%1“ neodpověděl do %2 s. Zkontrolujte název serveru a port, nebo to zkuste "
               "později."_s.arg(server).arg(account.timeoutSeconds);
    case CURLE_LOGIN_DENIED:
        return u"Poštovní server „%1“ odmítl přihlášení uživatele „%2“: zkontrolujte jméno a heslo."_s.arg(
                   server, account.user);
    case CURLE_PEER_FAILED_VERIFICATION:
        return u"Certifikát poštovního serveru „%1“ není důvěryhodný (nevydala ho známá certifikační autorita, "
               "vypršel, nebo nepatří serveru tohoto názvu). Spojení se ukončilo a nic se neodeslalo; zadejte "
               "přesný název serveru, nebo se obraťte na jeho správce."_s.arg(server);
    case CURLE_USE_SSL_FAILED:
        return u"Poštovní server „%1“ nenabízí šifrované spojení (STARTTLS). Heslo se po nešifrovaném spojení "
               "neposílá, proto se nic neodeslalo; zvolte server nebo port se šifrováním."_s.arg(server);
    case CURLE_SSL_CONNECT_ERROR:
        return u"Šifrované spojení s poštovním serverem „%1“ se nepodařilo navázat."_s.arg(server);
    case CURLE_SEND_ERROR:
        // The code is the same whichever command was refused; libcurl's text begins with the
        // command, as in "RCPT failed: 550".
        if (qstrncmp(detail, "RCPT", 4) == 0)
            return u"Poštovní server „%1“ odmítl adresáta „%2“.%3 Zkontrolujte adresu."_s.arg(server, t.lastRecipient,
                                                                                          reply);
        if (qstrncmp(detail, "MAIL", 4) == 0)
            return u"Poštovní server „%1“ odmítl odesílatele.%2 Zkontrolujte adresu odesílatele a přihlášení."_s.arg(
                server, reply);
        break;
    default: break;
    }
    // libcurl may leave the error buffer empty; the standard text for the code then takes its
    // place.
    return u"Zprávu se nepodařilo odeslat přes server „%1“: %2.%3"_s.arg(
        server, QString::fromUtf8(*detail ? detail : curl_easy_strerror(code)), reply);
}

void initialiseOnce()
{
    static std::once_flag once;
    // call_once runs the global set-up a single time, even if several threads send their first
    // mail at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

bool sendMail(const SmtpAccount& account, const MailEnvelope& envelope, const QByteArray& message,
              const SendProgress& progress, QString* error)
{
    if (!isHostName(account.server)) {
        *error = account.server.isEmpty() ? u"Chybí poštovní server."_s
                                          : u"„%1“ není název poštovního serveru."_s.arg(account.server);
        return false;
    }
    if (account.port < 1 || account.port > 65535) {
        *error = u"Port poštovního serveru musí být 1 až 65535, ne %1."_s.arg(account.port);
        return false;
    }
    if (account.user.contains(u'\r') || account.user.contains(u'\n')) {
        *error = u"Jméno uživatele obsahuje konec řádku."_s;
        return false;
    }
    initialiseOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        *error = u"Odeslání pošty nelze spustit (knihovna libcurl se nepřipravila)."_s;
        return false;
    }
    CURL* c = curl.get();
    const QString host = account.server.contains(u':') ? u'[' + account.server + u']' : account.server;
    const QByteArray url = (u"smtp://"_s + host + u':' + QString::number(account.port)).toLatin1();
    const QByteArray sender = '<' + envelope.sender.toLatin1() + '>';
    // curl_slist_append copies each string, so the temporaries may go, but the handle keeps only a
    // pointer to the list, which must live until the transfer ends.
    std::unique_ptr<curl_slist, ListDeleter> recipients;
    for (const QString& r : envelope.recipients)
        recipients.reset(curl_slist_append(recipients.release(), ('<' + r.toLatin1() + '>').constData()));

    Transfer transfer;
    transfer.message = &message;
    transfer.progress = &progress;
    char detail[CURL_ERROR_SIZE] = {};
    // At least 1, because libcurl reads 0 as its default or as no limit. The type is long because
    // curl_easy_setopt takes its numbers through variable arguments, without conversion.
    const long timeout = std::max(1, account.timeoutSeconds);
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    // Keeps libcurl from using signals, which would affect the whole process when mail is sent
    // from a thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    // Credentials only ever go over an encrypted connection.
    const bool login = !account.user.isEmpty();
    // With ALL the transfer fails if the server offers no encryption, which gives
    // CURLE_USE_SSL_FAILED; with TRY it goes on in plain text.
    curl_easy_setopt(c, CURLOPT_USE_SSL, login ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
    // Two separate checks: this one is for the chain of authorities, the next for the certificate
    // naming this very server.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    const QByteArray testAuthority = qgetenv(testAuthorityVariable);
    // When the variable is unset, libcurl's usual authorities stay in use; a value replaces them
    // with the given file.
    if (!testAuthority.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, testAuthority.constData());
    if (login) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &transfer);
    // Progress is off by default in libcurl, and onProgress would then not be called.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    // The log function is called only in verbose mode; having one also keeps the log off standard
    // error.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onLog);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transfer);
    // Silence, not size, is what the timeout bounds: a large report may take long.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    // Together with the next option: less than 1 byte a second for `timeout` seconds ends the
    // transfer as timed out, while a slow one that keeps moving goes on.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeout);

    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK)
        return true;
    // Tested before the failure is described, since an abort from onProgress also comes back as an
    // error code. The empty text tells the caller it was a cancel.
    if (transfer.cancelled) {
        error->clear();
        return false;
    }
    *error = describeFailure(result, detail, account, transfer);
    return false;
}

} // namespace sestava::exporting
