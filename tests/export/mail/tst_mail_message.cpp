// Composed messages read back by a real mail reader (Python's email
// package): Czech headers and file names decode to what was typed, files
// arrive byte for byte, and a line break in any header value is refused.

#include "export/mail/mail_message.h"
#include "smtp/smtp_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using sestava::exporting::MailMessage;

namespace {

// Every byte value, so that no encoding step can bend one.
QByteArray allBytes()
{
    QByteArray bytes;
    // Forty rounds make 10240 bytes, enough to fill many encoded lines, with NUL, CR and LF among
    // them. The counter is an int because a byte could never reach 256 and end the loop.
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
    return bytes;
}

// A message that composes without error. The tests change single fields of it, so a refusal can be
// put down to the changed field.
MailMessage plainMessage()
{
    MailMessage m;
    m.from = u"jana@firma.cz"_s;
    m.to = u"petr@firma.cz"_s;
    m.subject = u"Sestava"_s;
    return m;
}

} // namespace

class TestMailMessage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the files in m_dir (1.eml, 2.eml and so on), as the folder is shared by all tests
    // and each message needs a file of its own.
    int m_files = 0;

    // The message as the reader sees it; fails the test when it cannot be composed or read.
    QJsonObject readBack(const MailMessage& message)
    {
        QByteArray composed;
        QString error;
        // Failures come back as an empty object with the reason in the log. Callers notice because
        // they check for emptiness or compare a header that is then missing.
        if (!sestava::exporting::composeMessage(message, &composed, &error)) {
            qWarning() << error;
            return {};
        }
        const QString path = m_dir.filePath(QString::number(++m_files) + u".eml"_s);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(composed) != composed.size())
            return {};
        // Closed before reading, so that buffered bytes are on the disk when the reader opens the
        // file.
        file.close();
        const QJsonObject read = sestava::testing::readMailFile(path, error);
        if (read.isEmpty())
            qWarning() << error;
        return read;
    }

