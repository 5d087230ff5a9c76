/*
 * Reads and writes the mail dialog's entries as single keys in one group of the settings. Both
 * functions must use the same key names, or a saved value would not be found again.
 */
#include "mail/mail_entries.h"

namespace sestava::mail {

using namespace Qt::StringLiterals;

namespace {

const QString group = u"MailExport"_s;

} // namespace

MailEntries loadMailEntries(QSettings& settings, const MailEntries& defaults)
{
    // Each beginGroup() needs its endGroup(), or the caller's later keys would land inside this
    // group.
    settings.beginGroup(group);
    MailEntries e;
    // The default applies only to a missing key: a field the user saved empty comes back empty.
    e.to = settings.value(u"To"_s, defaults.to).toString();
    e.cc = settings.value(u"Cc"_s, defaults.cc).toString();
    e.subject = settings.value(u"Subject"_s, defaults.subject).toString();
    e.body = settings.value(u"Body"_s, defaults.body).toString();
    e.format = settings.value(u"Format"_s, defaults.format).toString();
    e.server = settings.value(u"Server"_s, defaults.server).toString();
    bool ok = false;
    e.port = settings.value(u"Port"_s, defaults.port).toInt(&ok);
    // Settings can be edited by hand, so text such as "abc", or 0 or 70000, gives the default
    // port.
    if (!ok || e.port < 1 || e.port > 65535)
        e.port = defaults.port;
    e.user = settings.value(u"User"_s, defaults.user).toString();
    e.from = settings.value(u"From"_s, defaults.from).toString();
    settings.endGroup();
    return e;
}

void saveMailEntries(QSettings& settings, const MailEntries& e)
{
    settings.beginGroup(group);
    settings.setValue(u"To"_s, e.to);
    settings.setValue(u"Cc"_s, e.cc);
    settings.setValue(u"Subject"_s, e.subject);
    settings.setValue(u"Body"_s, e.body);
    settings.setValue(u"Format"_s, e.format);
    settings.setValue(u"Server"_s, e.server);
    settings.setValue(u"Port"_s, e.port);
    settings.setValue(u"User"_s, e.user);
    settings.setValue(u"From"_s, e.from);
    settings.endGroup();
}

} // namespace sestava::mail
