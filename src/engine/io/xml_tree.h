#pragma once
// A template file as a small element tree that keeps where each element
// starts. Migrations rewrite it; the reader builds the report from it.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace sestava::io {

struct XmlElement {
    QString name;
    std::vector<std::pair<QString, QString>> attributes; // in file order
    QString text; // all character data directly inside, whitespace included
    std::vector<XmlElement> children;
    int line = 0;   // 1-based position of the element's "<"
    int column = 0;

    const QString* attribute(const QString& attributeName) const;
    void setAttribute(const QString& attributeName, const QString& value);
    bool removeAttribute(const QString& attributeName);
};

struct XmlParseError {
    QString message; // the XML reader's own text
    int line = 0;
    int column = 0;
};

// Reads `data` into `root`. On malformed XML it returns false with the
// position of the fault; `root` then holds what was read before it.
bool parseXmlTree(const QByteArray& data, XmlElement& root, XmlParseError& error);

} // namespace sestava::io