private slots:
    void initTestCase()
    {
        // When initTestCase() fails Qt Test runs none of the tests, so a missing program is
        // reported once, by name.
        const QString missing = sestava::testing::SmtpServer::missingPrograms();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QVERIFY(m_dir.isValid());
    }

    void headers_data()
    {
        // The read forms have columns of their own because the reader may return an address list
        // written differently from the way it was typed.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cc");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("readFrom");
        QTest::addColumn<QString>("readTo");

        QTest::newRow("ASCII") << u"jana@firma.cz"_s << u"petr@firma.cz"_s << QString() << u"Monthly report"_s
                               << u"jana@firma.cz"_s << u"petr@firma.cz"_s;
        // Recipients are typed with a semicolon between them, but the header must separate them
        // with a comma.
        QTest::newRow("Czech names and subject")
            << u"Jana Nováková <jana@firma.cz>"_s << u"Petr Šťastný <petr@firma.cz>; eva@firma.cz"_s
            << u"Účtárna <ucto@firma.cz>"_s << u"Faktura č. 15 – přehled, žluťoučký kůň úpěl ďábelské ódy"_s
            << u"Jana Nováková <jana@firma.cz>"_s << u"Petr Šťastný <petr@firma.cz>, eva@firma.cz"_s;
        // The comma belongs to the name here and must not split the sender into two addresses.
        QTest::newRow("comma inside a quoted name")
            << u"\"Nová, Jana\" <jana@firma.cz>"_s << u"petr@firma.cz"_s << QString() << u"x"_s
            << u"\"Nová, Jana\" <jana@firma.cz>"_s << u"petr@firma.cz"_s;
        // The phrase has 21 characters, so the subject has 252 and cannot fit on one line. Its
        // final space must survive the folding too.
        QTest::newRow("long subject is folded")
            << u"jana@firma.cz"_s << u"petr@firma.cz"_s << QString() << u"Příliš žluťoučký kůň "_s.repeated(12)
            << u"jana@firma.cz"_s << u"petr@firma.cz"_s;
        // Written as it is, such a subject would be decoded by the reader, so it has to be encoded
        // itself to come back unchanged.
        QTest::newRow("encoded-word look-alike stays text")
            << u"jana@firma.cz"_s << u"petr@firma.cz"_s << QString() << u"=?UTF-8?B?SGFjaw==?= a dost"_s
            << u"jana@firma.cz"_s << u"petr@firma.cz"_s;
    }
    void headers()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, cc);
        QFETCH(QString, subject);
        QFETCH(QString, readFrom);
        QFETCH(QString, readTo);
        MailMessage m;
        m.from = from;
        m.to = to;
        m.cc = cc;
        m.subject = subject;
        const QJsonObject read = readBack(m);
        QVERIFY(!read.isEmpty());
        const QJsonObject headers = read.value(u"headers"_s).toObject();
        // The parser lists here what it found malformed, even where it could still read the
        // message.
        QCOMPARE(read.value(u"defects"_s).toArray(), QJsonArray());
        QCOMPARE(headers.value(u"Subject"_s).toString(), subject);
        QCOMPARE(headers.value(u"From"_s).toString(), readFrom);
        QCOMPARE(headers.value(u"To"_s).toString(), readTo);
        QCOMPARE(headers.contains(u"Cc"_s), !cc.isEmpty());
        // Date in the form mail programs parse, now; a Message-ID of the sender's domain.
        const QDateTime date = QDateTime::fromString(headers.value(u"Date"_s).toString(), Qt::RFC2822Date);
        QVERIFY2(date.isValid(), qPrintable(headers.value(u"Date"_s).toString()));
        // Ten minutes either way leave room for a slow run while still catching a wrong time zone
        // offset.
        QVERIFY(qAbs(date.secsTo(QDateTime::currentDateTime())) < 600);
        // Each row sends from firma.cz, so the domain can be fixed in the pattern; 32 lower-case
        // hexadecimal digits must stand before it.
        QVERIFY(QRegularExpression(u"^<[0-9a-f]{32}@firma\\.cz>$"_s)
                    .match(headers.value(u"Message-ID"_s).toString())
                    .hasMatch());
        QVERIFY(!headers.contains(u"Disposition-Notification-To"_s));
        // Every header line stays short enough for any server.
        QByteArray composed;
        QString error;
        // Composed once more because readBack() returns only the parsed form, in which folded
        // lines are already joined.
        QVERIFY(sestava::exporting::composeMessage(m, &composed, &error));
        // Splitting at LF leaves the CR at the end of each line, and it is taken off before
        // measuring. 78 characters without the line end is the length the mail format recommends.
        for (const QByteArray& line : composed.split('\n'))
            QVERIFY2(line.chopped(line.endsWith('\r') ? 1 : 0).size() <= 78, line.constData());
    }

    void bodyAndAttachments_data()
    {
        // The content is the same in each row, so the expected type can only come from the file
        // name, and an unknown suffix must give the general binary type.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("type");
        QTest::newRow("plain name") << u"faktura-15.pdf"_s << u"application/pdf"_s;
        QTest::newRow("Czech name") << u"Přehled faktur č. 15.xlsx"_s
                                    << u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s;
        // 6 × 33 characters and the suffix make 202, too long for a single header line, so the
        // name has to be split and joined again by the reader.
        QTest::newRow("long Czech name") << u"Měsíční přehled žluťoučkých koní "_s.repeated(6) + u".pdf"_s
                                         << u"application/pdf"_s;
        QTest::newRow("unknown suffix") << u"data.neznamy"_s << u"application/octet-stream"_s;
    }
    void bodyAndAttachments()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, type);
        MailMessage m = plainMessage();
        // Line ends are mixed on purpose: LF alone, then CR LF followed by LF. Composing must
        // neither lose the blank line nor add another.
        m.body = u"Dobrý den,\nv příloze je přehled.\r\n\nS pozdravem\nJana"_s;
        m.attachments.push_back({fileName, allBytes()});
        m.attachments.push_back({u"druhá.txt"_s, "druhý soubor"});
        const QJsonObject read = readBack(m);
        QVERIFY(!read.isEmpty());
        QCOMPARE(read.value(u"defects"_s).toArray(), QJsonArray());
        QString body = read.value(u"body"_s).toString();
        // The reader may return CR LF, so both sides are compared with LF only.
        body.replace(u"\r\n"_s, u"\n"_s);
        QCOMPARE(body, u"Dobrý den,\nv příloze je přehled.\n\nS pozdravem\nJana"_s);
        const QJsonArray files = read.value(u"attachments"_s).toArray();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[0][u"filename"_s].toString(), fileName);
        QCOMPARE(files[0][u"type"_s].toString(), type);
        // The reader passes the content as Base64, since JSON cannot carry arbitrary bytes.
        QCOMPARE(QByteArray::fromBase64(files[0][u"data"_s].toString().toLatin1()), allBytes());
        QCOMPARE(files[1][u"filename"_s].toString(), u"druhá.txt"_s);
        QCOMPARE(QByteArray::fromBase64(files[1][u"data"_s].toString().toLatin1()), QByteArray("druhý soubor"));
    }

    void readReceipt()
    {
        MailMessage m = plainMessage();
        // The receipt must go to the sender as typed, display name included.
        m.from = u"Jana Nová <jana@firma.cz>"_s;
        m.confirmReading = true;
        const QJsonObject read = readBack(m);
        QCOMPARE(read.value(u"headers"_s)[u"Disposition-Notification-To"_s].toString(),
                 u"Jana Nová <jana@firma.cz>"_s);
    }

    void refused_data()
    {
        // The last column is a part of the expected error text, so a refusal for some other reason
        // does not pass.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // A line end inside a header value would begin a new header, here an extra recipient. The
        // rows try CR LF, LF alone and, in the copy field, CR alone.
        QTest::newRow("header in the subject") << u"subject"_s << u"Ahoj\r\nBcc: cizi@jinde.cz"_s << u"Předmět"_s;
        QTest::newRow("header in the subject, LF only") << u"subject"_s << u"Ahoj\nBcc: cizi@jinde.cz"_s
                                                        << u"Předmět"_s;
        QTest::newRow("header in a recipient") << u"to"_s << u"petr@firma.cz\r\nBcc: cizi@jinde.cz"_s
                                               << u"konec řádku"_s;
        QTest::newRow("header in the sender") << u"from"_s << u"Jana <jana@firma.cz>\nBcc: cizi@jinde.cz"_s
                                              << u"Odesílatel"_s;
        QTest::newRow("header in a copy") << u"cc"_s << u"eva@firma.cz\rX: y"_s << u"Kopie"_s;
        // Only a separator and spaces, which must count as no recipient at all and not as an empty
        // address.
        QTest::newRow("no recipient") << u"to"_s << u" ; "_s << u"Chybí adresa příjemce"_s;
        QTest::newRow("no sender") << u"from"_s << QString() << u"Chybí adresa odesílatele"_s;
        QTest::newRow("not an address") << u"to"_s << u"petr"_s << u"není platná e-mailová adresa"_s;
        QTest::newRow("accent in an address") << u"to"_s << u"jána@firma.cz"_s << u"není platná e-mailová adresa"_s;
        QTest::newRow("two at signs in brackets") << u"cc"_s << u"<a@b@c.cz> x"_s << u"není platná"_s;
        QTest::newRow("line break in a file name") << u"file"_s << u"a\r\nb.pdf"_s << u"Název přílohy"_s;
    }
    void refused()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        MailMessage m = plainMessage();
        // A name not listed here, such as "file", puts the value into an attachment's name.
        if (field == u"subject")
            m.subject = value;
        else if (field == u"to")
            m.to = value;
        else if (field == u"from")
            m.from = value;
        else if (field == u"cc")
            m.cc = value;
        else
            m.attachments.push_back({value, "x"});
        QByteArray composed;
        QString error;
        QVERIFY(!sestava::exporting::composeMessage(m, &composed, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        // A refusal must not leave a half-made message in the output.
        QVERIFY(composed.isEmpty());
        sestava::exporting::MailEnvelope envelope;
        // checkMessage() has to refuse the same message by itself, without anything being
        // composed.
        QVERIFY(!sestava::exporting::checkMessage(m, &envelope, &error));
    }
};

// Nothing is drawn here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestMailMessage)
#include "tst_mail_message.moc"
