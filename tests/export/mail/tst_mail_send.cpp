// A report sent through a real SMTP server started by the test (aiosmtpd):
// plain, with STARTTLS and a certificate of the test's own authority, with a
// login. The attachment arrives byte for byte; each way of failing gives its
// own Czech message, and a password never leaves without encryption.

#include "export/core/export_sink.h"
#include "export/mail/report_mail.h"
#include "server_process.h"
#include "silent_port.h"
#include "smtp/smtp_server.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace sestava::exporting;
using sestava::testing::SmtpServer;
using sestava::testing::SmtpServerSetup;

namespace {

// The Š takes two bytes in UTF-8, so a login with this password passes only when client and server
// agree on its encoding.
const QString testPassword = u"Heslo-Šifra-42"_s;

// Byte i is (i * 7 + n) % 256, so payload(1) starts 1, 8, 15. As 7 and 256 share no factor, every
// byte value occurs, among them zero, CR and LF, which a wrong transfer encoding would damage.
// Payloads of neighbouring pages differ at every position, so swapped attachments are noticed.
QByteArray payload(int n)
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += static_cast<char>((i * 7 + n) % 256);
    return bytes;
}

// A format whose bytes the test knows: one file, or one per page when asked.
class KnownBytesFormat : public Exporter {
public:
    QString id() const override { return u"known"_s; }
    QString caption() const override { return u"Známé bajty"_s; }
    QString suffix() const override { return u"pdf"_s; }
    std::vector<ExportOption> options() const override { return {{u"Pages"_s, u"Stran"_s, 1}}; }
    // Has to agree with write(), which switches to numbered names under the same condition, more
    // than one page.
    bool filePerPage(const ExportOptions& options) const override { return options.value(u"Pages"_s).toInt() > 1; }
    bool write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const override
    {
        const int pages = job.options.value(u"Pages"_s).toInt();
        for (int page = 1; page <= pages; ++page) {
            // Asked before the page's file is created. A false ends the export without touching
            // *error, and cancel() relies on that when it expects an empty message.
            if (!job.step(page, pages))
                return false;
            QIODevice* file = sink.create(pages > 1 ? pageFileName(mainPath, page) : mainPath, error);
            if (!file)
                return false;
            file->write(payload(page));
        }
        return true;
    }
};

// The outcome of one send(). A cancelled send has sent false and an empty error, while a failed
// one has a message.
struct Attempt {
    bool sent = false;
    QString error;
};

} // namespace

// Each test makes an account, sends the same message through send() and then asks the server what
// it recorded. The server is a local of the test function, so it is gone before cleanup() looks
// into the temporary folder. Trust in the test authority is kept in an environment variable shared
// by the whole process, so it has to be withdrawn between rows.
class TestMailSend : public QObject {
    Q_OBJECT

    KnownBytesFormat m_format;
    // Stays empty: KnownBytesFormat does not read it, and the attachments depend on the Pages
    // option alone.
    sestava::page::PreparedReport m_report;
    QTemporaryDir m_temp; // the process's temporary folder: an export must leave nothing there

    // Only the account, the To field, the page count and the progress callback vary. The rest is
    // fixed, and arrives() compares against these same texts.
    Attempt send(const SmtpAccount& account, const QString& to = u"petr@firma.cz"_s, int pages = 1,
                 const MailProgress& progress = {})
    {
        ReportMail mail{m_report, m_format, {{u"Pages"_s, pages}}, false, u"Přehled faktur"_s, {}, account, progress};
        mail.message.from = u"Jana Nová <jana@firma.cz>"_s;
        mail.message.to = to;
        // Present in each message, so the envelope of a mail to one address still lists two
        // recipients.
        mail.message.cc = u"ucto@firma.cz"_s;
        mail.message.subject = u"Přehled faktur č. 15 – říjen"_s;
        mail.message.body = u"Dobrý den, posílám přehled."_s;
        Attempt a;
        a.sent = mailReport(mail, &a.error);
        return a;
    }

    // An empty user stands for an account without login.
    static SmtpAccount accountOf(const SmtpServer& server, const QString& user = {}, const QString& password = {})
    {
        SmtpAccount a;
        a.server = u"127.0.0.1"_s;
        a.port = server.port();
        a.user = user;
        a.password = password;
        a.timeoutSeconds = 20;
        return a;
    }

