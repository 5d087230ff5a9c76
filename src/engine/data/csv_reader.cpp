/*
 * Splits CSV text into records and stores them as text cells of a CompactTable. readCsv() drives a
 * one-pass parser: it skips empty lines, takes the field count and names from the first record and
 * holds later records to that count. The parser keeps its position between calls, and a record
 * ends just past its line end, so the loop can go straight on to the next. On failure the table
 * keeps the rows finished so far.
 */
#include "data/csv_reader.h"

namespace sestava::data {

namespace {

// Walks the text once; line and column count from 1 for messages.
class CsvParser {
public:
    CsvParser(const QString& text, QChar separator)
        : m_text(text)
        , m_separator(separator)
    {
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    int line() const { return m_line; }

    // Consumes an empty line; false when the line has content.
    bool skipEmptyLine()
    {
        // Only a line with no characters at all is empty: one holding spaces or "" is a record
        // with a single field.
        if (atEnd() || !isLineEnd(m_text.at(m_pos)))
            return false;
        skipLineEnd();
        return true;
    }

    // One record; false with `error` on broken quoting.
    bool readRecord(QStringList& fields, QString& error)
    {
        fields.clear();
        while (true) {
            QString field;
            if (!readField(field, error))
                return false;
            fields.append(field);
            // Tested after the field is appended, so a separator at the very end still opens one
            // more field: "a;" gives "a" and an empty field.
            if (atEnd())
                return true;
            const QChar c = m_text.at(m_pos);
            if (c == m_separator) {
                advance();
                continue;
            }
            skipLineEnd();
            return true;
        }
    }

private:
    bool isLineEnd(QChar c) const { return c == u'\n' || c == u'\r'; }

    void advance()
    {
        ++m_pos;
        ++m_column;
    }

    void skipLineEnd()
    {
        // CRLF is one line break, while a lone CR or LF also ends a line. The caller must already
        // stand on a line end, as the position is read without a bounds check.
        if (m_text.at(m_pos) == u'\r' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'\n')
            ++m_pos;
        ++m_pos;
        ++m_line;
        m_column = 1;
    }

    bool readField(QString& field, QString& error)
    {
        // A field is quoted only when the quote is its very first character; in ab"c the quote is
        // plain text. Either way the position is left on the separator, the line end or the end of
        // the text, which readRecord() then looks at.
        if (atEnd() || m_text.at(m_pos) != u'"') {
            const qsizetype start = m_pos;
            while (!atEnd() && m_text.at(m_pos) != m_separator && !isLineEnd(m_text.at(m_pos)))
                advance();
            field = m_text.mid(start, m_pos - start);
            return true;
        }
        // Remembered because a missing closing quote shows only at the end of the text, far from
        // the place to correct.
        const int openLine = m_line;
        const int openColumn = m_column;
        advance();
        while (true) {
            if (atEnd()) {
                error = QStringLiteral("řádek %1, znak %2: uvozovky otevřené zde se do konce souboru neuzavřely")
                            .arg(openLine)
                            .arg(openColumn);
                return false;
            }
            const QChar c = m_text.at(m_pos);
            if (c == u'"') {
                advance();
                // A doubled quote stands for one quote and the field goes on: "a""b" reads as a"b.
                // Otherwise the quote just passed was the closing one.
                if (!atEnd() && m_text.at(m_pos) == u'"') {
                    field += u'"';
                    advance();
                    continue;
                }
                if (!atEnd() && m_text.at(m_pos) != m_separator && !isLineEnd(m_text.at(m_pos))) {
                    error = QStringLiteral("řádek %1, znak %2: za uzavírací uvozovkou smí být jen oddělovač "
                                           "nebo konec řádku (uvozovku uvnitř pole zapište dvakrát)")
                                .arg(m_line)
                                .arg(m_column);
                    return false;
                }
                return true;
            }
            // A line break inside quotes is stored as a single LF whatever its form in the file,
            // and the line count moves on so that later messages stay right.
            if (isLineEnd(c)) {
                if (c == u'\r' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'\n')
                    ++m_pos;
                field += u'\n';
                ++m_pos;
                ++m_line;
                m_column = 1;
                continue;
            }
            field += c;
            advance();
        }
    }

    const QString& m_text;
    QChar m_separator;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_column = 1;
};

} // namespace

bool readCsv(const QString& text, const CsvFormat& format, CompactTable& table, QString& error)
{
    table = {};
    table.reserveText(text.size()); // the fields are parts of the text
    CsvParser parser(text, format.separator);
    QStringList fields;
    qsizetype width = -1;
    while (!parser.atEnd()) {
        if (parser.skipEmptyLine())
            continue;
        // Taken before reading, because a quoted field may carry the record over several lines.
        const int line = parser.line();
        if (!parser.readRecord(fields, error))
            return false;
        // The first record sets the width. With a header, "Jméno;;Cena" names the fields Jméno,
        // Pole2 and Cena; without one, the record goes on below as the first row.
        if (width < 0) {
            width = fields.size();
            for (qsizetype i = 0; i < width; ++i) {
                const bool named = format.header && !fields.at(i).trimmed().isEmpty();
                table.fields.append(named ? fields.at(i).trimmed() : QStringLiteral("Pole%1").arg(i + 1));
            }
            if (format.header)
                continue;
        }
        if (fields.size() != width) {
            error = QStringLiteral("řádek %1: počet polí (%2) se liší od prvního řádku (%3)")
                        .arg(line)
                        .arg(fields.size())
                        .arg(width);
            return false;
        }
        for (qsizetype i = 0; i < width; ++i) {
            if (!table.addText(int(i), fields.at(i))) {
                error = QStringLiteral("řádek %1: řádek je příliš dlouhý").arg(line);
                return false;
            }
        }
        table.endRow();
    }
    return true;
}

} // namespace sestava::data
