// The template encryption component: with it the report object opens an
// encrypted template after asking for its password in a dialog; without it
// the template is refused with a message that says why.

#include "io/report_writer.h"
#include "io/template_cipher.h"
#include "rep/rep_crypt.h"
#include "rep/rep_report.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace sestava;

namespace {

// The accented letters matter: a later test offers the same words without them and expects a
// refusal.
const QString kPassword = u"Šifra na štítky"_s;

// Types the answers into the password dialogs as they come; an empty answer cancels.
class PromptAnswers : public QObject {
public:
    explicit PromptAnswers(QStringList answers) : m_answers(std::move(answers))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Ticks find nothing until a password dialog is the active modal one, so the object
            // may be created well before the load starts.
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Noted before the answer is given, so labels counts every prompt, cancelled ones
            // included.
            labels << dialog->labelText();
            // Once the list is used up the answer is empty and the dialog is cancelled, so a
            // repeated prompt cannot block the test for good.
            const QString answer = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
            if (answer.isEmpty()) {
                dialog->reject();
                return;
            }
            QCOMPARE(dialog->textEchoMode(), QLineEdit::Password);
            dialog->setTextValue(answer);
            dialog->accept();
        });
        m_timer.start();
    }

    QStringList labels;

private:
    QStringList m_answers;
    QTimer m_timer;
};

} // namespace

class TestRepCrypt : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void withoutTheComponentTheTemplateIsRefused();
    void opensAfterThePasswordIsGiven();
    void wrongPasswordsThenCancelLoadNothing();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestRepCrypt::initTestCase()
{
    QFile plain(QStringLiteral(SESTAVA_SOURCE_DIR "/examples/sestavy/stitky.sestava"));
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QString error;
    // The template is sealed with the lowest iteration count the cipher names, which keeps
    // deriving the key from each tried password short.
    const std::optional<QByteArray> sealed =
        io::encryptTemplate(plain.readAll(), kPassword, &error, io::kTemplateKdfMinIterations);
    QVERIFY2(sealed, qPrintable(error));
    // The three tests read this one sealed file. Its name is also what the password prompt is
    // expected to mention.
    m_path = m_dir.filePath(u"stitky.sestava"_s);
    QVERIFY2(io::writeTemplateFile(m_path, *sealed, &error), qPrintable(error));
}

void TestRepCrypt::withoutTheComponentTheTemplateIsRefused()
{
    rep::TrepReport report(nullptr);
    report.setSilent(true);
    // Offers the right password, so the empty labels below show that nobody asked for it, not that
    // an answer was lacking.
    PromptAnswers answers({kPassword});
    // LoadFromFile returns true even for the refused template; the refusal is found only in the
    // load diagnostics.
    QVERIFY(report.LoadFromFile(m_path));
    QVERIFY(answers.labels.isEmpty());
    QVERIFY2(report.loadDiagnostics().toString().contains(u"zašifrované šablony otevírat neumí"_s),
             qPrintable(report.loadDiagnostics().toString()));
    QVERIFY(!report.PrepareReport());
}

void TestRepCrypt::opensAfterThePasswordIsGiven()
{
    // Its mere existence enables opening encrypted templates, so it has to live until the load is
    // over.
    const rep::TrepCrypt crypt(nullptr);
    rep::TrepReport report(nullptr);
    report.setSilent(true);
    PromptAnswers answers({kPassword});
    QVERIFY(report.LoadFromFile(m_path));
    QVERIFY2(!report.loadDiagnostics().hasErrors(), qPrintable(report.loadDiagnostics().toString()));
    // One prompt means the first answer was accepted.
    QCOMPARE(answers.labels.size(), 1);
    QVERIFY(answers.labels.front().contains(u"stitky.sestava"_s));
    QCOMPARE(report.FileName(), m_path);
    QVERIFY(!report.report().pages().empty());
}

void TestRepCrypt::wrongPasswordsThenCancelLoadNothing()
{
    const rep::TrepCrypt crypt(nullptr);
    rep::TrepReport report(nullptr);
    report.setSilent(true);
    // The second answer differs from the real password only in its capital letter and accents, so
    // neither may be ignored when it is checked.
    PromptAnswers answers({u"spatne"_s, u"sifra na stitky"_s});
    QVERIFY(report.LoadFromFile(m_path));
    // Two wrong answers and the cancelled third prompt. From the second prompt on, the label says
    // that the last password was wrong.
    QCOMPARE(answers.labels.size(), 3);
    QVERIFY(answers.labels.at(1).contains(u"nebylo správné"_s));
    QVERIFY2(report.loadDiagnostics().toString().contains(u"Heslo k šabloně není správné"_s),
             qPrintable(report.loadDiagnostics().toString()));
    // Nothing of the file stays to be printed or saved over it.
    QVERIFY(report.FileName().isEmpty());
    QVERIFY(report.report().pages().empty());
    // With no pages loaded there is nothing to prepare, and the call has to say so.
    QVERIFY(!report.PrepareReport());
}

QTEST_MAIN(TestRepCrypt)
#include "tst_rep_crypt.moc"
