#include "cli/print_target.h"

#include "cli/console.h"
#include "cli/exit_codes.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>

#include <filesystem>
#include <system_error>

namespace sestava::cli {

using namespace Qt::StringLiterals;

namespace {

const QString pdfHint = u"Bez tiskárny lze tisknout do souboru: --printer soubor.pdf."_s;

// The installed printers, one a line, the default one marked.
QString printerList(const QStringList& names)
{
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    QString list = u"Dostupné tiskárny:"_s;
    for (const QString& name : names)
        list += u"\n  "_s + name + (name == defaultName ? u" (výchozí)"_s : u""_s);
    return list;
}

QString noPrinterMessage(const QString& lead)
{
    return lead + u"V systému není nainstalovaná žádná tiskárna (CUPS nenabízí žádnou frontu). "
                  "Přidejte tiskárnu, nebo zkontrolujte, že běží tisková služba. "_s + pdfHint;
}

} // namespace

bool PrintTarget::isPdfFile(const QString& printer)
{
    return printer.endsWith(u".pdf"_s, Qt::CaseInsensitive);
}

int PrintTarget::open(const QString& requested, const QString& templatePrinter)
{
    if (!requested.isEmpty())
        return isPdfFile(requested) ? openPdfFile(requested) : openPrinter(requested);
    QString name = templatePrinter;
    // The template's printer is only a default: the report may run on a
    // computer that has other printers.
    if (!name.isEmpty() && QPrinterInfo::printerInfo(name).isNull()) {
        const QString fallback = QPrinterInfo::defaultPrinterName();
        if (!fallback.isEmpty()) {
            printMessage(u"sestava: varování: Tiskárna „"_s + name + u"“ ze šablony tu není nainstalovaná; "
                         "tisknu na výchozí tiskárnu „"_s + fallback + u"“."_s);
            name = fallback;
        }
    }
    if (name.isEmpty()) {
        name = QPrinterInfo::defaultPrinterName();
        if (name.isEmpty()) {
            const QStringList available = QPrinterInfo::availablePrinterNames();
            printError(available.isEmpty()
                           ? noPrinterMessage({})
                           : u"Není nastavená výchozí tiskárna; zvolte tiskárnu volbou --printer. "_s
                                 + printerList(available));
            return ExitOutput;
        }
    }
    return openPrinter(name);
}

int PrintTarget::openPrinter(const QString& name)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        const QStringList available = QPrinterInfo::availablePrinterNames();
        const QString lead = u"Tiskárna „"_s + name + u"“ neexistuje. "_s;
        printError(available.isEmpty() ? noPrinterMessage(lead)
                                       : lead + u"Zvolte jednu z nich volbou --printer. "_s + pdfHint + u'\n'
                                             + printerList(available));
        return ExitOutput;
    }
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    m_shownName = u"tiskárna „"_s + name + u"“"_s;
    return ExitOk;
}

int PrintTarget::openPdfFile(const QString& path)
{
    const QFileInfo target(path);
    m_pdfPath = target.absoluteFilePath();
    m_shownName = u"soubor „"_s + QDir::toNativeSeparators(path) + u"“"_s;
    if (target.isDir()) {
        printError(u"„"_s + QDir::toNativeSeparators(path) + u"“ je složka; zadejte název souboru PDF."_s);
        return ExitOutput;
    }
    m_partialPdf = std::make_unique<QTemporaryFile>(target.absolutePath() + u"/."_s + target.fileName()
                                                    + u".XXXXXX"_s);
    if (!m_partialPdf->open()) {
        printError(u"Nelze vytvořit soubor „"_s + QDir::toNativeSeparators(path) + u"“ ("_s
                   + m_partialPdf->errorString() + u"). Zkontrolujte, že složka existuje a lze do ní zapisovat."_s);
        return ExitOutput;
    }
    // The printer opens the file by its name; Windows would not share it.
    m_partialPdf->close();
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(m_partialPdf->fileName());
    return ExitOk;
}

int PrintTarget::finish()
{
    if (!m_partialPdf)
        return ExitOk;
    // A replaced file keeps its permissions; a new one gets the usual rw-r--r--
    // instead of the temporary file's private ones.
    const QFileInfo old(m_pdfPath);
    m_partialPdf->setPermissions(old.exists() ? old.permissions()
                                              : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                    | QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(QFileInfo(m_partialPdf->fileName()).filesystemAbsoluteFilePath(),
                            old.filesystemAbsoluteFilePath(), error);
    if (error) {
        printError(u"Soubor „"_s + QDir::toNativeSeparators(m_pdfPath) + u"“ se nepodařilo dokončit ("_s
                   + QString::fromStdString(error.message()) + u"). Zkontrolujte, že do složky lze zapisovat."_s);
        return ExitOutput;
    }
    return ExitOk;
}

} // namespace sestava::cli
