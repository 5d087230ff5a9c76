/*
 * Links the format registry to the command line for the commands that write an export. The help
 * functions build their lists from the registry, so a newly registered format appears in them
 * without a change here. chosenFormat turns the -f and --option texts into an exporter and its
 * resolved options, and reports its own usage errors.
 */
#include "cli/export_formats.h"

#include "cli/command_spec.h"
#include "export/registry/export_registry.h"

namespace sestava::cli {

using namespace Qt::StringLiterals;

namespace {

QString formatList()
{
    QString text = u"\n\nFormáty (-f):\n"_s;
    // Ids are padded to five characters to align the captions: "pdf" gets two spaces. A longer id
    // is kept whole and shifts its line.
    for (const exporting::Exporter* exporter : exporting::exporters())
        text += u"  %1  %2 (*.%3)\n"_s.arg(exporter->id().leftJustified(5), exporter->caption(), exporter->suffix());
    text += u"Formát, který dělá soubor pro každou stranu, je pojmenuje výstup.1.přípona, výstup.2.přípona, …\n"
            "Nastavení formátu vypíše: sestava export -f FORMÁT --help"_s;
    return text;
}

} // namespace

QString formatIds()
{
    QStringList ids;
    for (const exporting::Exporter* exporter : exporting::exporters())
        ids << exporter->id();
    return ids.join(u", "_s);
}

// Runs while help is being built, so an unknown format is answered with text and not with a usage
// error.
QString formatHelp(const QCommandLineParser& parser)
{
    if (!parser.isSet(u"format"_s))
        return formatList();
    const exporting::Exporter* exporter = exporting::findExporter(parser.value(u"format"_s));
    if (!exporter)
        return u"\n\nNeznámý formát „%1“; formáty: %2."_s.arg(parser.value(u"format"_s), formatIds());
    const auto settings = exporter->options();
    QString text = u"\n\nNastavení formátu %1 (%2), volbou --option JMÉNO=HODNOTA:\n"_s.arg(exporter->id(),
                                                                                           exporter->caption());
    text += settings.empty() ? u"  (žádná)\n"_s : exporting::describeOptions(settings);
    // Drops the final line end, for a format without settings the one after "(žádná)".
    text.chop(1);
    return text;
}

// On success `options` holds the resolved values. On nullptr the error is already printed, so
// callers just return ExitUsage and must not rely on `options`.
const exporting::Exporter* chosenFormat(const QString& command, const QString& format, const QStringList& optionTexts,
                                        exporting::ExportOptions* options)
{
    // An empty string means pdf as well, so callers can pass the value of -f without testing
    // whether it was given.
    const QString id = format.isEmpty() ? u"pdf"_s : format;
    const exporting::Exporter* exporter = exporting::findExporter(id);
    if (!exporter) {
        usageError(command, u"Neznámý formát „%1“; formáty: %2."_s.arg(id, formatIds()));
        return nullptr;
    }
    exporting::ExportOptions given;
    QString error;
    const auto settings = exporter->options();
    // Two steps: the NAME=VALUE texts are parsed into `given`, then resolved against the format's
    // settings. When parsing fails, || skips the second step, so `error` keeps the first reason.
    if (!exporting::parseOptionTexts(settings, optionTexts, &given, &error)
        || !exporting::resolveOptions(settings, given, options, &error)) {
        usageError(command, error);
        return nullptr;
    }
    return exporter;
}

} // namespace sestava::cli
