/*
 * Fits report text into a spreadsheet cell, decides which addresses may become links and packs a
 * cell's look into bytes; the functions are independent and keep no state.
 */
#include "export/grid/cell_text.h"

#include <QDataStream>
#include <QIODevice>

namespace sestava::exporting {

QString spreadsheetCellText(QString text)
{
    text.removeIf([](QChar c) {
        return (c.unicode() < 0x20 && c != u'\n' && c != u'\t') || c.unicode() == 0xfffe || c.unicode() == 0xffff;
    });
    // Cut after the removal, so dropped characters use up no room: 32770 characters with 5 of them
    // dropped leave 32765, which stay whole.
    if (text.size() > spreadsheetMaxText)
        text.truncate(spreadsheetMaxText);
    return text;
}

bool isWebLink(const QString& url)
{
    for (const QStringView scheme : {u"http://", u"https://", u"mailto:", u"ftp://"})
        if (url.startsWith(scheme, Qt::CaseInsensitive))
            return url.size() > scheme.size();
    return false;
}

QByteArray cellLookKey(const CellStyle& style, const QString& numberFormat)
{
    QByteArray key;
    QDataStream s(&key, QIODevice::WriteOnly);
    s << style.font.family << style.font.sizePt << style.font.bold << style.font.italic << style.underline
      << style.strikeOut << style.color << style.fill << quint8(style.hAlign) << quint8(style.vAlign) << style.wrap
      << style.rotation << numberFormat;
    // Invisible borders write the same single zero, so a leftover colour or width on one cannot
    // split equal looks.
    for (const page::Stroke& b : style.borders) {
        if (b.visible())
            s << b.color << b.width << quint8(b.style);
        else
            s << quint8(0);
    }
    return key;
}

} // namespace sestava::exporting
