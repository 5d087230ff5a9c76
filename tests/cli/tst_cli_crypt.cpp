// Encrypted templates through the real tool: encrypt and decrypt give back
// the very bytes, every command that reads a template opens one with the
// password from the named environment variable, and refuses it with a clear
// message and exit code without one or with a wrong one.

#include "cli_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Runs the sestava program on one demo template in two forms, plain and encrypted, and checks exit
// codes, output and written files. initTestCase makes both forms in m_dir, and the test functions
// after it rely on them; Qt Test runs it first and skips the rest when it fails. The password
// reaches the program through the environment, while the arguments carry just the name of the
// variable. The refusal tests run in a fresh working directory, so a file left behind shows up in
// its listing.
const QString kVariable = u"SESTAVA_SABLONA_HESLO"_s;
// The é makes the password non-ASCII, so it also has to survive the passage through the
// environment. One refusal row uses the same text with a plain e, which must count as a different
// password.
const QString kPassword = u"Tajné heslo 2024"_s;

QString demoFile(const QString& name)
{
    return QStringLiteral(SESTAVA_SOURCE_DIR) + u"/examples/sestavy/"_s + name;
}

// Starts from the environment of the test itself, so the program keeps what it needs to run, and
// replaces a value of kVariable that may already be there.
QProcessEnvironment withPassword(const QString& password = kPassword)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kVariable, password);
    return environment;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers have to
// check for content they expect, not just for the absence of something.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The error text goes in last, so a percent sequence inside it, such as %1, stays as it is and is
// not taken for a placeholder.
QString describe(const CliResult& r)
{
    return u"kód %1, chybový výstup: %2"_s.arg(r.exitCode).arg(r.err);
}

} // namespace

// The two templates are made once and then read by the test functions; files written into m_dir
// later have names of their own. The folder is removed with the test object.
class CliCryptTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_plain;
    // Sealed by the encrypt command during initTestCase, not kept as a fixture, so a failure of
    // encrypt stops the whole test.
    QString m_sealed;

    // Names the variable but does not set it: a run that should open the sealed template needs
    // withPassword() as its environment too.
    QStringList passwordOption() const { return {u"--template-password-variable"_s, kVariable}; }

