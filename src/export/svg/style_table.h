#pragma once
// Presentation of the written elements, either as CSS classes collected in
// a style sheet or as attributes on each element. Equal styles share one
// class, so a long report does not repeat its few styles on every element.

#include <QString>

#include <QHash>
#include <utility>
#include <vector>

namespace sestava::exporting::svg {

// CSS property / value pairs, in the order they are written.
using Style = std::vector<std::pair<QString, QString>>;

class StyleTable {
public:
    // `prefix` starts every class name ("s" gives s1, s2, …).
    explicit StyleTable(QString prefix = QStringLiteral("s"));

    // The class of `style`, made on first use.
    QString classFor(const Style& style);
    // CSS rules of the classes made since the last call, one per line.
    QString takeNewRules();
    // Forgets every class: a new style sheet (a new file) begins.
    void clear();

private:
    QString m_prefix;
    QHash<QString, QString> m_classes; // declarations -> class name
    QString m_newRules;
};

// "name:value;name:value" of a style.
QString declarations(const Style& style);
// A CSS string literal in single quotes that no value can break out of,
// inside a style attribute, a <style> element or an XML CDATA section.
QString cssString(const QString& text);

} // namespace sestava::exporting::svg