    // Call it with a server that has been started, as the tests do. A null pointer removes the
    // variable, and the certificate then has no known authority behind it.
    static void trust(const SmtpServer* server)
    {
        if (server)
            qputenv(testAuthorityVariable, server->certificateFile().toLocal8Bit());
        else
            qunsetenv(testAuthorityVariable);
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase() keeps Qt Test from running the rows, so a missing program is
        // reported once, by name.
        const QString missing = SmtpServer::missingPrograms();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY(m_temp.isValid());
        // Qt takes its temporary folder from TMPDIR on Unix. m_temp was created before this, so it
        // lies in the former folder and starts empty.
        qputenv("TMPDIR", m_temp.path().toLocal8Bit());
    }
    void cleanup()
    {
        // Runs after each row. Hidden entries are listed too, so a leftover dot file also fails
        // the row.
        QCOMPARE(QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        trust(nullptr);
    }

    void arrives_data()
    {
        QTest::addColumn<bool>("startTls");
        QTest::addColumn<bool>("login");
        QTest::addColumn<int>("pages");
        QTest::newRow("plain server") << false << false << 1;
        QTest::newRow("STARTTLS offered, no login") << true << false << 1;
        QTest::newRow("STARTTLS and login") << true << true << 1;
        QTest::newRow("a file per page") << true << true << 3;
    }
    void arrives()
    {
        QFETCH(bool, startTls);
        QFETCH(bool, login);
        QFETCH(int, pages);
        SmtpServer server;
        // Without login the server gets an empty user and password, matching the account made
        // below.
        QVERIFY2(server.start({startTls, login ? u"jana"_s : QString(), login ? testPassword : QString(), {}}),
                 qPrintable(server.errorText()));
        trust(&server);
        QList<MailStage> stages;
        const Attempt a = send(login ? accountOf(server, u"jana"_s, testPassword) : accountOf(server), u"petr@firma.cz"_s,
                               pages, [&](MailStage stage, qint64, qint64) {
                                   // Progress comes many times per stage, so only changes are
                                   // noted. A return from Sending to Exporting would add a third
                                   // entry and fail the comparison below.
                                   if (stages.isEmpty() || stages.last() != stage)
                                       stages << stage;
                                   return true;
                               });
        QVERIFY2(a.sent, qPrintable(a.error));
        QCOMPARE(stages, (QList<MailStage>{MailStage::Exporting, MailStage::Sending}));
        // One message, even with two recipients and three attachments.
        QCOMPARE(server.messageCount(), 1);
        const QJsonObject envelope = server.envelope(1);
        QCOMPARE(envelope[u"from"_s].toString(), u"jana@firma.cz"_s);
        // The Cc address is an envelope recipient too, placed after the To address.
        QCOMPARE(envelope[u"to"_s].toArray(), (QJsonArray{u"petr@firma.cz"_s, u"ucto@firma.cz"_s}));
        QCOMPARE(envelope[u"tls"_s].toBool(), startTls);
        QCOMPARE(envelope[u"authenticated"_s].toBool(), login);
        // The first login attempt must already have come over TLS, not just the message after it.
        if (login)
            QVERIFY(server.loginAttempts().at(0)[u"tls"_s].toBool());

        const QJsonObject read = server.readMessage(1);
        QVERIFY2(!read.isEmpty(), qPrintable(server.errorText()));
        QCOMPARE(read[u"headers"_s][u"Subject"_s].toString(), u"Přehled faktur č. 15 – říjen"_s);
        QCOMPARE(read[u"body"_s].toString().trimmed(), u"Dobrý den, posílám přehled."_s);
        const QJsonArray files = read[u"attachments"_s].toArray();
        QCOMPARE(files.size(), pages);
        for (int page = 1; page <= pages; ++page) {
            const QJsonObject file = files[page - 1].toObject();
            // One page keeps the plain name; page 2 of 3 becomes "Přehled faktur.2.pdf".
            QCOMPARE(file[u"filename"_s].toString(), pages == 1 ? u"Přehled faktur.pdf"_s
                                                                : u"Přehled faktur.%1.pdf"_s.arg(page));
            QCOMPARE(QByteArray::fromBase64(file[u"data"_s].toString().toLatin1()), payload(page));
        }
    }

    // serverKind picks the setup in fails(), and message is only a fragment of the expected error.
    void fails_data()
    {
        QTest::addColumn<QString>("serverKind");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused connection") << u"none"_s << QString() << QString() << u"odmítl spojení na portu"_s;
        QTest::newRow("wrong password") << u"login"_s << u"jana"_s << u"spatne"_s << u"odmítl přihlášení uživatele „jana“"_s;
        QTest::newRow("unknown user") << u"login"_s << u"cizi"_s << testPassword << u"zkontrolujte jméno a heslo"_s;
        QTest::newRow("untrusted certificate") << u"untrusted"_s << QString() << QString() << u"není důvěryhodný"_s;
        // The certificate has to be rejected before the login: fails() checks that no login
        // attempt reached the server.
        QTest::newRow("untrusted certificate with login")
            << u"untrusted"_s << u"jana"_s << testPassword << u"není důvěryhodný"_s;
        QTest::newRow("password without encryption")
            << u"plain login"_s << u"jana"_s << testPassword << u"nenabízí šifrované spojení (STARTTLS)"_s;
        QTest::newRow("refused recipient") << u"refusing"_s << QString() << QString()
                                           << u"odmítl adresáta „nikdo@firma.cz“"_s;
        QTest::newRow("silent server") << u"silent"_s << QString() << QString() << u"neodpověděl do 1 s"_s;
    }
    void fails()
    {
        QFETCH(QString, serverKind);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        SmtpServer server;
        sestava::testing::SilentPort silent;
        SmtpAccount account;
        QString to = u"petr@firma.cz"_s;
        if (serverKind == u"none") {
            account.server = u"127.0.0.1"_s;
            // Nothing listens on this port, so the connection is refused at once.
            account.port = sestava::testing::freeLocalPort();
        } else if (serverKind == u"silent") {
            QVERIFY(silent.port() > 0);
            account.server = u"127.0.0.1"_s;
            account.port = silent.port();
            // The expected message names this limit, "do 1 s".
            account.timeoutSeconds = 1;
        } else {
            SmtpServerSetup setup;
            // Every kind except "plain login" offers STARTTLS, including "untrusted" and
            // "refusing".
            setup.startTls = serverKind != u"plain login";
            // Matches both "login" and "plain login".
            if (serverKind.contains(u"login")) {
                setup.user = u"jana"_s;
                setup.password = testPassword;
            }
            if (serverKind == u"refusing") {
                setup.refusedRecipients << u"nikdo@firma.cz"_s;
                // One good address and one refused. The count of 0 below shows that the good one
                // gets nothing either.
                to = u"petr@firma.cz, nikdo@firma.cz"_s;
            }
            QVERIFY2(server.start(setup), qPrintable(server.errorText()));
            // Left out for "untrusted", whose certificate is then signed by an authority the
            // client does not know.
            if (serverKind != u"untrusted")
                trust(&server);
            account = accountOf(server, user, password);
        }
        const Attempt a = send(account, to);
        QVERIFY(!a.sent);
        QVERIFY2(a.error.contains(message), qPrintable(a.error));
        // Every string contains the empty one, so rows without a password have to skip this check.
        if (!password.isEmpty())
            QVERIFY(!a.error.contains(password));
        // For "none" and "silent" the SmtpServer was never started and has nothing to report.
        if (serverKind != u"none" && serverKind != u"silent") {
            QCOMPARE(server.messageCount(), 0);
            // Without encryption the password is never offered, however the server asks.
            if (serverKind == u"plain login" || serverKind == u"untrusted")
                QCOMPARE(server.loginAttempts().size(), 0);
        }
    }

    void cancel_data()
    {
        QTest::addColumn<int>("stage");
        QTest::newRow("while exporting") << int(MailStage::Exporting);
        QTest::newRow("while sending") << int(MailStage::Sending);
    }
    void cancel()
    {
        QFETCH(int, stage);
        SmtpServer server;
        QVERIFY2(server.start({}), qPrintable(server.errorText()));
        // The callback returns false as soon as the row's stage is reported, and true before that.
        const Attempt a = send(accountOf(server), u"petr@firma.cz"_s, 2,
                               [&](MailStage now, qint64, qint64) { return int(now) != stage; });
        QVERIFY(!a.sent);
        // An empty error is what tells a cancel from a failure.
        QCOMPARE(a.error, QString());
        QCOMPARE(server.messageCount(), 0);
    }

    void badAccount_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("no server") << QString() << 25 << u"Chybí poštovní server"_s;
        QTest::newRow("a URL for a server") << u"smtp.firma.cz/../x"_s << 25 << u"není název poštovního serveru"_s;
        QTest::newRow("user in the server") << u"jana@smtp.firma.cz"_s << 25 << u"není název poštovního serveru"_s;
        // 70000 does not fit a 16-bit port; cut to 16 bits it would become 4464 and look valid.
        QTest::newRow("port out of range") << u"smtp.firma.cz"_s << 70000 << u"1 až 65535"_s;
    }
    // No server is started here: each account must be turned down for its own values.
    void badAccount()
    {
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(QString, message);
        SmtpAccount account;
        account.server = server;
        account.port = port;
        const Attempt a = send(account);
        QVERIFY(!a.sent);
        QVERIFY2(a.error.contains(message), qPrintable(a.error));
    }
};

QTEST_GUILESS_MAIN(TestMailSend)
#include "tst_mail_send.moc"
