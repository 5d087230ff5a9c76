/*
 * Finds an icon by command name, template kind or file suffix, and prefers the desktop theme's
 * icon to the program's own. icon() asks the theme under a translated name and falls back to an
 * SVG in the built-in resources, which icon() and names() first make sure are registered.
 * fileTypeIcon() needs no resources: it asks the theme by MIME type, and its last fallback is an
 * icon engine that paints a labelled page.
 */
#include "icons/icons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

// Outside any namespace, as Q_INIT_RESOURCE asks.
static void loadIconResources()
{
    // The static makes the registration run once, on the first call. A resource linked in from a
    // static library may stay unregistered without it, and the :/icons paths would then find
    // nothing.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    Q_UNUSED(loaded);
}

namespace {

// The toolbar's short names and the freedesktop names a desktop theme knows
// them by. Any other name (a kind's icon) is a theme name itself.
const QHash<QString, QString>& themeNames()
{
    static const QHash<QString, QString> names{
        {u"print"_s, u"document-print"_s},       {u"open"_s, u"document-open"_s},
        {u"save"_s, u"document-save"_s},         {u"export"_s, u"document-send"_s},
        {u"zoom"_s, u"zoom-in"_s},               {u"find"_s, u"edit-find"_s},
        {u"outline"_s, u"view-list-tree"_s},     {u"pageSetup"_s, u"document-page-setup"_s},
        {u"tools"_s, u"preferences-system"_s},   {u"edit"_s, u"document-edit"_s},
        {u"quickExport"_s, u"document-save-as"_s}, {u"firstPage"_s, u"go-first"_s},
        {u"previousPage"_s, u"go-previous"_s},   {u"nextPage"_s, u"go-next"_s},
        {u"lastPage"_s, u"go-last"_s},           {u"findPrevious"_s, u"go-up"_s},
        {u"findNext"_s, u"go-down"_s},           {u"thumbnails"_s, u"view-grid"_s},
        {u"fullScreen"_s, u"view-fullscreen"_s}, {u"mail"_s, u"mail-send"_s},
    };
    return names;
}

// A page with a folded corner and the file's suffix on a band across it,
// drawn at whatever size is asked.
class FileTypeEngine : public QIconEngine {
public:
    explicit FileTypeEngine(QString label) : m_label(std::move(label)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The picture is drawn on a 24 by 24 grid, scaled to the shorter side and centred: a 48 by
        // 32 rect gives s = 32/24, so it covers 32 by 32 pixels.
        const qreal s = std::min(rect.width(), rect.height()) / 24.0;
        painter->translate(rect.center().x() - 12 * s, rect.center().y() - 12 * s);
        painter->scale(s, s);
        const QColor ink = mode == QIcon::Disabled ? QColor(0x9a, 0x9a, 0x9a) : QColor(0x2b, 0x4a, 0x6b);
        const QColor band = mode == QIcon::Disabled ? QColor(0xb8, 0xb8, 0xb8) : QColor(0xe0, 0x89, 0x2a);
        QPainterPath page;
        page.moveTo(4.5, 2.5);
        page.lineTo(14.5, 2.5);
        page.lineTo(19.5, 7.5);
        page.lineTo(19.5, 21.5);
        page.lineTo(4.5, 21.5);
        page.closeSubpath();
        painter->setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::white);
        painter->drawPath(page);
        painter->drawPolyline(QPolygonF{{14.5, 2.5}, {14.5, 7.5}, {19.5, 7.5}});
        painter->setPen(Qt::NoPen);
        painter->setBrush(band);
        // The band reaches from x 1.5 to 22.5, so it sticks out 3 units on either side of the
        // page, which spans 4.5 to 19.5.
        const QRectF strip(1.5, 11.0, 21.0, 8.0);
        painter->drawRoundedRect(strip, 1.5, 1.5);
        QFont font = painter->font();
        font.setBold(true);
        // Sizes are in grid units, as the painter is already scaled: "PDF" gets 6, which is 12
        // pixels in a 48 pixel icon, and the longer "XLSX" gets 5.
        font.setPixelSize(m_label.size() > 3 ? 5 : 6);
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(strip, Qt::AlignCenter, m_label);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap has undefined content, and the page covers only part of it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new FileTypeEngine(m_label); }

private:
    QString m_label;
};

} // namespace

namespace sestava::icons {

QIcon fileTypeIcon(const QString& suffix)
{
    const QIcon own(new FileTypeEngine(suffix.toUpper()));
    // Only the name is matched, so no such file has to exist.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(u"soubor."_s + suffix, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return own;
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), own));
}

QIcon icon(const QString& name)
{
    loadIconResources();
    const QString file = u":/icons/%1.svg"_s.arg(name);
    // Our own file goes by the name as given, the theme's icon by its translation: "print" leads
    // to print.svg here and to document-print below.
    const QIcon own = QFile::exists(file) ? QIcon(file) : QIcon();
    return QIcon::fromTheme(themeNames().value(name, name), own);
}

QStringList names()
{
    loadIconResources();
    QStringList names;
    for (const QFileInfo& file : QDir(u":/icons"_s).entryInfoList({u"*.svg"_s}, QDir::Files))
        names << file.completeBaseName();
    return names;
}

} // namespace sestava::icons