private slots:
    void initTestCase()
    {
        // The demo invoice with its database beside it, as its connection expects.
        m_plain = m_dir.filePath(u"faktura.sestava"_s);
        m_sealed = m_dir.filePath(u"zasifrovana.sestava"_s);
        QVERIFY(QFile::copy(demoFile(u"faktura.sestava"_s), m_plain));
        QVERIFY2(QFile::copy(demoFile(u"demo.sqlite"_s), m_dir.filePath(u"demo.sqlite"_s)),
                 "the build makes the demo database");
        // The empty working directory does no harm here, because both paths come from m_dir and
        // are absolute.
        const CliResult r = runSestava(QStringList{u"encrypt"_s, m_plain, u"-o"_s, m_sealed} + passwordOption(), {},
                                       withPassword());
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // S is not a hex digit, so the escape ends after 89 and the literal is the byte 0x89
        // followed by the letters SESTAVA.
        QVERIFY(bytesOf(m_sealed).startsWith("\x89SESTAVA"));
        // An unreadable file would pass this too, since bytesOf then returns nothing; the prefix
        // check before it rules that out.
        QVERIFY(!bytesOf(m_sealed).contains("Faktura"));
    }

    void decryptGivesTheSameBytes()
    {
        const QString out = m_dir.filePath(u"desifrovana.sestava"_s);
        const CliResult r = runSestava(QStringList{u"decrypt"_s, m_sealed, u"-o"_s, out} + passwordOption(), {},
                                       withPassword());
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // Compares raw bytes, so even a changed line end or a different encoding of the same text
        // fails.
        QCOMPARE(bytesOf(out), bytesOf(m_plain));
    }

    void dumpIsTheSame()
    {
        const QStringList invoice{u"-p"_s, u"cislo=FA-2024-007"_s};
        // The plain template is dumped without the option and without the variable being set by
        // the test; its output is the reference for the sealed one.
        const CliResult plain = runSestava(QStringList{u"dump"_s, m_plain} + invoice);
        QVERIFY2(plain.exitCode == 0, qPrintable(describe(plain)));
        const CliResult sealed = runSestava(QStringList{u"dump"_s, m_sealed} + invoice + passwordOption(), {},
                                            withPassword());
        QVERIFY2(sealed.exitCode == 0, qPrintable(describe(sealed)));
        // Two equal dumps could both lack the invoice. The heading with the number given by -p
        // shows that the reference holds the one asked for.
        QVERIFY(plain.out.contains("Faktura FA-2024-007"));
        QCOMPARE(sealed.out, plain.out);
    }

    // Qt Test calls this before everyCommandOpensIt and runs that function once per row. The check
    // row has an empty output because no file is expected from it.
    void everyCommandOpensIt_data()
    {
        QTest::addColumn<QStringList>("arguments"); // the template comes after the first
        QTest::addColumn<QString>("output");         // a file the command writes, or empty
        QTest::newRow("check") << QStringList{u"check"_s} << QString();
        QTest::newRow("export") << QStringList{u"export"_s, u"-o"_s, u"faktura.pdf"_s} << u"faktura.pdf"_s;
        QTest::newRow("print to a file") << QStringList{u"print"_s, u"--printer"_s, u"tisk.pdf"_s} << u"tisk.pdf"_s;
    }

    void everyCommandOpensIt()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        // The command stays first and its options move behind the template: {export, -o,
        // faktura.pdf} becomes {export, m_sealed, -o, faktura.pdf}, and passwordOption() is added
        // at the end.
        arguments.insert(1, m_sealed);
        // Running in m_dir makes the relative output name of the row and m_dir.filePath(output)
        // below mean the same file.
        const CliResult r = runSestava(arguments + passwordOption(), m_dir.path(), withPassword());
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // A printed sheet is a picture of the page; the export keeps the text.
        if (!output.isEmpty())
            QVERIFY(bytesOf(m_dir.filePath(output)).startsWith("%PDF"));
        if (arguments.front() == u"export")
            QVERIFY(pdfText(m_dir.filePath(output)).contains(u"Faktura"_s));
    }

    // Exit code 2 stands for a password that was not properly supplied, 3 for one that was
    // supplied but does not open the template. The "no option" rows do set the variable and still
    // expect 2: a password in the environment is not used until the option names its variable.
    void refusedWithoutAGoodPassword_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("variableSet");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QStringList named{u"--template-password-variable"_s, kVariable};
        const QString noOption = u"zadejte její název volbou --template-password-variable"_s;
        const QString wrong = u"Heslo k šabloně není správné"_s;
        QTest::newRow("check, no option") << QStringList{u"check"_s} << true << kPassword << 2 << noOption;
        QTest::newRow("dump, no option") << QStringList{u"dump"_s} << true << kPassword << 2 << noOption;
        QTest::newRow("export, no option") << QStringList{u"export"_s, u"-o"_s, u"x.pdf"_s} << true << kPassword << 2
                                           << noOption;
        QTest::newRow("print, no option") << QStringList{u"print"_s, u"--printer"_s, u"x.pdf"_s} << true << kPassword
                                          << 2 << noOption;
        QTest::newRow("mail, no option") << QStringList{u"mail"_s, u"--to"_s, u"a@b.cz"_s, u"--from"_s, u"c@d.cz"_s,
                                                        u"--port"_s, u"1"_s}
                                         << true << kPassword << 2 << noOption;
        QTest::newRow("variable not set") << QStringList{u"dump"_s} + named << false << QString() << 2
                                          << u"proměnná prostředí SESTAVA_SABLONA_HESLO s heslem k ní není nastavena"_s;
        // Refused for the name, whatever the variable holds: HOME does not begin with SESTAVA_.
        QTest::newRow("not a SESTAVA_ variable")
            << QStringList{u"dump"_s, u"--template-password-variable"_s, u"HOME"_s} << true << kPassword << 2
            << u"jen v proměnné prostředí, jejíž název začíná SESTAVA_"_s;
        QTest::newRow("export, wrong password") << QStringList{u"export"_s, u"-o"_s, u"x.pdf"_s} + named << true
                                                << u"Tajne heslo 2024"_s << 3 << wrong;
        // Here the variable exists with an empty value. That counts as a wrong password, exit code
        // 3, and not as a variable that is not set, which gives 2.
        QTest::newRow("check, empty password") << QStringList{u"check"_s} + named << true << QString() << 3 << wrong;
        QTest::newRow("decrypt, wrong password") << QStringList{u"decrypt"_s, u"-o"_s, u"x.pdf"_s} + named << true
                                                 << u"Xq7-špatné"_s << 3 << wrong;
    }

    void refusedWithoutAGoodPassword()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, variableSet);
        QFETCH(QString, password);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        arguments.insert(1, m_sealed);
        QTemporaryDir cwd;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The variable may be set where the test itself was started; without removing it, the
        // "variable not set" row would depend on that.
        environment.remove(kVariable);
        if (variableSet)
            environment.insert(kVariable, password);
        const CliResult r = runSestava(arguments, cwd.path(), environment);
        // Checked before the exit code, which means nothing for a process that crashed.
        QVERIFY(!r.crashed);
        QVERIFY2(r.exitCode == exitCode, qPrintable(describe(r)));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // Nothing written, and the password told to no one.
        QCOMPARE(QDir(cwd.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        if (!password.isEmpty())
            QVERIFY(!r.err.contains(password));
    }

    // PLAIN and SEALED stand for the two template paths; the test function puts the real ones in
    // before the run.
    void encryptAndDecryptRefuseMisuse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("named"); // with --template-password-variable
        QTest::addColumn<QString>("message");
        QTest::newRow("encrypt without -o") << QStringList{u"encrypt"_s, u"PLAIN"_s} << true << u"volba -o"_s;
        QTest::newRow("encrypt without a variable")
            << QStringList{u"encrypt"_s, u"PLAIN"_s, u"-o"_s, u"x.sestava"_s} << false
            << u"zadejte její název volbou --template-password-variable"_s;
        QTest::newRow("encrypt twice") << QStringList{u"encrypt"_s, u"SEALED"_s, u"-o"_s, u"x.sestava"_s} << true
                                       << u"už je zašifrovaná"_s;
        QTest::newRow("decrypt a plain one") << QStringList{u"decrypt"_s, u"PLAIN"_s, u"-o"_s, u"x.sestava"_s}
                                             << true << u"není zašifrovaná"_s;
    }

    void encryptAndDecryptRefuseMisuse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, named);
        QFETCH(QString, message);
        // Replaces the text wherever it occurs in an argument, minding case: {encrypt, SEALED, -o,
        // x.sestava} becomes {encrypt, m_sealed, -o, x.sestava}.
        arguments.replaceInStrings(u"PLAIN"_s, m_plain).replaceInStrings(u"SEALED"_s, m_sealed);
        if (named)
            arguments << passwordOption();
        QTemporaryDir cwd;
        // The variable is set even when named is false, so that row fails for the missing option
        // and not for a missing password.
        const CliResult r = runSestava(arguments, cwd.path(), withPassword());
        QVERIFY2(r.exitCode == 2, qPrintable(describe(r)));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(QDir(cwd.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void helpNamesTheOption_data()
    {
        QTest::addColumn<QString>("command");
        // The list is written by hand: a command not named here gets no row and its help is not
        // checked.
        for (const char* command : {"check", "dump", "export", "print", "mail", "encrypt", "decrypt"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }

    void helpNamesTheOption()
    {
        QFETCH(QString, command);
        const CliResult r = runSestava({command, u"--help"_s});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("--template-password-variable"));
    }
};

// Creates a QCoreApplication, so the test process itself needs no display. The .moc include after
// it is required because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(CliCryptTest)
#include "tst_cli_crypt.moc"
