#pragma once
// Splits a text object's text into literal pieces and [expression] inserts.
// "[[" is a literal "["; inside an insert, brackets nest and string literals
// are skipped, so "[Data["Název"]]" and "[IIF(x, ']', '')]" are one insert each.

#include <QString>

#include <vector>

namespace sestava::script {

struct TextPiece {
    bool insert = false;
    QString text;
    qsizetype offset = 0; // of the first character of text in the whole text
};

struct TextSplit {
    std::vector<TextPiece> pieces;
    bool ok = true;
    qsizetype errorOffset = 0; // of the "[" that is not closed
};

TextSplit splitInserts(const QString& text);

} // namespace sestava::script
