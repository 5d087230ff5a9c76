#pragma once
// Where `sestava print` sends its sheets: a printer (a CUPS queue) by name,
// or a PDF file ("print to file"), which is written whole or not at all.

#include "output/output_file.h"

#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>

namespace sestava::cli {

class PrintTarget {
public:
    // True when a --printer value names a PDF file instead of a printer.
    static bool isPdfFile(const QString& printer);

    // Sets up the printer: `requested` (--printer, empty when not given)
    // wins over the template's printer, which falls back to the system's
    // default when it is not installed here. Returns ExitOk, or ExitOutput
    // with the reason printed (unknown printer with the list of those
    // available, no printer at all, PDF folder not writable), or ExitUsage
    // when the PDF file would be one of `readFiles` (the template, its data).
    int open(const QString& requested, const QString& templatePrinter, const QStringList& readFiles);

    QPrinter& printer() { return *m_printer; }
    // "tiskárna „Kancelář“" or "soubor „/tmp/out.pdf“", for messages.
    const QString& shownName() const { return m_shownName; }
    // After the last sheet: checks that the PDF file is whole and puts it in
    // place (a printer needs nothing). Returns ExitOk, or ExitOutput with the
    // reason printed.
    int finish();

private:
    int openPrinter(const QString& name);
    int openPdfFile(const QString& path, const QStringList& readFiles);
    // Copies what Qt printed into a device or FIFO, every write checked.
    bool copyPrinted(QString* error);

    std::unique_ptr<QPrinter> m_printer;
    // A regular PDF file is printed into the output's unnamed temporary file
    // and put in place only when whole, so a failed, interrupted or killed
    // run leaves the old file (or none) and nothing beside it.
    std::unique_ptr<output::OutputFile> m_output;
    // A device or a FIFO cannot be read back: Qt prints here first.
    std::unique_ptr<QTemporaryFile> m_printed;
    QString m_printedName; // the name Qt writes the PDF under
    QString m_pdfPath;
    QString m_shownName;
};

} // namespace sestava::cli
