/*
 * Checks that a PDF was written to its end by following its own structure backwards. The tail
 * gives the offset of the cross-reference table, the table gives the object offsets, and each
 * object in use must begin where its entry says. The first mismatch ends the check with a reason.
 */
#include "export/print/printed_pdf.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

namespace sestava::print {

namespace {

constexpr int entrySize = 20; // "0000000015 00000 n \n"

// Gives an empty array for a negative offset or a failed seek, and fewer bytes than asked near the
// end of the file. Callers notice both by comparing size or content.
QByteArray readAt(QFile& file, qint64 offset, qint64 size)
{
    return offset >= 0 && file.seek(offset) ? file.read(size) : QByteArray();
}

} // namespace

bool printedPdfIsWhole(const QString& path, QString* error)
{
    const QString cutShort = QStringLiteral("PDF se nezapsalo celé: ");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = cutShort + QStringLiteral("nelze ho přečíst zpět (%1).").arg(file.errorString());
        return false;
    }
    const qint64 size = file.size();
    // A file shorter than 64 bytes is read from its start.
    const QByteArray tail = readAt(file, std::max<qint64>(0, size - 64), 64);
    static const QRegularExpression end(QStringLiteral("startxref\\s+(\\d+)\\s*%%EOF\\s*$"));
    const auto match = end.match(QString::fromLatin1(tail));
    if (!match.hasMatch()) {
        *error = cutShort + QStringLiteral("chybí jeho konec.");
        return false;
    }
    const qint64 xref = match.captured(1).toLongLong();
    const QByteArray head = readAt(file, xref, 32);
    static const QRegularExpression table(QStringLiteral("^xref\\s+0\\s+(\\d+)\\s"));
    const auto tableMatch = table.match(QString::fromLatin1(head));
    if (!tableMatch.hasMatch()) {
        *error = cutShort + QStringLiteral("část před jeho koncem chybí.");
        return false;
    }
    const qint64 count = tableMatch.captured(1).toLongLong();
    // The match ends with the single whitespace after the count, so the entries start right behind
    // it.
    const qint64 entries = xref + tableMatch.capturedLength(0);
    const QByteArray offsets = readAt(file, entries, count * entrySize);
    if (offsets.size() != count * entrySize) {
        *error = cutShort + QStringLiteral("jeho tabulka objektů je neúplná.");
        return false;
    }
    // Entry 0 is the free list's head; every other object starts where listed.
    for (qint64 i = 1; i < count; ++i) {
        const QByteArray entry = offsets.mid(i * entrySize, entrySize);
        // Character 17 is the entry's type; entries other than 'n' are not in use and have no
        // object to check.
        if (entry.size() < 18 || entry.at(17) != 'n')
            continue;
        // The first ten digits are the offset: for entry 1 with "0000000015", the bytes at 15 must
        // read "1 0 obj".
        const qint64 offset = entry.left(10).toLongLong();
        const QByteArray expected = QByteArray::number(i) + " 0 obj";
        if (readAt(file, offset, expected.size()) != expected) {
            *error = cutShort + QStringLiteral("chybí jeho část (objekt %1).").arg(i);
            return false;
        }
    }
    return true;
}

} // namespace sestava::print
