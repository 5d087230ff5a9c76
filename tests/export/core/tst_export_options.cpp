// A format's settings as the command line and the components give them:
// converted to the setting's type, checked against its range and choices.

#include "export/core/export_options.h"

#include <QTest>

using namespace sestava::exporting;

namespace {

// One setting of each kind. The type of the default value is the type texts are converted to: 200
// makes an int, false a bool, 1.0 a double. The order shows in messages: the unknown-setting row
// expects the list to begin with Resolution.
std::vector<ExportOption> settings()
{
    ExportOption dpi{QStringLiteral("Resolution"), QStringLiteral("Rozlišení"), 200};
    dpi.minimum = 36;
    dpi.maximum = 1200;
    ExportOption flags{QStringLiteral("ProtectionFlags"), QStringLiteral("Práva"), QStringLiteral("print,copy"),
                       {QStringLiteral("print"), QStringLiteral("modify"), QStringLiteral("copy")}};
    // Allows several of the choices at once, joined by commas as in the default. Mode has choices
    // but not this flag, so it takes a single one.
    flags.multiple = true;
    return {dpi,
            {QStringLiteral("Print"), QStringLiteral("Tisk"), false},
            {QStringLiteral("Scale"), QStringLiteral("Měřítko"), 1.0},
            {QStringLiteral("Mode"), QStringLiteral("Barvy"), QStringLiteral("Color"),
             {QStringLiteral("Color"), QStringLiteral("Gray")}},
            flags};
}

} // namespace

class TestExportOptions : public QObject {
    Q_OBJECT
private slots:
    void defaultsFillWhatIsNotGiven();
    void textsConvert_data();
    void textsConvert();
};

void TestExportOptions::defaultsFillWhatIsNotGiven()
{
    ExportOptions resolved;
    QString error;
    QVERIFY(resolveOptions(settings(), {{QStringLiteral("print"), true}}, &resolved, &error));
    QCOMPARE(resolved.value(QStringLiteral("Print")), QVariant(true)); // name matched without case
    QCOMPARE(resolved.value(QStringLiteral("Resolution")), QVariant(200));
    // As many entries as settings: the given "print" ends up under "Print" and does not stay
    // beside it as a sixth entry.
    QCOMPARE(resolved.size(), qsizetype(settings().size()));
}

void TestExportOptions::textsConvert_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    // Decides what the row expects. Refused rows leave the name empty, because there is no
    // resolved value to look up.
    QTest::addColumn<QVariant>("value"); // invalid: refused
    QTest::addColumn<QString>("message"); // part of the refusal
    QTest::newRow("int") << "Resolution=300" << "Resolution" << QVariant(300) << "";
    QTest::newRow("int below range") << "Resolution=10" << "" << QVariant() << "36 až 1200";
    QTest::newRow("not an int") << "Resolution=vysoké" << "" << QVariant() << "není celé číslo";
    QTest::newRow("bool in Czech") << "Print=ano" << "Print" << QVariant(true) << "";
    QTest::newRow("bool refused") << "Print=možná" << "" << QVariant() << "true ani false";
    QTest::newRow("decimal comma") << "Scale=1,5" << "Scale" << QVariant(1.5) << "";
    QTest::newRow("choice without case") << "mode=gray" << "Mode" << QVariant(QStringLiteral("Gray")) << "";
    QTest::newRow("unknown choice") << "Mode=Sepia" << "" << QVariant() << "Color, Gray";
    // Spaces are trimmed, case is ignored and the second copy is dropped. The order given is kept,
    // so the result is "copy,print".
    QTest::newRow("selection") << "ProtectionFlags=copy, PRINT,copy" << "ProtectionFlags"
                               << QVariant(QStringLiteral("copy,print")) << "";
    // Nothing after the equals sign selects nothing; it does not fall back to the default
    // "print,copy". A QVariant holding a null QString is still valid, so the row expects success.
    QTest::newRow("empty selection") << "ProtectionFlags=" << "ProtectionFlags" << QVariant(QString()) << "";
    QTest::newRow("unknown in selection") << "ProtectionFlags=print,tisk" << "" << QVariant() << "„tisk“";
    QTest::newRow("unknown setting") << "Barva=1" << "" << QVariant() << "formát zná: Resolution";
    QTest::newRow("no value") << "Resolution" << "" << QVariant() << "JMÉNO=HODNOTA";
}

void TestExportOptions::textsConvert()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    ExportOptions given;
    ExportOptions resolved;
    QString error;
    // Either step may refuse. The && stops at the first refusal, so error holds the message of the
    // step that failed.
    const bool ok = parseOptionTexts(settings(), {text}, &given, &error)
        && resolveOptions(settings(), given, &resolved, &error);
    QCOMPARE(ok, value.isValid());
    if (ok) {
        QCOMPARE(resolved.value(name), value);
        // QVariant's comparison converts between numbers, so 300 as an int equals 300.0 as a
        // double. Only the type check catches a wrong conversion.
        QCOMPARE(resolved.value(name).typeId(), value.typeId());
    } else {
        QVERIFY2(error.contains(message), qPrintable(error));
    }
}

QTEST_GUILESS_MAIN(TestExportOptions)
#include "tst_export_options.moc"
