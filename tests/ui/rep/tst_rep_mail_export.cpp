// The mail export component with its Czech dialog, against a real SMTP
// server (aiosmtpd, STARTTLS, login): what is typed goes out and is
// remembered in the settings file, except the password, which only a key
// ring may keep; without one it is kept nowhere.

#include "export/mail/smtp_sender.h"
#include "mail/mail_dialog.h"
#include "mail/mail_sending.h"
#include "rep/rep_mail_export.h"
#include "rep/rep_image_exports.h"
#include "rep/rep_pdf_export.h"
#include "rep/rep_preview_host.h"
#include "rep/rep_report.h"
#include "silent_port.h"
#include "smtp/smtp_server.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>

using namespace Qt::StringLiterals;
using namespace sestava;
using sestava::testing::SmtpServer;

namespace {

// Holds accented letters on purpose of the checks below: its bytes differ between UTF-8 and
// Latin-1, while its first four letters are plain ASCII and look the same in both.
const QString password = u"Tajné-heslo-5"_s;

// A key ring in memory; `running` false plays a desktop without one.
class FakeKeyring : public mail::PasswordStore {
public:
    // The entries stay in the test's map and are held by reference, because the component takes
    // ownership of the key ring itself. The test can thus fill the map beforehand and look into it
    // afterwards; the map has to be there for as long as the key ring is used.
    FakeKeyring(std::map<QString, QString>& entries, bool running)
        : m_entries(entries)
        , m_running(running)
    {
    }
    bool available() override { return m_running; }
    std::optional<QString> read(const QString& account) override
    {
        const auto it = m_entries.find(account);
        // A key ring that is not running gives no password even if the map has one, the same
        // answer as for an unknown account.
        return m_running && it != m_entries.end() ? std::optional<QString>(it->second) : std::nullopt;
    }
    // The result tells whether the password was really kept; without a running key ring the map
    // stays untouched.
    bool write(const QString& account, const QString& secret) override
    {
        if (m_running)
            m_entries[account] = secret;
        return m_running;
    }
    // Erasing an account that is not there does nothing, so this may be called without asking
    // first.
    void forget(const QString& account) override { m_entries.erase(account); }

private:
    std::map<QString, QString>& m_entries;
    bool m_running;
};

// One small page with a filled rectangle and no text: enough to make a valid attachment without
// any text layout.
std::unique_ptr<page::PreparedReport> onePage()
{
    auto report = std::make_unique<page::PreparedReport>();
    page::PreparedPage page;
    page.size = QSizeF(60, 40);
    page::FrameItem frame;
    frame.box = QRectF(5, 5, 20, 10);
    frame.fill = qRgb(0, 0, 0);
    page.items.push_back(frame);
    report->pages().append(std::move(page));
    report->pages().finish();
    return report;
}

template <typename T>
T* field(QWidget* dialog, const char* name)
{
    // Gives null when no child has both this type and this name. The callers use the result at
    // once, so a renamed widget in the dialog stops the test right there.
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

// Runs `fill` on the mail dialog once it is open.
void whenDialogOpens(std::function<void(mail::MailDialog*)> fill)
{
    // Call this just before the code that opens the dialog: that call blocks, and the timer fires
    // from the dialog's event loop. It looks once and does not wait, so a dialog must be up by the
    // first turn of that loop. `fill` has to accept or reject the dialog for the blocked call to
    // return.
    QTimer::singleShot(0, [fill] {
        auto* dialog = qobject_cast<mail::MailDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        fill(dialog);
    });
}

// What the preview does with the component once mail is chosen.
bool send(rep::TrepMailExport& component, const page::PreparedReport& report, const QString& name,
          QSettings& settings, QString* error)
{
    component.documentName = name;
    error->clear();
    // Sending is tried only if the destination was chosen; a dismissed dialog ends here with the
    // error still empty. The path is empty because the result goes out by mail.
    return component.chooseDestination(nullptr, settings) && component.exportToFile(report, {}, error, nullptr);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The server runs for the whole class and keeps counting messages, so the tests take the count
// beforehand and compare with it instead of expecting fixed numbers. The report is shared as well
// and is only read.
class TestRepMailExport : public QObject {
    Q_OBJECT

    SmtpServer m_server;
    std::unique_ptr<page::PreparedReport> m_report = onePage();

    // Fills in an account that the test server accepts, as long as `secret` is the right password.
    // dialogChecks() also starts from these entries and spoils one of them, so they must stay
    // valid together.
    void fillAccount(mail::MailDialog* d, const QString& secret, bool remember)
    {
        field<QLineEdit>(d, "to")->setText(u"Petr Šťastný <petr@firma.cz>"_s);
        field<QLineEdit>(d, "subject")->setText(u"Faktury za říjen"_s);
        field<QPlainTextEdit>(d, "body")->setPlainText(u"Dobrý den,\nposílám přehled."_s);
        field<QLineEdit>(d, "from")->setText(u"jana@firma.cz"_s);
        field<QLineEdit>(d, "server")->setText(u"127.0.0.1"_s);
        field<QSpinBox>(d, "port")->setValue(m_server.port());
        field<QLineEdit>(d, "user")->setText(u"jana"_s);
        field<QLineEdit>(d, "password")->setText(secret);
        field<QCheckBox>(d, "rememberPassword")->setChecked(remember);
    }

private slots:
    void initTestCase()
    {
        const QString missing = SmtpServer::missingPrograms();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY2(m_server.start({true, u"jana"_s, password, {}}), qPrintable(m_server.errorText()));
        // Names the test server's certificate for the sending code. It is set here so that it is
        // in place before the first message goes out.
        qputenv(exporting::testAuthorityVariable, m_server.certificateFile().toLocal8Bit());
    }

    void remembers_data()
    {
        QTest::addColumn<bool>("keyring");
        QTest::newRow("key ring running") << true;
        QTest::newRow("no key ring") << false;
    }
    void remembers()
    {
        QFETCH(bool, keyring);
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"sestava.ini"_s);
        std::map<QString, QString> ring;
        rep::TrepMailExport component(nullptr);
        component.setPasswordStore(std::make_unique<FakeKeyring>(ring, keyring));
        // Constructing the component is enough to make it the one found under "mail".
        QCOMPARE(rep::TrepExportFilter::registered(u"mail"_s), &component);

        const int before = m_server.messageCount();
        whenDialogOpens([&](mail::MailDialog* d) {
            // With an empty settings file the dialog shows its defaults: the document's name as
            // the subject and port 25. Remembering the password can be chosen only with a key
            // ring.
            QCOMPARE(field<QLineEdit>(d, "subject")->text(), u"Přehled faktur"_s);
            QCOMPARE(field<QSpinBox>(d, "port")->value(), 25);
            QCOMPARE(field<QCheckBox>(d, "rememberPassword")->isEnabled(), keyring);
            auto* format = field<QComboBox>(d, "format");
            QVERIFY(format->count() >= 1);
            QCOMPARE(format->currentData().toString(), u"pdf"_s);
            // Remembering is ticked in both rows, also where the box is disabled, so the checks
            // further down show that without a key ring nothing is kept even then.
            fillAccount(d, password, true);
            field<QDialogButtonBox>(d, "")->button(QDialogButtonBox::Ok)->click();
        });
        {
            // The block destroys the settings object, which writes the file; only then can its raw
            // bytes be read below.
            QSettings settings(ini, QSettings::IniFormat);
            QString error;
            QVERIFY2(send(component, *m_report, u"Přehled faktur"_s, settings, &error),
                     qPrintable(error));
        }
        QCOMPARE(m_server.messageCount(), before + 1);
        const QJsonObject read = m_server.readMessage(before + 1);
        QCOMPARE(read[u"headers"_s][u"Subject"_s].toString(), u"Faktury za říjen"_s);
        // The file name follows the document's name, not the subject typed in the dialog, which
        // differs from it here.
        QCOMPARE(read[u"attachments"_s][0][u"filename"_s].toString(), u"Přehled faktur.pdf"_s);
        QVERIFY(QByteArray::fromBase64(read[u"attachments"_s][0][u"data"_s].toString().toLatin1()).startsWith("%PDF-"));
        QVERIFY(m_server.envelope(before + 1)[u"authenticated"_s].toBool());

        // The settings file has the entries, never the password, in any encoding.
        const QByteArray stored = fileBytes(ini);
        // Shows that the file was written and could be read. fileBytes() returns nothing for a
        // file it can't open, and the checks for absence below would pass on that.
        QVERIFY(stored.contains("127.0.0.1"));
        // The last form is the plain ASCII start of the password: an INI file escapes accented
        // letters, so the password could be stored without the complete forms matching.
        for (const QByteArray& form : {password.toUtf8(), password.toLatin1(), password.toUtf8().toBase64(),
                                       password.toUtf8().toPercentEncoding(), QByteArray("Tajn")})
            QVERIFY2(!stored.contains(form), stored.constData());
        QCOMPARE(ring.size(), std::size_t(keyring ? 1 : 0));

        // Next time the dialog comes back filled in; the password only from a key ring.
        whenDialogOpens([&](mail::MailDialog* d) {
            QCOMPARE(field<QLineEdit>(d, "to")->text(), u"Petr Šťastný <petr@firma.cz>"_s);
            QCOMPARE(field<QSpinBox>(d, "port")->value(), m_server.port());
            QCOMPARE(field<QLineEdit>(d, "user")->text(), u"jana"_s);
            QCOMPARE(field<QLineEdit>(d, "password")->text(), keyring ? password : QString());
            d->reject();
        });
        // A new settings object on the same file, so what the dialog shows comes from what was
        // saved.
        QSettings settings(ini, QSettings::IniFormat);
        QString error = u"x"_s;
        QVERIFY(!send(component, *m_report, u"Přehled faktur"_s, settings, &error));
        QCOMPARE(error, QString()); // cancelled, nothing to say
        QCOMPARE(m_server.messageCount(), before + 1);
    }

    void withoutDialog()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(u"sestava.ini"_s), QSettings::IniFormat);
        // The key has to be built from the same user, server and port as the saved entries, or the
        // password is not found.
        std::map<QString, QString> ring{{mail::passwordAccount(u"jana"_s, u"127.0.0.1"_s, m_server.port()), password}};
        mail::MailEntries entries;
        entries.to = u"eva@firma.cz"_s;
        entries.from = u"jana@firma.cz"_s;
        entries.server = u"127.0.0.1"_s;
        entries.port = m_server.port();
        entries.user = u"jana"_s;
        entries.subject = u"Bez dialogu"_s;
        mail::saveMailEntries(settings, entries);
        rep::TrepMailExport component(nullptr);
        component.setPasswordStore(std::make_unique<FakeKeyring>(ring, true));
        // No handler for a dialog is set up in this test: everything comes from the saved entries
        // and the key ring.
        component.ShowExportDialog = false;
        // The attachment takes the settings of its format's component.
        rep::TrepPDFExport pdf(nullptr);
        // The mail component is not told about this one. It finds it by the attachment's format,
        // so the author set here has to show up in the PDF that was sent.
        pdf.Author = u"Účtárna"_s;
        component.ConfirmReading = true;
        const int before = m_server.messageCount();
        QString error;
        QVERIFY2(send(component, *m_report, u"sestava"_s, settings, &error), qPrintable(error));
        QCOMPARE(m_server.messageCount(), before + 1);
        const QJsonObject read = m_server.readMessage(before + 1);
        const QJsonObject headers = read[u"headers"_s].toObject();
        const QString attached = dir.filePath(u"priloha.pdf"_s);
        QFile file(attached);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromBase64(read[u"attachments"_s][0][u"data"_s].toString().toLatin1()));
        // Flushes the bytes to disk, since pdfinfo reads the file from another process.
        file.close();
        QProcess info;
        info.start(u"pdfinfo"_s, {attached});
        QVERIFY(info.waitForFinished(20000));
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(u"Účtárna"_s));
        // The saved subject wins over the document's name, which was given as "sestava".
        QCOMPARE(headers[u"Subject"_s].toString(), u"Bez dialogu"_s);
        QCOMPARE(headers[u"Disposition-Notification-To"_s].toString(), u"jana@firma.cz"_s);
    }

    void sendingFails()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath(u"sestava.ini"_s), QSettings::IniFormat);
        // The right password is kept beforehand, while a wrong one is typed below with remembering
        // off. The login has to fail with the typed one, which shows that it takes precedence.
        std::map<QString, QString> ring{{mail::passwordAccount(u"jana"_s, u"127.0.0.1"_s, m_server.port()), password}};
        rep::TrepMailExport component(nullptr);
        component.setPasswordStore(std::make_unique<FakeKeyring>(ring, true));
        whenDialogOpens([&](mail::MailDialog* d) {
            fillAccount(d, u"spatne"_s, false);
            field<QDialogButtonBox>(d, "")->button(QDialogButtonBox::Ok)->click();
        });
        QString error;
        QVERIFY(!send(component, *m_report, u"sestava"_s, settings, &error));
        QVERIFY2(error.contains(u"odmítl přihlášení"_s), qPrintable(error));
        // The entry goes although the sending failed: the choice not to remember does not depend
        // on the login.
        QVERIFY(ring.empty()); // not to be remembered: the one kept before is forgotten
    }

    // The preview's export menu offers mail where the window made the
    // component, and choosing it opens the mail dialog and sends.
    void previewMenu()
    {
        QTemporaryDir dir;
        QObject window;
        rep::TrepReport report(&window);
        report.IniFile = dir.filePath(u"sestava.ini"_s);
        // The components belong to the window, which deletes them. Mail is made between TIFF and
        // JPEG so that the expected list below shows its place in the order, not just its
        // presence.
        new rep::TrepPDFExport(&window);
        new rep::TrepTIFFExport(&window);
        std::map<QString, QString> ring;
        auto* component = new rep::TrepMailExport(&window);
        component->setPasswordStore(std::make_unique<FakeKeyring>(ring, false));
        new rep::TrepJPEGExport(&window);
        rep::RepPreviewHost host(report);
        QStringList offered;
        for (const preview::ExportFormat& format : host.exportFormats()) {
            offered << format.id;
            QVERIFY(!format.icon.isNull());
        }
        QCOMPARE(offered, (QStringList{u"pdf"_s, u"tiff"_s, u"mail"_s, u"jpeg"_s}));

        const int before = m_server.messageCount();
        whenDialogOpens([&](mail::MailDialog* d) {
            fillAccount(d, password, false);
            field<QDialogButtonBox>(d, "")->button(QDialogButtonBox::Ok)->click();
        });
        host.exportReport(nullptr, *m_report, u"mail"_s, u"Přehled"_s);
        QCOMPARE(m_server.messageCount(), before + 1);
        // The name passed to exportReport() becomes the attachment's file name.
        QCOMPARE(m_server.readMessage(before + 1)[u"attachments"_s][0][u"filename"_s].toString(), u"Přehled.pdf"_s);
        QVERIFY(!fileBytes(report.IniFile).contains(password.toUtf8()));

        // Quick export asks for the recipients too: cancelled, nothing goes out.
        whenDialogOpens([](mail::MailDialog* d) { d->reject(); });
        host.quickExport(nullptr, *m_report, u"mail"_s, u"Přehled"_s);
        QCOMPARE(m_server.messageCount(), before + 1);
    }

    // Cancel in the progress dialog stops a transfer that hangs, at once
    // rather than at the server's time-out, and says nothing.
    void cancelWhileSending()
    {
        const testing::SilentPort silent;
        QVERIFY(silent.port() > 0);
        QWidget parent;
        exporting::SmtpAccount account;
        account.server = u"127.0.0.1"_s;
        account.port = silent.port();
        // Far longer than the test should take, so that an early return can come only from the
        // click on the button.
        account.timeoutSeconds = 300;
        const exporting::MailEnvelope envelope{u"jana@firma.cz"_s, {u"petr@firma.cz"_s}};
        // The delay lets the transfer get under way before it is cancelled. The progress dialog is
        // found as a child of the window passed in, and its push button is the one that cancels.
        QTimer::singleShot(300, [&] {
            auto* progress = parent.findChild<QProgressDialog*>();
            QVERIFY(progress);
            progress->findChild<QPushButton*>()->click();
        });
        QString error = u"x"_s;
        QVERIFY(!mail::sendWithProgress(&parent, account, envelope, "Subject: x\r\n\r\nx\r\n", &error));
        // The text set above must be gone: a cancel clears the error, where a failure would fill
        // it.
        QCOMPARE(error, QString());
    }

    void dialogChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem");
        // An empty name means that no field is changed, which checks that the entries of
        // fillAccount() pass on their own; without that the other rows would prove little.
        QTest::newRow("fine") << QString() << QString() << QString();
        QTest::newRow("no recipient") << u"to"_s << QString() << u"Chybí adresa příjemce"_s;
        QTest::newRow("bad copy") << u"cc"_s << u"eva"_s << u"není platná e-mailová adresa"_s;
        QTest::newRow("no server") << u"server"_s << QString() << u"Zadejte poštovní server"_s;
        // The password stays filled in while the user is cleared; it is the combination that is
        // refused.
        QTest::newRow("password without user") << u"user"_s << QString() << u"zadejte uživatele"_s;
    }
    void dialogChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        // The dialog is not shown: problem() judges the fields as they stand, so no event loop or
        // handler is needed.
        mail::MailDialog dialog(nullptr, {{u"pdf"_s, u"PDF soubor"_s}}, {}, {}, false);
        fillAccount(&dialog, password, false);
        if (!name.isEmpty())
            dialog.findChild<QLineEdit*>(name)->setText(value);
        // The good case is compared exactly, because contains() with an empty text is true for
        // whatever the dialog reports.
        if (problem.isEmpty())
            QCOMPARE(dialog.problem(), QString());
        else
            QVERIFY2(dialog.problem().contains(problem), qPrintable(dialog.problem()));
    }
};

QTEST_MAIN(TestRepMailExport)
#include "tst_rep_mail_export.moc"
