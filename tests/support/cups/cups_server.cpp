/*
 * Runs a private cupsd in a temporary folder, reached through a unix socket there, so that tests
 * can print and then read the results from files. Starting it checks the needed programs, writes
 * the configuration, launches the daemon and polls the socket until it answers; queues can be
 * added only after that. Client tools go through runClient, which points them at this socket and
 * adds the end of the server log to m_error on failure. Questions about jobs are sent as IPP
 * requests with ipptool, over the same path.
 */
#include "cups/cups_server.h"

#include "server_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace sestava::testing {

namespace {

// startTimeoutMs bounds three separate waits: for the process to launch, for the socket to accept
// and, in stop(), for the daemon to end after terminate().
constexpr int startTimeoutMs = 5'000;
constexpr int toolTimeoutMs = 10'000;
constexpr int pollIntervalMs = 20;

// pdftopdf turns the job into the printer's PDF; it is the only filter the
// queue needs.
const QString pdfFilter = QStringLiteral("/usr/lib/cups/filter/pdftopdf");

// A queue that is not raw: a raw queue with a file: device runs neither a
// filter nor a backend, so nothing would be written. "-" after PDF means the
// printer takes the PDF that pdftopdf makes as it is.
const char pdfPrinterDescription[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TESTPDF.PPD"
*Manufacturer: "Sestava"
*Product: "(Test PDF)"
*ModelName: "Sestava test PDF file"
*ShortNickName: "Sestava test PDF file"
*NickName: "Sestava test PDF file"
*PSVersion: "(3010.000) 0"
*ColorDevice: True
*cupsVersion: 2.4
*cupsFilter: "application/vnd.cups-pdf 0 -"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*PageSize A5: ""
*CloseUI: *PageSize
*DefaultPageRegion: A4
*PageRegion A4: ""
*PageRegion A5: ""
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*ImageableArea A5: "0 0 420 595"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
*PaperDimension A5: "420 595"
)ppd";

// An existing file is emptied first, and a short write counts as a failure just as a failed open
// does.
bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// Connects and closes again without sending a request, so it only tells whether the daemon is
// listening yet.
bool acceptsConnections(const QString& socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Only the path's own bytes are copied; the zeroed address supplies the terminating null.
    // start() has already refused a path that leaves no room for it.
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

// Launches nothing: the folder is checked, and the daemon and its files are set up, in start().
CupsServer::CupsServer()
    : m_dir(QDir::tempPath() + QStringLiteral("/sestava-cups-XXXXXX"))
{
}

// The daemon has to end here, while the folder it writes to still exists; the members are
// destroyed after this body.
CupsServer::~CupsServer()
{
    stop();
}

// An empty result means all is there. lpadmin and lpstat share one entry, so the lack of either
// names both, while the filter is looked for at its fixed path.
QString CupsServer::missingPrograms()
{
    QStringList missing;
    if (findProgram(QStringLiteral("cupsd")).isEmpty())
        missing << QStringLiteral("cupsd (package cups-daemon)");
    if (findProgram(QStringLiteral("lpadmin")).isEmpty() || findProgram(QStringLiteral("lpstat")).isEmpty())
        missing << QStringLiteral("lpadmin, lpstat (package cups-client)");
    if (findProgram(QStringLiteral("ipptool")).isEmpty())
        missing << QStringLiteral("ipptool (package cups-ipp-utils)");
    if (!QFileInfo(pdfFilter).isExecutable())
        missing << pdfFilter + QStringLiteral(" (package cups-filters-core-drivers)");
    return missing.isEmpty() ? QString() : QStringLiteral("not installed: ") + missing.join(QStringLiteral(", "));
}

// Returns an empty string on success, otherwise the reason as text. Missing programs are asked for
// first, so that answer comes without a server log.
QString CupsServer::startForThisProcess(const QString& queue)
{
    if (QString missing = missingPrograms(); !missing.isEmpty())
        return missing;
    if (!start() || !addPdfQueue(queue))
        return m_error + u'\n' + logTail();
    // Makes the CUPS client library in this process talk to the private server. It is set last, so
    // a failed start leaves the environment as it was.
    qputenv("CUPS_SERVER", QFile::encodeName(address()));
    return {};
}

QString CupsServer::address() const
{
    // The Listen line, CUPS_SERVER and the host part of the IPP URI all take the socket path from
    // here, so they cannot differ.
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

// addPdfQueue gives this path to lpadmin as the queue's device; a queue "test" prints into
// out/test.pdf.
QString CupsServer::outputFile(const QString& queue) const
{
    return m_dir.filePath(QStringLiteral("out/") + queue + QStringLiteral(".pdf"));
}

bool CupsServer::writeConfiguration()
{
    // mkpath creates parents as well, so "spool/tmp" also makes the spool folder. start() needs
    // "log" before the launch, because the daemon's output is redirected into it.
    for (const char* sub : {"spool/tmp", "cache", "state", "log", "out"}) {
        if (!QDir(m_dir.path()).mkpath(QString::fromLatin1(sub))) {
            m_error = QStringLiteral("cannot create ") + m_dir.filePath(QString::fromLatin1(sub));
            return false;
        }
    }
    // Nothing about a job is private here, so a test reads back its name.
    const QString daemonConfig = QStringLiteral(
                                     "Listen %1\n"
                                     "Browsing No\n"
                                     "WebInterface No\n"
                                     "LogLevel warn\n"
                                     "DefaultAuthType None\n"
                                     "PreserveJobFiles Yes\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                     "<Policy default>\n"
                                     "  JobPrivateAccess default\n  JobPrivateValues none\n"
                                     "  SubscriptionPrivateAccess default\n  SubscriptionPrivateValues default\n"
                                     "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                     "</Policy>\n")
                                     .arg(address());
    // Every folder the server writes to is ours; FileDevice lets a queue
    // print into a file.
    const QString filesConfig = QStringLiteral(
                                    "ServerRoot %1\n"
                                    "RequestRoot %1/spool\n"
                                    "TempDir %1/spool/tmp\n"
                                    "CacheDir %1/cache\n"
                                    "StateDir %1/state\n"
                                    "AccessLog %1/log/access_log\n"
                                    "ErrorLog %1/log/error_log\n"
                                    "PageLog %1/log/page_log\n"
                                    "Printcap %1/printcap\n"
                                    "FileDevice Yes\n")
                                    .arg(m_dir.path());
    // start() passes the first two files to cupsd, and addPdfQueue passes the third to lpadmin.
    if (!writeFile(m_dir.filePath(QStringLiteral("cupsd.conf")), daemonConfig.toUtf8())
        || !writeFile(m_dir.filePath(QStringLiteral("cups-files.conf")), filesConfig.toUtf8())
        || !writeFile(m_dir.filePath(QStringLiteral("pdf.ppd")), QByteArray(pdfPrinterDescription))) {
        m_error = QStringLiteral("cannot write the server configuration in ") + m_dir.path();
        return false;
    }
    return true;
}

// On a running server this succeeds without changing anything. Otherwise each step relies on the
// one before it, and the first failure leaves its reason in m_error.
bool CupsServer::start()
{
    if (m_daemon.state() != QProcess::NotRunning)
        return true;
    const QString missing = missingPrograms();
    if (!missing.isEmpty()) {
        m_error = missing;
        return false;
    }
    if (!checkFolder(m_dir, m_error))
        return false;
    // The size is taken in encoded bytes, and one byte must stay free for the terminating null. On
    // Linux sun_path has 108 bytes, so a path of 107 passes and one of 108 is refused.
    if (QFile::encodeName(address()).size() >= int(sizeof(sockaddr_un::sun_path))) {
        m_error = QStringLiteral("the socket path is too long for a unix socket: ") + address();
        return false;
    }
    if (!writeConfiguration())
        return false;
    m_daemon.setProgram(findProgram(QStringLiteral("cupsd")));
    // -f keeps cupsd in the foreground, so the process m_daemon holds is the server itself and
    // stop() can end it. -c and -s replace the system's configuration files with ours.
    m_daemon.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("cupsd.conf")),
                           QStringLiteral("-s"), m_dir.filePath(QStringLiteral("cups-files.conf"))});
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    // Going to a file, the output needs no reader while the daemon runs, and waitUntilListening
    // can quote it in an error.
    m_daemon.setStandardOutputFile(m_dir.filePath(QStringLiteral("log/cupsd.out")));
    m_daemon.start();
    // This only says that the process was launched; the socket may appear later, hence the polling
    // that follows.
    if (!m_daemon.waitForStarted(startTimeoutMs)) {
        m_error = QStringLiteral("cupsd: ") + m_daemon.errorString();
        return false;
    }
    return waitUntilListening();
}

// Tries the socket before the first sleep, so a server that is already listening costs no delay.
bool CupsServer::waitUntilListening()
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!acceptsConnections(address())) {
        if (m_daemon.state() == QProcess::NotRunning) {
            QFile output(m_dir.filePath(QStringLiteral("log/cupsd.out")));
            output.open(QIODevice::ReadOnly);
            m_error = QStringLiteral("cupsd exited with code %1: %2\n%3")
                          .arg(m_daemon.exitCode())
                          .arg(QString::fromLocal8Bit(output.readAll()), logTail());
            return false;
        }
        // The daemon is stopped on a timeout, so a failed start leaves no server behind and
        // start() can be called again.
        if (elapsed.elapsed() > startTimeoutMs) {
            m_error = QStringLiteral("cupsd does not accept connections on %1\n%2").arg(address(), logTail());
            stop();
            return false;
        }
        QThread::msleep(pollIntervalMs);
    }
    return true;
}

