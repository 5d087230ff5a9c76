// Encrypted templates: a real demo template sealed and opened through the
// loader, and every way a file or a password can be wrong.

#include "io/report_loader.h"
#include "io/report_writer.h"
#include "io/template_cipher.h"
#include "io/template_crypter.h"
#include "model/report.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
using namespace sestava;

namespace {

// Answers with the given passwords in turn, then gives up; records how it was asked.
class ScriptedPasswords : public io::TemplatePasswordProvider {
public:
    // The answers are used from the front of the list, one for each prompt. An empty list stands
    // for a user who cancels at once.
    explicit ScriptedPasswords(QStringList answers) : m_answers(std::move(answers)) {}

    // Notes the call before looking at the answers, so a prompt that gets no answer still counts
    // in asked and retries. The nullopt is the sign of cancelling and is not the same as an empty
    // password.
    std::optional<QString> templatePassword(const QString& fileName, bool retry) override
    {
        asked << fileName;
        retries << retry;
        if (m_answers.isEmpty())
            return std::nullopt;
        return m_answers.takeFirst();
    }

    // asked and retries grow together: entry n of both belongs to prompt n.
    QStringList asked;
    QList<bool> retries;

private:
    QStringList m_answers;
};

// Mixed case, accents and a final digit let the wrong-password test miss it by just one of these.
const QString kPassword = u"Žluťoučký kůň 42"_s;

// The source directory is pasted into the path at compile time, so the demo is found whatever the
// working directory is. A file that cannot be opened gives an empty array, which
// roundTripThroughTheLoader checks for before sealing.
QByteArray demoTemplate()
{
    QFile file(QStringLiteral(SESTAVA_SOURCE_DIR "/examples/sestavy/faktura.sestava"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sealed at the lowest cost the reader accepts, to keep the many cases quick.
QByteArray sealedCheaply(const QByteArray& plain, const QString& password = kPassword)
{
    // The error text is dropped here: a failed sealing comes back as an empty array.
    QString error;
    return io::encryptTemplate(plain, password, &error, io::kTemplateKdfMinIterations).value_or(QByteArray());
}

// A report that already holds something, to see that a failed load leaves it so.
void giveContents(Report& report)
{
    report.setObjectName(u"Puvodni"_s);
    report.setFileName(u"/puvodni.sestava"_s);
}

} // namespace

// Each crypter is a local of one test, and the loader finds it through TemplateCrypter::current(),
// not through an argument. It must be gone when its test ends, since
// withoutCrypterTheTemplateIsRefused expects none.
class TestTemplateCrypt : public QObject {
    Q_OBJECT
private slots:
    void roundTripThroughTheLoader();
    void savedEncryptedAtTheFullCost();
    void passwordInAnyUnicodeForm();
    void wrongPasswordTriesThreeTimesAndChangesNothing();
    void cancelledPrompt();
    void flippedByteIsRejected_data();
    void flippedByteIsRejected();
    void everyByteIsAuthenticated();
    void truncatedFile_data();
    void truncatedFile();
    void hostileHeaderRefusedBeforeAsking_data();
    void hostileHeaderRefusedBeforeAsking();
    void withoutCrypterTheTemplateIsRefused();
    void emptyPasswordIsRefused();

private:
    // Shared by the tests that write files, so each of them uses its own file name. The folder is
    // removed with the test object.
    QTemporaryDir m_dir;
};

// Loads the same template sealed from disk and plain from memory, then compares what the writer
// makes of each, so encryption must not change anything that gets saved.
void TestTemplateCrypt::roundTripThroughTheLoader()
{
    const QByteArray plain = demoTemplate();
    QVERIFY(!plain.isEmpty());
    const QByteArray sealed = sealedCheaply(plain);
    QVERIFY(io::isEncryptedTemplate(sealed));
    QVERIFY(!io::isEncryptedTemplate(plain));
    // Nothing of the template shows through.
    QVERIFY(!sealed.contains("sestava version"));
    QVERIFY(!sealed.contains("Faktura"));
    // A new salt and nonce every time.
    QVERIFY(sealedCheaply(plain) != sealed);

    const QString path = m_dir.filePath(u"faktura.sestava"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(sealed);
    file.close();
    QVERIFY(io::isEncryptedTemplateFile(path));

    // Declared before the crypter that is built on it, so it is destroyed after it.
    ScriptedPasswords passwords({kPassword});
    const io::TemplateCrypter crypter(passwords);
    Report fromSealed;
    Diagnostics diagnostics;
    QVERIFY2(io::loadReport(fromSealed, path, diagnostics), qPrintable(diagnostics.toString()));
    QCOMPARE(fromSealed.fileName(), path);
    // One prompt is enough, as the first answer fits. The provider gets the path with native
    // separators, while the report keeps it as given.
    QCOMPARE(passwords.asked, QStringList{QDir::toNativeSeparators(path)});

    Report fromPlain;
    QVERIFY(io::loadReportFromData(fromPlain, plain, u"faktura.sestava"_s, diagnostics));
    QCOMPARE(io::serializeReport(fromSealed), io::serializeReport(fromPlain));
    // The container gives back the very bytes it sealed.
    QCOMPARE(io::EncryptedTemplate::parse(sealed, nullptr)->decrypt(kPassword), std::optional<QByteArray>(plain));
}

// The other tests seal at kTemplateKdfMinIterations. This one goes through saveReportEncrypted and
// reads the count back from the file, so a real save at the cheap test cost would fail here.
void TestTemplateCrypt::savedEncryptedAtTheFullCost()
{
    Report report;
    Diagnostics diagnostics;
    QVERIFY(io::loadReportFromData(report, demoTemplate(), u"faktura.sestava"_s, diagnostics));
    const QString path = m_dir.filePath(u"ulozena.sestava"_s);
    QString error;
    QVERIFY2(io::saveReportEncrypted(report, path, kPassword, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<io::EncryptedTemplate> sealed = io::EncryptedTemplate::parse(file.readAll(), &error);
    QVERIFY2(sealed, qPrintable(error));
    QCOMPARE(sealed->iterations(), io::kTemplateKdfIterations);
    // The sealed content is the same text serializeReport gives for a plain save.
    QCOMPARE(sealed->decrypt(kPassword), std::optional<QByteArray>(io::serializeReport(report)));
}

// An accent may arrive as one character or as a letter with a combining mark: here 9 code units
// composed and 13 decomposed, as ž, ť, č and ý each split in two. Both must lead to the same key,
// or a password typed on another system would not open the file.
void TestTemplateCrypt::passwordInAnyUnicodeForm()
{
    const QString composed = u"žluťoučký"_s.normalized(QString::NormalizationForm_C);
    const QString decomposed = composed.normalized(QString::NormalizationForm_D);
    QVERIFY(composed != decomposed);
    const QByteArray sealed = sealedCheaply(demoTemplate(), composed);
    QVERIFY(io::EncryptedTemplate::parse(sealed, nullptr)->decrypt(decomposed));
}

// The right password stands fourth and must never be reached: three failures end the load, and the
// report keeps its name and file name.
void TestTemplateCrypt::wrongPasswordTriesThreeTimesAndChangesNothing()
{
    // The near misses differ in the last digit and in letter case, so both must matter to the key.
    ScriptedPasswords passwords({u"spatne"_s, u"Žluťoučký kůň 43"_s, kPassword.toLower(), kPassword});
    const io::TemplateCrypter crypter(passwords);
    Report report;
    giveContents(report);
    Diagnostics diagnostics;
    QVERIFY(!io::loadReportFromData(report, sealedCheaply(demoTemplate()), u"faktura.sestava"_s, diagnostics));
    // Only the first prompt is a fresh one; the flag tells the provider that the previous password
    // failed.
    QCOMPARE(passwords.retries, (QList<bool>{false, true, true}));
    QVERIFY2(diagnostics.toString().contains(u"Heslo k šabloně není správné"_s), qPrintable(diagnostics.toString()));
    QCOMPARE(diagnostics.items().front().file, u"faktura.sestava"_s);
    QCOMPARE(report.objectName(), u"Puvodni"_s);
    QCOMPARE(report.fileName(), u"/puvodni.sestava"_s);
}

// Giving up ends the load after a single prompt, with a message of its own instead of the
// wrong-password one.
void TestTemplateCrypt::cancelledPrompt()
{
    ScriptedPasswords passwords({});
    const io::TemplateCrypter crypter(passwords);
    const QString path = m_dir.filePath(u"zrusena.sestava"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(sealedCheaply(demoTemplate()));
    file.close();

    Report report;
    giveContents(report);
    Diagnostics diagnostics;
    QVERIFY(!io::loadReport(report, path, diagnostics));
    QCOMPARE(passwords.asked.size(), 1);
    QVERIFY2(diagnostics.toString().contains(u"heslo k ní nebylo zadáno"_s), qPrintable(diagnostics.toString()));
    QCOMPARE(report.fileName(), u"/puvodni.sestava"_s);
    QCOMPARE(report.objectName(), u"Puvodni"_s);
}

// The offsets spell out the layout: 12 bytes of magic, version at 12, key derivation at 13, a
// big-endian iteration count at 14 to 17, 16 bytes of salt from 18, 12 of nonce from 34,
// ciphertext from 46 and a 16-byte tag at the end. If the layout changes, the rows of
// truncatedFile and hostileHeaderRefusedBeforeAsking change with it.
void TestTemplateCrypt::flippedByteIsRejected_data()
{
    QTest::addColumn<int>("offset"); // negative: from the end
    QTest::addColumn<QString>("message");
    const QString wrong = u"není správné"_s;
    // Without its magic the file no longer counts as encrypted and is read as a plain template,
    // hence the complaint about XML.
    QTest::newRow("magic, first byte") << 0 << u"není platné XML"_s;
    QTest::newRow("magic, last byte") << 11 << u"není platné XML"_s;
    QTest::newRow("version") << 12 << u"zná jen verzi 1"_s;
    QTest::newRow("key derivation") << 13 << u"odvozuje klíč způsobem"_s;
    // The flip turns 0x00002710 into 0x20002710, about 537 million, far over the most allowed.
    QTest::newRow("iterations, high byte: too many") << 14 << u"opakování odvození klíče"_s;
    QTest::newRow("iterations, below the least") << 16 << u"opakování odvození klíče"_s;
    // Here 0x10 becomes 0x30 and the count goes from 10 000 to 10 032. That is allowed but derives
    // another key, so it looks just like a wrong password.
    QTest::newRow("iterations, low byte: still in bounds") << 17 << wrong;
    QTest::newRow("salt, first byte") << 18 << wrong;
    QTest::newRow("salt, last byte") << 33 << wrong;
    QTest::newRow("nonce, first byte") << 34 << wrong;
    QTest::newRow("nonce, last byte") << 45 << wrong;
    QTest::newRow("ciphertext, first byte") << 46 << wrong;
    // Needs a sealed file longer than 562 bytes, or offset 546 would fall into the tag or past the
    // end.
    QTest::newRow("ciphertext, middle") << 46 + 500 << wrong;
    QTest::newRow("ciphertext, last byte") << -17 << wrong;
    QTest::newRow("tag, first byte") << -16 << wrong;
    QTest::newRow("tag, last byte") << -1 << wrong;
}

void TestTemplateCrypt::flippedByteIsRejected()
{
    QFETCH(int, offset);
    QFETCH(QString, message);
    QByteArray sealed = sealedCheaply(demoTemplate());
    // The iteration rows rely on this count standing at offset 14 with the value their flips were
    // worked out for.
    QCOMPARE(qFromBigEndian<quint32>(sealed.constData() + 14), io::kTemplateKdfMinIterations);
    const qsizetype at = offset < 0 ? sealed.size() + offset : offset;
    // 0x20 takes 10 000 (0x00002710) below the least accepted count at offset 16.
    sealed[at] = char(sealed.at(at) ^ 0x20);

    // The right password answers all three prompts, so only the damage can make the load fail.
    ScriptedPasswords passwords({kPassword, kPassword, kPassword});
    const io::TemplateCrypter crypter(passwords);
    Report report;
    giveContents(report);
    Diagnostics diagnostics;
    QVERIFY(!io::loadReportFromData(report, sealed, u"faktura.sestava"_s, diagnostics));
    QVERIFY2(diagnostics.toString().contains(message), qPrintable(diagnostics.toString()));
    // With the magic damaged the bytes go to the XML reader, which may already have changed the
    // report, so the old contents are required only in the other cases.
    if (message != u"není platné XML")
        QCOMPARE(report.objectName(), u"Puvodni"_s);
}

// Whichever byte changes, either parse or decrypt must refuse. The count shows both ways: flipping
// the lowest bit at offsets 14 and 16 gives 16 787 216 and 9 744, outside the limits, while 15 and
// 17 give 75 536 and 10 001, which parse and must then fail in decrypt.
void TestTemplateCrypt::everyByteIsAuthenticated()
{
    // Kept short, since nearly every byte of the sealed form costs a key derivation.
    const QByteArray plain = "<?xml version=\"1.0\"?>\n<sestava version=\"1\"/>\n";
    const QByteArray sealed = sealedCheaply(plain);
    for (qsizetype at = 0; at < sealed.size(); ++at) {
        QByteArray damaged = sealed;
        damaged[at] = char(damaged.at(at) ^ 0x01);
        const std::optional<io::EncryptedTemplate> parsed = io::EncryptedTemplate::parse(damaged, nullptr);
        QVERIFY2(!parsed || !parsed->decrypt(kPassword), qPrintable(u"bajt %1"_s.arg(at)));
    }
}

// The header takes 46 bytes and the tag 16, so a file under 62 bytes is plainly cut. A longer one
// still parses, and only decryption finds that something is missing.
void TestTemplateCrypt::truncatedFile_data()
{
    QTest::addColumn<int>("keep"); // negative: bytes cut from the end
    QTest::addColumn<QString>("message");
    QTest::newRow("magic only") << 12 << u"zkrácená"_s;
    QTest::newRow("header cut short") << 40 << u"zkrácená"_s;
    QTest::newRow("header without a whole tag") << 46 + 15 << u"zkrácená"_s;
    QTest::newRow("one byte of the tag missing") << -1 << u"není správné"_s;
    QTest::newRow("cut in the ciphertext") << 300 << u"není správné"_s;
}

void TestTemplateCrypt::truncatedFile()
{
    QFETCH(int, keep);
    QFETCH(QString, message);
    const QByteArray sealed = sealedCheaply(demoTemplate());
    // A second prompt would get no answer, yet the message must still speak of the wrong password.
    ScriptedPasswords passwords({kPassword});
    const io::TemplateCrypter crypter(passwords);
    Report report;
    Diagnostics diagnostics;
    QVERIFY(!io::loadReportFromData(report, sealed.left(keep < 0 ? sealed.size() + keep : keep), u"x"_s,
                                    diagnostics));
    QVERIFY2(diagnostics.toString().contains(message), qPrintable(diagnostics.toString()));
}

// These bytes replace parts of a good header. The accepted counts run from 10 000 to 6 000 000:
// 0x270f is 9 999 and 0x5b8d81 is 6 000 001.
void TestTemplateCrypt::hostileHeaderRefusedBeforeAsking_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no iterations") << 14 << QByteArray(4, '\0');
    QTest::newRow("one under the least") << 14 << QByteArray::fromHex("0000270f");
    QTest::newRow("one over the most") << 14 << QByteArray::fromHex("005b8d81");
    QTest::newRow("four billion iterations") << 14 << QByteArray::fromHex("ffffffff");
    QTest::newRow("version 2") << 12 << QByteArray::fromHex("02");
    QTest::newRow("version 0") << 12 << QByteArray::fromHex("00");
    QTest::newRow("scrypt or anything else") << 13 << QByteArray::fromHex("02");
}

void TestTemplateCrypt::hostileHeaderRefusedBeforeAsking()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QCOMPARE(qFromBigEndian<quint32>("\x00\x5b\x8d\x81") - 1, io::kTemplateKdfMaxIterations);
    QByteArray sealed = sealedCheaply(demoTemplate());
    // Overwrites as many bytes as it puts in, so the fields behind keep their offsets.
    sealed.replace(offset, bytes.size(), bytes);

    ScriptedPasswords passwords({kPassword});
    const io::TemplateCrypter crypter(passwords);
    Report report;
    Diagnostics diagnostics;
    QVERIFY(!io::loadReportFromData(report, sealed, u"x"_s, diagnostics));
    // The header is judged before the prompt, so a count of four billion never gets as far as
    // deriving a key.
    QVERIFY(passwords.asked.isEmpty());
    QVERIFY(diagnostics.hasErrors());
    QVERIFY2(!diagnostics.toString().contains(u"není správné"_s), qPrintable(diagnostics.toString()));
}

void TestTemplateCrypt::withoutCrypterTheTemplateIsRefused()
{
    // Holds only when the crypters of earlier tests stopped being current as they were destroyed.
    QVERIFY(!io::TemplateCrypter::current());
    Report report;
    giveContents(report);
    Diagnostics diagnostics;
    QVERIFY(!io::loadReportFromData(report, sealedCheaply(demoTemplate()), u"faktura.sestava"_s, diagnostics));
    QVERIFY2(diagnostics.toString().contains(u"zašifrované šablony otevírat neumí"_s),
             qPrintable(diagnostics.toString()));
    QCOMPARE(report.objectName(), u"Puvodni"_s);
}

// The refusal comes when sealing: no container is made and the reason goes to error.
void TestTemplateCrypt::emptyPasswordIsRefused()
{
    QString error;
    QVERIFY(!io::encryptTemplate(demoTemplate(), QString(), &error));
    QVERIFY(error.contains(u"nesmí být prázdné"_s));
}

QTEST_GUILESS_MAIN(TestTemplateCrypt)
#include "tst_template_crypt.moc"
