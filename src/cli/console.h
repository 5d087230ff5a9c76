#pragma once
// The tool's standard streams: messages go to stderr as UTF-8 lines, report
// output (PDF, dump) to stdout as bytes.

#include <QByteArray>
#include <QString>

class QFile;

namespace sestava::cli {

// Writes the text and a line end to stderr.
void printMessage(const QString& text);
// The tool's name, a colon and the text, e.g. "sestava: Soubor ... neexistuje.".
void printError(const QString& text);
// Writes the text and a line end to stdout (help, version).
void printText(const QString& text);
// Writes bytes to stdout; false when stdout cannot take them (closed pipe, full disk).
bool writeStdout(const QByteArray& bytes);
// Opens stdout as a device for binary output.
bool openStdout(QFile& file);
bool stderrIsTerminal();
bool stdoutIsTerminal();

} // namespace sestava::cli