// Needs a running server. -E after -p enables the queue and lets it accept jobs; placed before -p
// it would ask for encryption instead.
bool CupsServer::addPdfQueue(const QString& name)
{
    return runClient(QStringLiteral("lpadmin"),
                     {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                      QStringLiteral("file://") + outputFile(name), QStringLiteral("-P"),
                      m_dir.filePath(QStringLiteral("pdf.ppd"))});
}

// The device discards the output, so a test looks at the job in the spool through spooledDocument;
// PreserveJobFiles keeps it there.
bool CupsServer::addRawQueue(const QString& name)
{
    // No printer description: the server passes jobs on untouched.
    return runClient(QStringLiteral("lpadmin"),
                     {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("file:///dev/null")});
}

// cupsd names a job's first document by the number padded to five digits: job 7 is
// spool/d00007-001.
QString CupsServer::spooledDocument(int job) const
{
    return m_dir.filePath(QStringLiteral("spool/d%1-001").arg(job, 5, 10, QLatin1Char('0')));
}

// lpstat -o lists the jobs that are not finished, so blank output means idle. The time is checked
// between calls, so a slow lpstat can stretch the wait beyond timeoutMs.
bool CupsServer::waitUntilIdle(int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QString queued;
    while (runClient(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &queued)) {
        if (queued.trimmed().isEmpty())
            return true;
        if (elapsed.elapsed() > timeoutMs) {
            m_error = QStringLiteral("jobs still queued after %1 ms:\n%2\n%3").arg(timeoutMs).arg(queued, logTail());
            return false;
        }
        QThread::msleep(pollIntervalMs);
    }
    // Reached only when lpstat itself failed; runClient has put the reason in m_error.
    return false;
}

