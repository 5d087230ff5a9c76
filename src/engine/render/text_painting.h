#pragma once
// Draws text items as glyph runs. Internal to render/.

#include "page/page_items.h"
#include "page/prepared_report.h"
#include "text/run_glyphs.h"

#include <QPainter>
#include <QRawFont>
#include <QTransform>

#include <vector>

namespace sestava::render::detail {

class TextPainter {
public:
    TextPainter(QPainter& painter, const page::PreparedReport& report, double scale);

    const page::PreparedReport& report() const { return m_report; }
    void paint(const page::TextItem& item, const QTransform& pageToDevice);

private:
    struct Font {
        const text::FontFace* face = nullptr;
        double sizePt = 0.0;
        QRawFont raw; // at the device pixel size
    };
    const Font* font(page::FontId id);
    void paintRun(const page::TextRun& run, const Font& font);

    QPainter& m_p;
    const page::PreparedReport& m_report;
    double m_scale;
    std::vector<std::optional<Font>> m_fonts; // by FontId, filled on first use
    text::RunGlyphs m_glyphs;
    QList<quint32> m_glyphIndexes;
    QList<QPointF> m_positions;
};

} // namespace sestava::render::detail
