// sestava mail through a real SMTP server (aiosmtpd, STARTTLS, login): the
// password comes from a SESTAVA_ environment variable named on the command
// line, the attachment is what `sestava export` writes, and usage faults are
// told before anything is sent.

#include "cli_process.h"
#include "server_process.h"
#include "smtp/smtp_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using sestava::testing::SmtpServer;

namespace {

// Sends mail from the program to a local SMTP server and reads back what the server received.
// initTestCase starts the server with the same user and password that mailArguments() and
// environment() give to the program; the tests then add to these or change one part. The server is
// shared and its message count grows from test to test, so each test notes the count first and
// reads the message numbered one higher. Attachments are checked against files from a separate
// export run.
const QString password = u"Tajne-Heslo-77"_s;

// The PDF with the moment it was written (creation date and the ID made from
// it) blanked out: two runs differ only there.
QByteArray withoutTimestamps(QByteArray pdf)
{
    static const QRegularExpression stamps(u"/CreationDate ?\\(D:[^)]*\\)|/ID ?\\[<[0-9a-fA-F]*> ?<[0-9a-fA-F]*>\\]"_s);
    // Latin-1 maps each byte to one character and back, so the binary parts of the PDF come
    // through the QString unchanged.
    QString text = QString::fromLatin1(pdf);
    // Counted before the replacement, since blanked stamps no longer match. A count other than two
    // returns a fixed text in place of a PDF that is blanked in part.
    const qsizetype found = text.count(stamps);
    text.replace(stamps, u"#"_s);
    return found == 2 ? text.toLatin1() : QByteArray("no creation date and ID found");
}

} // namespace

class TestCliMail : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_template;
    // Its port and certificate file go into the arguments and the environment, so it has to be
    // started before either helper is used.
    SmtpServer m_server;

    // The extra arguments go to the end, behind a complete set that is enough for sending. The
    // recipient has a display name with Czech letters, so its encoding in the header is tested as
    // well.
    QStringList mailArguments(const QStringList& more = {}) const
    {
        return QStringList{u"mail"_s, m_template, u"--to"_s, u"Petr Šťastný <petr@firma.cz>"_s, u"--from"_s,
                           u"jana@firma.cz"_s, u"--server"_s, u"127.0.0.1"_s, u"--port"_s,
                           QString::number(m_server.port()), u"--user"_s, u"jana"_s, u"--password-variable"_s,
                           u"SESTAVA_SMTP_HESLO"_s}
             + more;
    }
    // Another value stands in for a wrong password; the variable's name stays the one that
    // mailArguments() passes.
    QProcessEnvironment environment(const QString& value = password) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"SESTAVA_SMTP_HESLO"_s, value);
        env.insert(u"SESTAVA_MAIL_TEST_CA_FILE"_s, m_server.certificateFile());
        return env;
    }