// `arguments` are further lines of an ipptool test file: ATTR lines add to the request, DISPLAY
// lines choose the columns of the CSV that -c prints. ipptool replaces $uri with the URI from its
// command line, and a status other than successful-ok fails the call.
bool CupsServer::askQueue(const QString& queue, const QString& operation, const QStringList& arguments,
                          QString* csv)
{
    // One IPP request, answered as "attribute,..." and then one line of values.
    const QByteArray request = "{\n"
                               "  NAME \"" + operation.toLatin1() + "\"\n"
                               "  OPERATION " + operation.toLatin1() + "\n"
                               "  GROUP operation-attributes-tag\n"
                               "  ATTR charset attributes-charset utf-8\n"
                               "  ATTR language attributes-natural-language en\n"
                               "  ATTR uri printer-uri $uri\n"
                               + arguments.join(u'\n').toUtf8() + "\n"
                               "  STATUS successful-ok\n"
                               "}\n";
    // Named after the operation alone, so the next request of the same kind overwrites it.
    const QString requestFile = m_dir.filePath(operation + QStringLiteral(".test"));
    if (!writeFile(requestFile, request)) {
        m_error = QStringLiteral("cannot write ") + requestFile;
        return false;
    }
    // A unix socket stands in the URI's host part, with its slashes escaped.
    QString host = address();
    // Unescaped, the first slash of the path would end the host part. /tmp/x/cups.sock becomes
    // %2Ftmp%2Fx%2Fcups.sock.
    host.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    return runClient(QStringLiteral("ipptool"),
                     {QStringLiteral("-c"), QStringLiteral("ipp://") + host + QStringLiteral("/printers/") + queue,
                      requestFile},
                     csv);
}

