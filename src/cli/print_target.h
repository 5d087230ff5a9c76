#pragma once
// Where `sestava print` sends its sheets: a printer (a CUPS queue) by name,
// or a PDF file ("print to file"), which is written whole or not at all.

#include <QPrinter>
#include <QString>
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
    // available, no printer at all, PDF folder not writable).
    int open(const QString& requested, const QString& templatePrinter);

    QPrinter& printer() { return *m_printer; }
    // "tiskárna „Kancelář“" or "soubor „/tmp/out.pdf“", for messages.
    const QString& shownName() const { return m_shownName; }
    // After the last sheet: puts the PDF file in place (a printer needs
    // nothing). Returns ExitOk, or ExitOutput with the reason printed.
    int finish();

private:
    int openPrinter(const QString& name);
    int openPdfFile(const QString& path);

    std::unique_ptr<QPrinter> m_printer;
    // The PDF is written beside its target and renamed over it at the end,
    // so a failed or interrupted run leaves the old file (or none).
    std::unique_ptr<QTemporaryFile> m_partialPdf;
    QString m_pdfPath;
    QString m_shownName;
};

} // namespace sestava::cli
