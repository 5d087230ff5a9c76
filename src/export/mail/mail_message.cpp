/*
 * Checks a typed mail message and renders it as MIME. Both public functions start with the same
 * field parser, so the check and the composer refuse the same messages. One then fills the
 * envelope for the server, while the other writes the headers, a text part and a part for each
 * attachment, divided by a random boundary. The date, the boundary and the message id are made
 * anew at each call, so composing twice gives different bytes.
 */
#include "export/mail/mail_message.h"

#include "export/mail/mime_encoding.h"

#include <QDateTime>
#include <QMimeDatabase>
#include <QRandomGenerator>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

namespace {

struct Parsed {
    MailAddress from;
    std::vector<MailAddress> to;
    std::vector<MailAddress> cc;
};

bool parseFields(const MailMessage& message, Parsed* parsed, QString* error)
{
    // Takes the address parser's message, which does not know the field; the field's label is put
    // in front of it.
    QString why;
    if (message.from.trimmed().isEmpty()) {
        *error = u"Chybí adresa odesílatele."_s;
        return false;
    }
    if (!parseAddress(message.from, &parsed->from, &why)) {
        *error = u"Odesílatel: "_s + why;
        return false;
    }
    if (!parseAddressList(message.to, &parsed->to, &why)) {
        *error = u"Komu: "_s + why;
        return false;
    }
    // Tested after parsing, because a text of separators alone, such as ", ;", parses without
    // error into an empty list. An empty cc is accepted.
    if (parsed->to.empty()) {
        *error = u"Chybí adresa příjemce (Komu)."_s;
        return false;
    }
    if (!parseAddressList(message.cc, &parsed->cc, &why)) {
        *error = u"Kopie: "_s + why;
        return false;
    }
    if (message.subject.contains(u'\r') || message.subject.contains(u'\n')) {
        *error = u"Předmět obsahuje konec řádku; zadejte ho na jeden řádek."_s;
        return false;
    }
    for (const MailAttachment& file : message.attachments)
        if (file.fileName.isEmpty() || file.fileName.contains(u'/')
            || std::any_of(file.fileName.begin(), file.fileName.end(), [](QChar c) { return c.unicode() < 0x20; })) {
            *error = u"Název přílohy „%1“ nelze použít."_s.arg(file.fileName.simplified());
            return false;
        }
    return true;
}

// "Name: value" and CRLF; a value whose first line would not fit beside the
// name starts on the next line.
QByteArray header(const char* name, const QByteArray& value)
{
    // Only the text before the first fold shares a line with the name, and 2 stands for ": ". For
    // "Subject", 69 characters give 78 and stay; 70 give 79 and move to the next line.
    const qsizetype firstLine = value.indexOf("\r\n") < 0 ? value.size() : value.indexOf("\r\n");
    const qsizetype nameLength = qstrlen(name);
    return QByteArray(name) + (nameLength + 2 + firstLine > 78 ? ":\r\n " : ": ") + value + "\r\n";
}

QByteArray addressList(const std::vector<MailAddress>& addresses)
{
    QByteArray out;
    for (const MailAddress& a : addresses) {
        // The space after the line break marks a continuation; without it the next address would
        // be read as a new header.
        if (!out.isEmpty())
            out += ",\r\n ";
        out += a.headerForm();
    }
    return out;
}

QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    // The buffer is filled in 32-bit words, so `bytes` must be a multiple of 4: 16 bytes take 4
    // words and give 32 hex digits.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), bytes / 4);
    return raw.toHex();
}

QByteArray normalizedLines(const QString& text)
{
    QString t = text;
    // Every line end is first brought to LF; replacing LF straight away would turn an existing
    // CRLF into CR CR LF.
    t.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u"\n"_s, u"\r\n"_s);
    return t.toUtf8();
}

QByteArray mimeType(const QString& fileName)
{
    const QMimeDatabase database;
    // Matching by extension looks at the name alone, so the file need not exist on disk.
    const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name().toLatin1() : QByteArray("application/octet-stream");
}

} // namespace

bool checkMessage(const MailMessage& message, MailEnvelope* envelope, QString* error)
{
    Parsed parsed;
    if (!parseFields(message, &parsed, error))
        return false;
    envelope->sender = parsed.from.address;
    // A reused envelope would otherwise keep its earlier recipients. An address in both to and cc
    // is listed twice.
    envelope->recipients.clear();
    for (const auto* list : {&parsed.to, &parsed.cc})
        for (const MailAddress& a : *list)
            envelope->recipients << a.address;
    return true;
}

bool composeMessage(const MailMessage& message, QByteArray* composed, QString* error)
{
    Parsed parsed;
    if (!parseFields(message, &parsed, error))
        return false;
    // parseFields has made sure that the sender has an @ with text after it.
    const QByteArray domain = parsed.from.address.mid(parsed.from.address.lastIndexOf(u'@') + 1).toLatin1();
    // The delimiter lines start with "--", and base64 has no "-", so no line of an encoded body
    // can be taken for one.
    const QByteArray boundary = "=_sestava_" + randomHex(16);

    QByteArray out;
    out += header("Date", QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    out += header("From", parsed.from.headerForm());
    out += header("To", addressList(parsed.to));
    if (!parsed.cc.empty())
        out += header("Cc", addressList(parsed.cc));
    out += header("Subject", encodeHeaderText(message.subject));
    out += header("Message-ID", '<' + randomHex(16) + '@' + domain + '>');
    if (message.confirmReading)
        out += header("Disposition-Notification-To", parsed.from.headerForm());
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n";
    out += "\r\n";

    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    // The encoded lines end with CRLF, so the next delimiter starts on a line of its own; with an
    // empty body it follows the blank line above.
    out += base64Lines(normalizedLines(message.body));
    for (const MailAttachment& file : message.attachments) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + mimeType(file.fileName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        // The helper's result begins with its own semicolon, so none is written here.
        out += "Content-Disposition: attachment" + encodeFileNameParameter(file.fileName) + "\r\n\r\n";
        out += base64Lines(file.data);
    }
    // The trailing "--" marks the end of the last part.
    out += "--" + boundary + "--\r\n";
    *composed = std::move(out);
    return true;
}

} // namespace sestava::exporting
