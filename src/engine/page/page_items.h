#pragma once
// The primitives of a prepared page. Everything is in millimetres; each item
// carries its box in page coordinates and keeps its own geometry relative to
// the box's top-left corner, so moving an item to another page or place only
// changes its box.

#include <QColor>
#include <QDate>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSharedData>
#include <QString>
#include <QTime>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace sestava::page {

enum class LineStyle : std::uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Double };

struct Stroke {
    QRgb color = 0xff000000;
    double width = 0.0; // mm; 0 draws nothing
    LineStyle style = LineStyle::Solid;

    bool visible() const { return width > 0.0 && qAlpha(color) > 0; }
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

// Index into PreparedReport::fonts().
using FontId = std::uint16_t;
// Index into PreparedReport::images().
using ImageId = std::uint32_t;

// The kind of band an item was printed in; a child band counts as the band
// it belongs to. Exports use it to leave out page headers or all but the data.
enum class BandRole : std::uint8_t {
    Other, ReportTitle, ReportSummary, PageHeader, PageFooter, ColumnHeader, ColumnFooter,
    GroupHeader, GroupFooter, MasterData, DetailData, DataHeader, DataFooter, Overlay
};
inline constexpr std::uint8_t bandRoleCount = std::uint8_t(BandRole::Overlay) + 1;

struct ItemBase {
    QRectF box;     // page coordinates, mm
    QString object; // name of the template object that made the item
    BandRole role = BandRole::Other;
    friend bool operator==(const ItemBase&, const ItemBase&) = default;
};

// A rectangle with a fill and a line on each side (left, top, right, bottom).
struct FrameItem : ItemBase {
    QRgb fill = 0; // alpha 0: no fill
    std::array<Stroke, 4> sides{};
    friend bool operator==(const FrameItem&, const FrameItem&) = default;
};

enum class RunFlag : std::uint8_t { Underline = 1, StrikeOut = 2 };

// One line (or one differently styled piece of a line) of laid out text.
struct TextRun {
    QString text;
    FontId font = 0;
    QRgb color = 0xff000000;
    std::uint8_t flags = 0;   // RunFlag bits
    double x = 0.0;           // start on the baseline, relative to the text frame
    double baseline = 0.0;
    double width = 0.0;       // advance width of the whole run, word spacing included
    double wordSpacing = 0.0; // extra advance after each space (justified text)
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Text whose page total is known only after the fill ends ("Strana 3 z 12").
// The item is laid out again, on one line, when the total is known.
struct DeferredText {
    QString pattern; // text holding totalPagesToken where the total goes
    FontId font = 0;
    QRgb color = 0xff000000;
    std::uint8_t flags = 0;
    std::uint8_t hAlign = 0; // 0 left, 1 centre, 2 right
    std::uint8_t vAlign = 0; // 0 top, 1 centre, 2 bottom
    QMarginsF padding;
    friend bool operator==(const DeferredText&, const DeferredText&) = default;
};
inline constexpr QChar totalPagesToken{0xFFFC};

// The one value a text was made of ("[Sum(Amount)]" with its display
// format), so that table formats write a number or a date as a value and
// not as the Czech text printed for it.
struct CellValue {
    enum class Kind : std::uint8_t { None, Number, Currency, Date, DateTime, Time, Bool, Text };
    Kind kind = Kind::None;
    double number = 0.0; // Number, Currency; Bool 1 or 0
    QDate date;          // Date, DateTime
    QTime time;          // DateTime, Time; wall-clock time, no time zone
    QString text;        // Text
    QString format;      // the object's display format as the template gives it, often empty
    // The printed form as a spreadsheet number format: "#,##0.00 \"Kč\"",
    // "d. m. yyyy", "h:mm", "@" for text.
    QString numberFormat;
    friend bool operator==(const CellValue&, const CellValue&) = default;
};
inline constexpr std::uint8_t cellValueKindCount = std::uint8_t(CellValue::Kind::Text) + 1;

// A CellValue shared between copies of an item (a repeated value shares one
// too): most text items carry none, so it costs them one pointer.
class SharedCellValue {
public:
    SharedCellValue() = default;
    explicit SharedCellValue(CellValue value) : m_value(new Shared{{}, std::move(value)}) {}

    explicit operator bool() const { return bool(m_value); }
    const CellValue& operator*() const { return m_value->value; }
    const CellValue* operator->() const { return &m_value->value; }
    void reset() { m_value.reset(); }

    friend bool operator==(const SharedCellValue& a, const SharedCellValue& b)
    {
        return a.m_value == b.m_value || (a.m_value && b.m_value && a.m_value->value == b.m_value->value);
    }

private:
    struct Shared : QSharedData {
        CellValue value;
    };
    QExplicitlySharedDataPointer<const Shared> m_value;
};

// Text already broken into lines. The text frame is the box rotated by
// `rotation` degrees anticlockwise (0, 90, 180, 270); runs are relative to it.
struct TextItem : ItemBase {
    int rotation = 0; // first: it fits beside the band role
    std::vector<TextRun> runs;
    QString url; // hyperlink target, empty for none
    std::optional<DeferredText> deferred;
    SharedCellValue value; // set when the text is one value
    friend bool operator==(const TextItem&, const TextItem&) = default;
};

// A straight line from p1 to p2 (relative to the box).
struct LineItem : ItemBase {
    QPointF p1, p2;
    Stroke stroke;
    friend bool operator==(const LineItem&, const LineItem&) = default;
};

enum class ShapeKind : std::uint8_t { Rectangle, RoundedRectangle, Ellipse, Triangle, Diamond };

struct ShapeItem : ItemBase {
    ShapeKind shape = ShapeKind::Rectangle;
    QRgb fill = 0;
    Stroke stroke;
    double cornerRadius = 0.0;
    friend bool operator==(const ShapeItem&, const ShapeItem&) = default;
};

// Free-form vector graphics (barcodes, charts), path relative to the box.
struct PathItem : ItemBase {
    QPainterPath path;
    QRgb fill = 0;
    Stroke stroke;
    friend bool operator==(const PathItem&, const PathItem&) = default;
};

// A picture drawn into `box`; `clip` (page coordinates) limits it when set.
struct ImageItem : ItemBase {
    ImageId image = 0;
    std::optional<QRectF> clip;
    friend bool operator==(const ImageItem&, const ImageItem&) = default;
};

// A clickable area: an external URL or a place in the report.
struct LinkItem : ItemBase {
    QString url;      // empty when the target is a page
    int targetPage = -1;
    double targetY = 0.0;
    friend bool operator==(const LinkItem&, const LinkItem&) = default;
};

enum class GradientKind : std::uint8_t { Linear, Radial };

// A colour gradient over `area` (relative to the box; empty: the whole box).
// Linear: `start` at `from`, `end` at `to`, each colour kept beyond its end.
// Radial: `start` at the centre `from`, `end` on and outside the ellipse
// centred there whose half-axes are the x and y distances from `from` to `to`.
struct GradientItem : ItemBase {
    GradientKind kind = GradientKind::Linear;
    QPointF from, to;
    QRgb start = 0xffffffff;
    QRgb end = 0xff000000;
    QPainterPath area;
    friend bool operator==(const GradientItem&, const GradientItem&) = default;
};

using Item = std::variant<FrameItem, TextItem, LineItem, ShapeItem, PathItem, ImageItem, LinkItem, GradientItem>;

struct PreparedPage {
    QSizeF size; // mm, as printed (orientation applied)
    std::vector<Item> items;
    friend bool operator==(const PreparedPage&, const PreparedPage&) = default;
};

} // namespace sestava::page
