/*
 * Sets up a QPrinter on an installed queue or on a PDF file, and for a file puts the result in
 * place at the end. open() must return ExitOk before printer() is used, since that dereferences
 * m_printer; finish() follows the last sheet. For a regular file Qt prints into the temporary file
 * of m_output, while for a device or FIFO it prints into m_printed, which finish() then copies
 * over. A null m_output marks a real printer, for which finish() has nothing to do.
 */
#include "cli/print_target.h"

#include "cli/command_spec.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "export/print/printed_pdf.h"
#include "output/write_error.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QStorageInfo>

#include <cerrno>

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

// `lead` is joined on as it stands, so it must bring its own trailing space; it is empty when no
// printer was asked for by name.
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

// The two sources are treated differently: a requested printer that is not installed is an error,
// because the user meant that one, while a missing template printer gives way to the default with
// a warning.
int PrintTarget::open(const QString& requested, const QString& templatePrinter, const QStringList& readFiles)
{
    if (!requested.isEmpty())
        return isPdfFile(requested) ? openPdfFile(requested, readFiles) : openPrinter(requested);
    QString name = templatePrinter;
    // The template's printer is only a default: the report may run on a
    // computer that has other printers.
    if (!name.isEmpty() && QPrinterInfo::printerInfo(name).isNull()) {
        const QString fallback = QPrinterInfo::defaultPrinterName();
        // Without a default printer the template's name is kept, so openPrinter() fails below with
        // a message that names it.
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

int PrintTarget::openPdfFile(const QString& path, const QStringList& readFiles)
{
    // Made absolute because finish() needs the folder for its disk space check. m_shownName keeps
    // the path as the user typed it.
    m_pdfPath = QFileInfo(path).absoluteFilePath();
    m_shownName = u"soubor „"_s + QDir::toNativeSeparators(path) + u"“"_s;
    m_output = std::make_unique<output::OutputFile>(path);
    QString error;
    // Gets the input files so that it can refuse to overwrite one, and the interrupt flag so that
    // a break during opening is noticed. The refusal is tested first because it is a usage error,
    // not an output fault.
    if (!m_output->open(readFiles, &error, &interruptRequested())) {
        if (m_output->refusedAsInput())
            return usageError(u"print"_s, error);
        if (interruptRequested()) {
            printError(u"Přerušeno, tisk byl zrušen. "_s + error);
            return ExitInterrupted;
        }
        printError(u"Nelze vytvořit soubor „"_s + QDir::toNativeSeparators(path) + u"“: "_s + error);
        return ExitOutput;
    }
    if (m_output->isRegularFile()) {
        m_printedName = m_output->writerFileName();
    } else {
        m_printed = std::make_unique<QTemporaryFile>(QDir::tempPath() + u"/sestava-tisk-XXXXXX"_s);
        if (!m_printed->open()) {
            printError(u"Nelze vytvořit dočasný soubor pro tisk v „"_s + QDir::toNativeSeparators(QDir::tempPath())
                       + u"“ ("_s + m_printed->errorString() + u"). Zkontrolujte proměnnou TMPDIR."_s);
            return ExitOutput;
        }
        // Qt opens the file by its name; the temporary one may have none.
        m_printedName = u"/proc/self/fd/"_s + QString::number(m_printed->handle());
    }
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFileName(m_printedName);
    // Set outright, because QPrinter changes to PDF by itself only for a file name ending in .pdf,
    // which the /proc name does not.
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    return ExitOk;
}

// Opens the printed file anew, so reading starts at its beginning wherever Qt stopped writing.
// Chunks of 1 MiB keep memory use level for long reports, and a write that takes less than the
// whole chunk counts as a failure.
bool PrintTarget::copyPrinted(QString* error)
{
    QFile printed(m_printedName);
    if (!printed.open(QIODevice::ReadOnly)) {
        *error = printed.errorString();
        return false;
    }
    QIODevice& out = m_output->device();
    for (QByteArray chunk = printed.read(1 << 20); !chunk.isEmpty(); chunk = printed.read(1 << 20)) {
        if (out.write(chunk) != chunk.size()) {
            *error = m_output->writeError();
            return false;
        }
    }
    return true;
}

int PrintTarget::finish()
{
    if (!m_output)
        return ExitOk;
    const QString shown = QDir::toNativeSeparators(m_pdfPath);
    QString error;
    // The check comes before any copy or commit: bytes sent to a device cannot be taken back, and
    // an old file must not give way to a broken one.
    if (!print::printedPdfIsWhole(m_printedName, &error)) {
        // Qt leaves out what did not fit: a disk with no room left is the usual cause.
        const QString folder = m_printed ? QDir::tempPath() : QFileInfo(m_pdfPath).absolutePath();
        // Looks at the folder Qt really wrote to, the temporary one for a device and the target's
        // own for a regular file. Under 1 MiB free, the "no space" text is added to the reason.
        if (QStorageInfo(folder).bytesAvailable() < (1 << 20))
            error += u' ' + output::writeErrorText(ENOSPC, folder);
        printError(u"Soubor „"_s + shown + u"“ se nepodařilo zapsat; původní soubor zůstal, jak byl. "_s + error);
        return ExitOutput;
    }
    // The short circuits set the order: the copy runs only when there is a separate printed file,
    // and commit() is skipped if that copy failed, so `error` holds the first cause.
    if ((m_printed && !copyPrinted(&error)) || !m_output->commit(&error)) {
        printError(u"Soubor „"_s + shown + u"“ se nepodařilo dokončit: "_s + error);
        return ExitOutput;
    }
    return ExitOk;
}

} // namespace sestava::cli
