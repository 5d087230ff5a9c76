/*
 * Gives each distinct list of declarations one numbered class and queues its rule until
 * takeNewRules() hands it over.
 */
#include "export/svg/style_table.h"

#include "export/svg/svg_markup.h"

namespace sestava::exporting::svg {

StyleTable::StyleTable(QString prefix) : m_prefix(std::move(prefix)) {}

QString StyleTable::classFor(const Style& style)
{
    // The joined text is the key, so the same pairs in another order count as a different style.
    const QString key = declarations(style);
    if (const auto it = m_classes.constFind(key); it != m_classes.constEnd())
        return *it;
    const QString name = m_prefix + QString::number(m_classes.size() + 1);
    m_classes.insert(key, name);
    m_newRules += u'.' + name + u'{' + key + QStringLiteral("}\n");
    return name;
}

QString StyleTable::takeNewRules()
{
    // Leaves the queue empty, so a rule is handed out once, while its class stays known to
    // classFor().
    return std::exchange(m_newRules, QString());
}

void StyleTable::clear()
{
    m_classes.clear();
    m_newRules.clear();
}

QString declarations(const Style& style)
{
    QString text;
    for (const auto& [name, value] : style) {
        if (!text.isEmpty())
            text += u';';
        text += name + u':' + value;
    }
    return text;
}

QString cssString(const QString& text)
{
    QString out = QStringLiteral("'");
    for (const QChar c : xmlSafe(text)) {
        // A backslash or quote gets a backslash before it. A less-than sign becomes "\3c ", where
        // the space ends the escape, so that a following hex digit is not read into it.
        if (c == u'\\' || c == u'\'')
            out += u'\\' + QString(c);
        else if (c == u'<' || c == u'>' || c == u'&' || c == u'"' || c.unicode() < 0x20)
            out += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16); // hex escape: no markup, no quote
        else
            out += c;
    }
    return out + u'\'';
}

} // namespace sestava::exporting::svg
