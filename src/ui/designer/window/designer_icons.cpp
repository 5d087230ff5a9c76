/*
 * Finds an icon for a command by name and draws one where there is none. commandIcon then hands
 * the sign to a BadgeEngine, which paints it in a rounded box at the size and mode the icon is
 * asked for, so it is drawn afresh for each size and turns grey when disabled.
 */
#include "designer/window/designer_icons.h"

#include "icons/icons.h"

#include <QIconEngine>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace sestava::designer {
namespace {

class BadgeEngine : public QIconEngine {
public:
    explicit BadgeEngine(QString sign) : m_sign(std::move(sign)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QColor ink = mode == QIcon::Disabled ? QColor(0x9a, 0x9a, 0x9a) : QColor(0x2b, 0x4a, 0x6b);
        const QRectF box = QRectF(rect).adjusted(rect.width() * 0.08, rect.height() * 0.08, -rect.width() * 0.08,
                                                 -rect.height() * 0.08);
        painter->setPen(QPen(ink, std::max(1.0, rect.width() / 16.0)));
        painter->setBrush(QColor(0xdc, 0xe8, 0xf5));
        painter->drawRoundedRect(box, box.width() * 0.18, box.height() * 0.18);
        QFont font = painter->font();
        font.setBold(true);
        // In a 32 pixel square the box is about 26.9 high, which gives 16 pixels for one character
        // and 12 for more; 6 is the floor for tiny icons.
        font.setPixelSize(std::max(6, int(box.height() * (m_sign.size() > 1 ? 0.45 : 0.62))));
        painter->setFont(font);
        painter->drawText(box, Qt::AlignCenter, m_sign);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap out(size);
        // A new pixmap's content is undefined until it is filled.
        out.fill(Qt::transparent);
        QPainter p(&out);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return out;
    }
    QIconEngine* clone() const override { return new BadgeEngine(m_sign); }

private:
    QString m_sign;
};

} // namespace

QIcon commandIcon(const QString& theme, const QString& sign)
{
    const QIcon icon = icons::icon(theme); // the theme's, else ours
    // The QIcon takes ownership of the engine.
    return icon.isNull() ? QIcon(new BadgeEngine(sign)) : icon;
}

} // namespace sestava::designer