// Asks for the job numbers first, then for each job's name. A failed request gives an empty list,
// as a queue without jobs does; m_error then holds the reason.
QStringList CupsServer::jobNames(const QString& queue)
{
    QString ids;
    if (!askQueue(queue, QStringLiteral("Get-Jobs"),
                  {QStringLiteral("ATTR keyword which-jobs all"), QStringLiteral("ATTR keyword requested-attributes job-id"),
                   QStringLiteral("DISPLAY job-id")},
                  &ids))
        return {};
    // Get-Jobs leaves out the name of a finished job that the server has put
    // away; asking for the job itself brings it back.
    std::vector<int> jobs;
    // mid(1) drops the line with the column name: "job-id\n12\n3\n" leaves 12 and 3.
    for (const QString& line : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1))
        jobs.push_back(line.trimmed().toInt());
    // cupsd numbers jobs upwards, so sorting puts the names in the order the jobs were made,
    // whatever order the answer had.
    std::sort(jobs.begin(), jobs.end());
    QStringList names;
    for (int job : jobs) {
        QString csv;
        if (!askQueue(queue, QStringLiteral("Get-Job-Attributes"),
                      {QStringLiteral("ATTR integer job-id %1").arg(job), QStringLiteral("DISPLAY job-name")}, &csv))
            return {};
        QString name = csv.section(QLatin1Char('\n'), 1, 1);
        // A value holding a comma is quoted.
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2);
        names << name;
    }
    return names;
}

// The environment is set for this one process, so the tools find the private server even if
// startForThisProcess was not used. LC_ALL=C keeps their output untranslated.
bool CupsServer::runClient(const QString& tool, const QStringList& arguments, QString* output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), address());
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    if (runToEnd(process, tool, findProgram(tool), arguments, {}, toolTimeoutMs, m_error, output))
        return true;
    m_error += QLatin1Char('\n') + logTail();
    return false;
}

// Reads the file that cups-files.conf names as ErrorLog; with LogLevel warn it holds warnings and
// worse.
QString CupsServer::logTail() const
{
    const QString tail = fileTail(m_dir.filePath(QStringLiteral("log/error_log")), 3000);
    return tail.isEmpty() ? QStringLiteral("(no server log)") : QStringLiteral("server log:\n") + tail;
}

// Asks the daemon to end and kills it only if it is still there after startTimeoutMs. The last
// wait collects the killed process. Calling this again is harmless, as the destructor does after
// an earlier stop.
void CupsServer::stop()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(startTimeoutMs)) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

} // namespace sestava::testing
