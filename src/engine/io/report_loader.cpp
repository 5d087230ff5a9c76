/*
 * Loads a report from a file or from bytes in memory. The data goes through templateText, which
 * decrypts it if needed, then readTree, which parses it, checks root and version and migrates the
 * tree. After that the reader builds the items and the name check runs over the finished report.
 * Each stage collects its faults in a local list, which is stamped with the source name before it
 * joins the caller's diagnostics. The report is not cleared until the plain text is at hand, so a
 * failed decryption leaves it untouched.
 */
#include "io/report_loader.h"

#include "io/migrations.h"
#include "io/name_check.h"
#include "io/report_reader.h"
#include "io/template_cipher.h"
#include "io/template_crypter.h"
#include "io/xml_tree.h"
#include "model/report.h"
#include "objects/template_kinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sestava::io {

namespace {

Diagnostic templateError(const QString& message, int line = 0, int column = 0)
{
    Diagnostic d;
    d.message = message;
    d.line = line;
    d.column = column;
    return d;
}

// The root's format version; nullopt (with an error) when it is missing or not a number.
std::optional<int> formatVersion(const XmlElement& root, Diagnostics& diagnostics)
{
    // A null pointer means the attribute is missing. An attribute that is present but empty fails
    // toInt below and gets the other message.
    const QString* text = root.attribute(QStringLiteral("version"));
    if (!text) {
        diagnostics.add(templateError(
            QStringLiteral("Chybí verze formátu (atribut version prvku <sestava>). Uložte šablonu znovu v návrháři."),
            root.line, root.column));
        return std::nullopt;
    }
    bool ok = false;
    const int version = text->toInt(&ok);
    if (!ok) {
        diagnostics.add(templateError(
            QStringLiteral("Chybná hodnota „%1“ atributu „version“ prvku <sestava>: očekává se celé číslo.").arg(*text),
            root.line, root.column));
        return std::nullopt;
    }
    return version;
}

// Parses, checks the root and version, and brings the tree to the current
// format. False when there is nothing the reader can build from; a tree cut
// short by malformed XML is still built up to the fault.
bool readTree(const QByteArray& data, XmlElement& root, Diagnostics& diagnostics)
{
    XmlParseError parseError;
    // A parse error is recorded but does not end the load, because `root` may already hold the
    // elements before the fault.
    if (!parseXmlTree(data, root, parseError))
        diagnostics.add(templateError(
            QStringLiteral("Soubor není platné XML (%1). Opravte šablonu na uvedeném místě.").arg(parseError.message),
            parseError.line, parseError.column));
    // Not even a root element was read, so there is no second message about a wrong root.
    if (root.name.isEmpty())
        return false;
    if (root.name != u"sestava") {
        diagnostics.add(templateError(
            QStringLiteral("Soubor není šablona sestavy: kořenový prvek je <%1>, očekává se <sestava>.").arg(root.name),
            root.line, root.column));
        return false;
    }
    const std::optional<int> version = formatVersion(root, diagnostics);
    if (!version)
        return false;
    // A newer version must be refused before migrate, which is called to bring a tree up to
    // kFormatVersion.
    if (*version > kFormatVersion) {
        diagnostics.add(templateError(
            QStringLiteral("Šablona byla vytvořena novější verzí programu (formát verze %1, tento program "
                           "umí nejvýše verzi %2). Otevřete ji v novější verzi programu.")
                .arg(*version)
                .arg(kFormatVersion),
            root.line, root.column));
        return false;
    }
    return migrate(root, *version, kFormatVersion, formatMigrations(), diagnostics);
}

// The template text of `data`: itself, or decrypted by the crypter alive
// now. nullopt (with the reason) when an encrypted one cannot be opened.
std::optional<QByteArray> templateText(const QByteArray& data, const QString& sourceName, Diagnostics& diagnostics)
{
    if (!isEncryptedTemplate(data))
        return data;
    Diagnostics found;
    std::optional<QByteArray> plain;
    // With no crypter alive, `plain` stays empty and the message added below is the reason.
    if (TemplateCrypter* crypter = TemplateCrypter::current())
        plain = crypter->open(data, sourceName, found);
    else
        found.add(templateError(QStringLiteral("Šablona je zašifrovaná a tento program zašifrované šablony "
                                               "otevírat neumí. Otevřete ji programem, který to umí, nebo ji "
                                               "dešifrujte příkazem „sestava decrypt“.")));
    for (Diagnostic d : found.items()) {
        d.file = sourceName;
        diagnostics.add(std::move(d));
    }
    return plain;
}

bool loadPlainReport(Report& into, const QByteArray& data, const QString& sourceName, Diagnostics& diagnostics)
{
    // Clearing comes first, so a tree that readTree refuses leaves an empty report and not the
    // former contents.
    into.clear();
    // A separate list keeps the result tied to this load: errors the caller's diagnostics held
    // before must not make hasErrors() true.
    Diagnostics found;
    XmlElement root;
    if (readTree(data, root, found)) {
        readReportTree(into, root, templateKinds(), found);
        // Names are compared once the whole tree is built, as a clash can lie between distant
        // items. The check uses the source positions that the reader stored in them.
        checkNames(into, found);
    }
    for (Diagnostic d : found.items()) {
        d.file = sourceName;
        diagnostics.add(std::move(d));
    }
    return !found.hasErrors();
}

} // namespace

bool loadReportFromData(Report& into, const QByteArray& data, const QString& sourceName, Diagnostics& diagnostics)
{
    const std::optional<QByteArray> text = templateText(data, sourceName, diagnostics);
    return text && loadPlainReport(into, *text, sourceName, diagnostics);
}

bool loadReport(Report& into, const QString& path, Diagnostics& diagnostics)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened still empties the report and becomes its file name, unlike
        // one that cannot be decrypted.
        into.clear();
        into.setFileName(path);
        Diagnostic d = templateError(QStringLiteral("Šablonu nelze otevřít: %1. Zkontrolujte cestu a práva k souboru.")
                                         .arg(file.errorString()));
        d.file = QDir::toNativeSeparators(path);
        diagnostics.add(std::move(d));
        return false;
    }
    // Native separators are for the messages; the report keeps `path` as it was given.
    const QString shownName = QDir::toNativeSeparators(path);
    const std::optional<QByteArray> text = templateText(file.readAll(), shownName, diagnostics);
    if (!text)
        return false;
    // Set after decryption has succeeded, so a failure above keeps the former name.
    // loadPlainReport clears the report afterwards, so Report::clear has to leave the file name
    // alone.
    into.setFileName(path);
    return loadPlainReport(into, *text, shownName, diagnostics);
}

bool loadFromFile(Report& report, const QString& fileName, Diagnostics& diagnostics)
{
    report.clear();
    report.setFileName(QString());
    // A directory counts as no file too. This path returns false without adding a diagnostic.
    if (!QFileInfo(fileName).isFile())
        return false;
    // The result is dropped on purpose of the contract: true means the file existed, and faults
    // show up only in `diagnostics`.
    loadReport(report, fileName, diagnostics);
    return true;
}

} // namespace sestava::io
