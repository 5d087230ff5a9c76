/*
 * Runs a Python SMTP server as a child process and reads back what it stored. start() makes a
 * certificate if STARTTLS is wanted, passes the setup as command-line options and waits for the
 * line "ready" on the script's output. From then on the temporary folder is the link between the
 * two: the reading methods look there for numbered .eml and .json files and for the login log.
 */
#include "smtp/smtp_server.h"

#include "server_process.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace sestava::testing {

using namespace Qt::StringLiterals;

namespace {

// The system's Python, which has the Debian packages (not a user's own Python).
const QString python = u"/usr/bin/python3"_s;

// The folder is a string literal set at build time, so the scripts are found whatever the working
// directory is.
QString script(const QString& name)
{
    return QStringLiteral(SESTAVA_SMTP_SUPPORT_DIR) + u'/' + name;
}

} // namespace

SmtpServer::SmtpServer() = default;

SmtpServer::~SmtpServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Closing the input lets the script end by itself within 3 s; only after that is it
        // killed.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString SmtpServer::missingPrograms()
{
    QStringList missing;
    QProcess probe;
    probe.start(python, {u"-c"_s, u"import aiosmtpd"_s});
    // Python exits with a non-zero code when the import fails. A missing interpreter ends up here
    // too, as waitForFinished() returns false for a process that never started.
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        missing << u"aiosmtpd for /usr/bin/python3 (install python3-aiosmtpd)"_s;
    if (findProgram(u"openssl"_s).isEmpty())
        missing << u"openssl (install openssl)"_s;
    return missing.join(u"; "_s);
}

QString SmtpServer::certificateFile() const
{
    return m_dir.filePath(u"server.crt"_s);
}

bool SmtpServer::makeCertificate()
{
    QProcess openssl;
    // -nodes leaves the key unencrypted, so nothing asks for a passphrase. Clients that connect by
    // address check it against the IP entry in subjectAltName. The certificate is self-signed, so
    // a client has to be given certificateFile() to accept it.
    return runToEnd(openssl, u"openssl"_s, findProgram(u"openssl"_s),
                    {u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s,
                     u"-nodes"_s, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s,
                     u"subjectAltName=IP:127.0.0.1"_s, u"-keyout"_s, m_dir.filePath(u"server.key"_s), u"-out"_s,
                     certificateFile()},
                    {}, 20000, m_error);
}

bool SmtpServer::start(const SmtpServerSetup& setup)
{
    if (!checkFolder(m_dir, m_error))
        return false;
    if (const QString missing = missingPrograms(); !missing.isEmpty()) {
        m_error = u"missing: "_s + missing;
        return false;
    }
    if (setup.startTls && !makeCertificate())
        return false;
    m_port = freeLocalPort();
    QStringList arguments{script(u"smtp_test_server.py"_s), u"--port"_s, QString::number(m_port), u"--folder"_s,
                          m_dir.path()};
    if (setup.startTls)
        arguments << u"--cert"_s << certificateFile() << u"--key"_s << m_dir.filePath(u"server.key"_s);
    // An empty password means that no login options are passed, and setup.user is then ignored.
    if (!setup.password.isEmpty())
        arguments << u"--user"_s << setup.user << u"--password"_s << setup.password;
    for (const QString& refused : setup.refusedRecipients)
        arguments << u"--refuse"_s << refused;
    // Standard output carries the "ready" line, so the script's error messages must stay apart
    // from it.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(python, arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = u"smtp_test_server.py: "_s + m_process.errorString();
        return false;
    }
    // Output may arrive in pieces, hence the wait for a whole line. The 20 s apply to each wait;
    // it also fails when the script exits early, and its stderr then gives the reason.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(20000)) {
            m_error = u"smtp_test_server.py did not start: "_s + QString::fromUtf8(m_process.readAllStandardError());
            return false;
        }
    }
    if (m_process.readLine().trimmed() != "ready") {
        m_error = u"smtp_test_server.py: "_s + QString::fromUtf8(m_process.readAllStandardError());
        return false;
    }
    return true;
}

int SmtpServer::messageCount() const
{
    return static_cast<int>(QDir(m_dir.path()).entryList({u"*.eml"_s}, QDir::Files).size());
}

QJsonObject readMailFile(const QString& path, QString& error)
{
    QProcess reader;
    QString output;
    // Parsing the mail is left to Python; the script's output is read as one JSON object. Output
    // that is not such an object gives an empty result without an error text.
    if (!runToEnd(reader, u"read_mail.py"_s, python, {script(u"read_mail.py"_s), path}, {}, 20000, error, &output))
        return {};
    return QJsonDocument::fromJson(output.toUtf8()).object();
}

QJsonObject SmtpServer::readMessage(int n)
{
    // Messages are named by number, so n = 2 reads 2.eml.
    return readMailFile(m_dir.filePath(QString::number(n) + u".eml"_s), m_error);
}

QJsonObject SmtpServer::envelope(int n) const
{
    QFile file(m_dir.filePath(QString::number(n) + u".json"_s));
    // A missing file gives an empty object and leaves errorText() as it was.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QList<QJsonObject> SmtpServer::loginAttempts() const
{
    QList<QJsonObject> attempts;
    QFile file(m_dir.filePath(u"auth.jsonl"_s));
    // Without a log file the list is empty, just as when nobody tried to log in.
    if (!file.open(QIODevice::ReadOnly))
        return attempts;
    // One JSON object per line. Two lines that each end in a newline split into three pieces, and
    // the empty last one is skipped.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            attempts << QJsonDocument::fromJson(line).object();
    return attempts;
}

} // namespace sestava::testing