private slots:
    void initTestCase()
    {
        // Missing helper programs fail the test rather than skip it, and the message lists them.
        const QString missing = SmtpServer::missingPrograms();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY(m_dir.isValid());
        // A Czech template name becomes the attachment's name.
        m_template = m_dir.filePath(u"Přehled faktur.sestava"_s);
        QVERIFY(QFile::copy(QStringLiteral(SESTAVA_TEST_DATA) + u"/mail/dopis.sestava"_s, m_template));
        QVERIFY2(m_server.start({true, u"jana"_s, password, {}}), qPrintable(m_server.errorText()));
    }

    void sends()
    {
        const int before = m_server.messageCount();
        const CliResult r = runSestava(mailArguments({u"--subject"_s, u"Faktury za říjen – č. 15"_s, u"--cc"_s,
                                                      u"ucto@firma.cz"_s, u"--body"_s, u"Dobrý den,\nzasílám."_s}),
                                       m_dir.path(), environment());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(!r.err.contains(password));
        QCOMPARE(m_server.messageCount(), before + 1);
        // Messages are numbered from one: with a count of 0 before the run, the new message is
        // number 1.
        const QJsonObject envelope = m_server.envelope(before + 1);
        QVERIFY(envelope[u"tls"_s].toBool());
        QVERIFY(envelope[u"authenticated"_s].toBool());
        // The envelope holds bare addresses, the To recipient followed by the Cc one; the display
        // name appears just in the header checked below.
        QCOMPARE(envelope[u"to"_s].toArray(), (QJsonArray{u"petr@firma.cz"_s, u"ucto@firma.cz"_s}));

        const QJsonObject read = m_server.readMessage(before + 1);
        QVERIFY2(!read.isEmpty(), qPrintable(m_server.errorText()));
        QCOMPARE(read[u"headers"_s][u"Subject"_s].toString(), u"Faktury za říjen – č. 15"_s);
        QCOMPARE(read[u"headers"_s][u"To"_s].toString(), u"Petr Šťastný <petr@firma.cz>"_s);
        const QJsonArray files = read[u"attachments"_s].toArray();
        QCOMPARE(files.size(), 1);
        // The name comes from the template's file name with the suffix exchanged: Přehled
        // faktur.sestava gives Přehled faktur.pdf.
        QCOMPARE(files[0][u"filename"_s].toString(), u"Přehled faktur.pdf"_s);
        QCOMPARE(files[0][u"type"_s].toString(), u"application/pdf"_s);
        const QByteArray attached = QByteArray::fromBase64(files[0][u"data"_s].toString().toLatin1());

        const QString exported = m_dir.filePath(u"export.pdf"_s);
        const CliResult e = runSestava({u"export"_s, m_template, u"-o"_s, exported}, m_dir.path());
        QVERIFY2(e.exitCode == 0, qPrintable(e.err));
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // The sizes are compared on the untouched bytes, so stamps of different length would show
        // here, before they are blanked out.
        QCOMPARE(attached.size(), written.size());
        QCOMPARE(withoutTimestamps(attached), withoutTimestamps(written));
        // Two equal PDFs could both be wrong; the text shows that the report was really filled and
        // its Czech letters kept.
        QVERIFY(pdfText(exported).contains(u"Faktura č. 2: žluťoučký kůň"_s));
    }

    // A format that writes a file per page, with a setting: each page attached
    // byte for byte as `sestava export` writes it.
    void filePerPage()
    {
        // The same list goes to mail and to export, as the files are comparable just when format
        // and setting agree.
        const QStringList format{u"-f"_s, u"bmp"_s, u"--option"_s, u"Resolution=40"_s};
        const int before = m_server.messageCount();
        const CliResult r = runSestava(mailArguments(format), m_dir.path(), environment());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QJsonArray files = m_server.readMessage(before + 1)[u"attachments"_s].toArray();
        // A fresh folder, so that its listing holds the exported pages and nothing from other
        // tests.
        QTemporaryDir out;
        const CliResult e = runSestava(QStringList{u"export"_s, m_template, u"-o"_s, out.filePath(u"strany.bmp"_s)}
                                           + format,
                                       m_dir.path());
        QVERIFY2(e.exitCode == 0, qPrintable(e.err));
        const QStringList written = QDir(out.path()).entryList(QDir::Files, QDir::Name);
        // Without this, no files on either side would pass: the sizes would agree and the loop
        // would not run.
        QVERIFY(!written.isEmpty());
        QCOMPARE(files.size(), written.size());
        // Pages count from one and the array from zero: page 1 is files[0], named Přehled
        // faktur.1.bmp, and is compared with strany.1.bmp.
        for (int page = 1; page <= files.size(); ++page) {
            QCOMPARE(files[page - 1][u"filename"_s].toString(), u"Přehled faktur.%1.bmp"_s.arg(page));
            QFile file(out.filePath(u"strany.%1.bmp"_s.arg(page)));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(QByteArray::fromBase64(files[page - 1][u"data"_s].toString().toLatin1()), file.readAll());
        }
    }

    void defaultSubject()
    {
        const int before = m_server.messageCount();
        const CliResult r = runSestava(mailArguments(), m_dir.path(), environment());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Without --subject the template's name without its suffix is used.
        QCOMPARE(m_server.readMessage(before + 1)[u"headers"_s][u"Subject"_s].toString(), u"Přehled faktur"_s);
    }

    void wrongPassword()
    {
        const int before = m_server.messageCount();
        const CliResult r = runSestava(mailArguments(), m_dir.path(), environment(u"spatne-heslo"_s));
        // A refused login is a failure of delivery, exit code 5, unlike the usage faults below,
        // which give 2.
        QCOMPARE(r.exitCode, 5);
        QVERIFY2(r.err.contains(u"odmítl přihlášení uživatele „jana“"_s), qPrintable(r.err));
        QVERIFY(!r.err.contains(u"spatne-heslo"_s));
        QCOMPARE(m_server.messageCount(), before);
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("change"); // option, value (empty value: the option is dropped)
        QTest::addColumn<QString>("message");
        QTest::newRow("variable without the prefix") << QStringList{u"--password-variable"_s, u"HOME"_s}
                                                     << u"musí začínat SESTAVA_"_s;
        // This name has the required prefix, so it passes the check of the row above and fails
        // because environment() does not set it.
        QTest::newRow("variable not set") << QStringList{u"--password-variable"_s, u"SESTAVA_NENI"_s}
                                          << u"SESTAVA_NENI s heslem není nastavená"_s;
        // The password variable stays in the arguments while --user is taken out, which leaves a
        // password that belongs to no one.
        QTest::newRow("password without user") << QStringList{u"--user"_s, QString()} << u"zadejte --user"_s;
        QTest::newRow("no sender") << QStringList{u"--from"_s, QString()} << u"Chybí odesílatel"_s;
        QTest::newRow("bad recipient") << QStringList{u"--to"_s, u"petr"_s} << u"není platná e-mailová adresa"_s;
        // Written into the mail as it stands, the line end would close the Subject header and
        // start a Bcc header with another recipient.
        QTest::newRow("header in the subject") << QStringList{u"--subject"_s, u"a\r\nBcc: x@y.cz"_s}
                                               << u"Předmět obsahuje konec řádku"_s;
        QTest::newRow("port not a number") << QStringList{u"--port"_s, u"smtp"_s} << u"--port chce celé číslo"_s;
        QTest::newRow("unknown format") << QStringList{u"-f"_s, u"neznamy"_s} << u"Neznámý formát „neznamy“"_s;
    }
    void usage()
    {
        QFETCH(QStringList, change);
        QFETCH(QString, message);
        QStringList arguments = mailArguments();
        // Three cases: {--from, empty} removes the option with its value, {--port, smtp} replaces
        // the value behind it, and --subject, which is not among the basic arguments, gives -1 and
        // is appended. Removal has no check for -1, so a row with an empty value must name an
        // option that mailArguments() contains.
        const qsizetype at = arguments.indexOf(change[0]);
        if (change[1].isEmpty()) {
            arguments.remove(at, 2);
        } else if (at >= 0) {
            arguments[at + 1] = change[1];
        } else {
            arguments << change;
        }
        const int before = m_server.messageCount();
        // A login that fails leaves the message count as it was, so the attempts are counted
        // separately to show that the fault was found before logging in.
        const qsizetype logins = m_server.loginAttempts().size();
        const CliResult r = runSestava(arguments, m_dir.path(), environment());
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Nothing reached the server, not even a login.
        QCOMPARE(m_server.messageCount(), before);
        QCOMPARE(m_server.loginAttempts().size(), logins);
    }

    void help()
    {
        const CliResult r = runSestava({u"mail"_s, u"--help"_s});
        QCOMPARE(r.exitCode, 0);
        const QString out = QString::fromUtf8(r.out);
        QVERIFY(out.contains(u"--password-variable"_s));
        QVERIFY(out.contains(u"pdf"_s));
        // The command must also be listed in the general help, not just explain itself.
        QVERIFY(QString::fromUtf8(runSestava({u"--help"_s}).out).contains(u"mail"_s));
    }
};

QTEST_GUILESS_MAIN(TestCliMail)
#include "tst_cli_mail.moc"
