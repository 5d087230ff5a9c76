#pragma once
// A small JavaScript tokenizer: just enough to find data fields, aggregates
// and built-ins in an expression while leaving string literals, template
// literal text and comments alone ("'Zakaznici.Jmeno'" stays a string). It
// also checks that brackets are balanced, so a rewritten expression can be
// wrapped in a function safely.

#include <QString>

#include <vector>

namespace sestava::script {

struct Token {
    enum class Kind { Identifier, String, Number, Punctuator, TemplateText };
    Kind kind = Kind::Punctuator;
    qsizetype begin = 0; // offsets into the source
    qsizetype end = 0;
    QString text; // the name, the decoded string, or the punctuator

    bool is(Kind k, QStringView t) const { return kind == k && text == t; }
    bool isPunctuator(QStringView t) const { return is(Kind::Punctuator, t); }
};

struct ScanResult {
    std::vector<Token> tokens;
    bool ok = true;
    qsizetype errorOffset = 0;
    QString errorMessage; // Czech
};

ScanResult scanExpression(const QString& source);

} // namespace sestava::script
