/*
 * Turns typed address text into name and address pairs and formats such a pair for a mail header.
 * A list is cut at separators outside quotes, and each piece goes to the single-address parser,
 * which takes off an optional display name and then checks the bare address. The check admits
 * ASCII characters only, so an address that passed it converts to Latin-1 without loss.
 */
#include "export/mail/mail_address.h"

#include "export/mail/mime_encoding.h"

#include <QStringList>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

namespace {

bool isLocalChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || u"!#$%&'*+-/=?^_`{|}~."_s.contains(c);
}

bool isDomainChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
        || c == u'.';
}

// local@domain with dot-atom parts, as SMTP takes them without quoting.
bool isAddressSpec(const QString& text)
{
    const qsizetype at = text.lastIndexOf(u'@');
    // `at` is -1 without an @ and 0 with nothing before it. Empty parts must be refused here,
    // because all_of below accepts an empty range.
    if (at <= 0 || at == text.size() - 1 || text.size() > 254)
        return false;
    const QString local = text.left(at);
    const QString domain = text.mid(at + 1);
    const auto dotAtom = [](const QString& part, bool (*allowed)(QChar)) {
        return !part.startsWith(u'.') && !part.endsWith(u'.') && !part.contains(u".."_s)
            && std::all_of(part.begin(), part.end(), allowed);
    };
    return local.size() <= 64 && dotAtom(local, isLocalChar) && dotAtom(domain, isDomainChar);
}

} // namespace

QByteArray MailAddress::headerForm() const
{
    if (name.isEmpty())
        return address.toLatin1();
    const QByteArray shown = encodeDisplayName(name);
    // Encoded words fill their line; the address goes on the next one.
    return shown + (shown.startsWith("=?") ? "\r\n <" : " <") + address.toLatin1() + '>';
}

bool parseAddress(const QString& text, MailAddress* address, QString* error)
{
    // A line break would let the text add headers of its own.
    if (text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0))) {
        *error = u"Adresa „%1“ obsahuje konec řádku; zadejte ji na jeden řádek."_s.arg(text.simplified());
        return false;
    }
    QString spec = text.trimmed();
    QString name;
    if (spec.endsWith(u'>')) {
        const qsizetype open = spec.lastIndexOf(u'<');
        if (open < 0) {
            *error = u"Adresa „%1“ má „>“ bez „<“."_s.arg(text);
            return false;
        }
        name = spec.left(open).trimmed();
        spec = spec.mid(open + 1, spec.size() - open - 2).trimmed();
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
            name = name.mid(1, name.size() - 2).replace(u"\\\""_s, u"\""_s).replace(u"\\\\"_s, u"\\"_s);
    }
    if (!isAddressSpec(spec)) {
        *error = u"„%1“ není platná e-mailová adresa (tvar jmeno@domena.cz, jen písmena bez diakritiky, číslice "
                 "a znaky . - _ +)."_s.arg(text.trimmed());
        return false;
    }
    // Written only after the checks, so a refused text leaves *address as it was.
    address->name = name;
    address->address = spec;
    return true;
}

bool parseAddressList(const QString& text, std::vector<MailAddress>* addresses, QString* error)
{
    QStringList entries;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        // The quote mark stays in the entry, because parseAddress needs it to recognise a quoted
        // name.
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && (c == u',' || c == u';')) {
            entries << current;
            current.clear();
        } else {
            current += c;
        }
    }
    entries << current;
    for (const QString& entry : entries) {
        if (entry.trimmed().isEmpty())
            continue;
        MailAddress address;
        if (!parseAddress(entry, &address, error))
            return false;
        // Entries are appended to what the caller passed in, and those before a refused one stay
        // there.
        addresses->push_back(address);
    }
    return true;
}

} // namespace sestava::exporting
