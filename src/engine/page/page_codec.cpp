/*
 * Turns a prepared page into bytes and back. Encoding walks the items twice: the first pass
 * gathers names and value formats into a string table, the second writes each item as kind, name
 * index, role, box and body, with a value after a text. Decoding reads the same fields in the same
 * order. Nothing in the bytes names a field, so a change to a writer needs the same change in its
 * reader and a new version if stored pages are to stay readable. A failed read is sticky in
 * ByteReader, so the readers may run on with zeros and leave the verdict to a later ok().
 */
#include "page/page_codec.h"

#include "page/byte_io.h"

#include <QHash>

namespace sestava::page {

using detail::ByteReader;
using detail::ByteWriter;

namespace {

// Item kinds in the order of the Item variant.
constexpr std::uint8_t itemKindCount = std::variant_size_v<Item>;
// Each count is the last enumerator plus one. An enumerator added after the one named here is
// refused by the reader until this line names it instead.
constexpr std::uint8_t lineStyleCount = std::uint8_t(LineStyle::Double) + 1;
constexpr std::uint8_t shapeKindCount = std::uint8_t(ShapeKind::Diamond) + 1;
constexpr std::uint8_t gradientKindCount = std::uint8_t(GradientKind::Radial) + 1;
// The flag bits a run may carry; the readers fail on any other bit.
constexpr std::uint8_t runFlagMask = std::uint8_t(RunFlag::Underline) | std::uint8_t(RunFlag::StrikeOut);
// Version 1 had no band roles and no values; it is still read.
constexpr std::uint8_t firstCodecVersion = 1;

// The page's strings kept once: object names and the values' formats.
class StringTable {
public:
    // Returns the string's index in order of first use: adding "A", "B", "A" gives 0, 1, 0. Only a
    // pointer to `s` is kept for strings(), so the caller's string must outlive the table;
    // encodePage passes strings that live in the page.
    std::uint32_t add(const QString& s)
    {
        auto it = m_index.constFind(s);
        if (it == m_index.constEnd()) {
            it = m_index.insert(s, std::uint32_t(m_strings.size()));
            // Points at the caller's string and not at the key in the hash, which can move when
            // the hash grows.
            m_strings.push_back(&s);
        }
        return *it;
    }
    const std::vector<const QString*>& strings() const { return m_strings; }

private:
    QHash<QString, std::uint32_t> m_index;
    std::vector<const QString*> m_strings;
};

void writeRect(ByteWriter& w, const QRectF& r)
{
    w.f64(r.x());
    w.f64(r.y());
    w.f64(r.width());
    w.f64(r.height());
}

void writeStroke(ByteWriter& w, const Stroke& s)
{
    w.u32(s.color);
    w.f64(s.width);
    w.u8(std::uint8_t(s.style));
}

// An empty text still takes 40 bytes here: 1 for the length, 2 + 4 + 1 for font, colour and flags,
// and 32 for the four numbers. The reader limits the run count by that figure, so it must follow a
// change here.
void writeRun(ByteWriter& w, const TextRun& r)
{
    w.string(r.text);
    w.u16(r.font);
    w.u32(r.color);
    w.u8(r.flags);
    w.f64(r.x);
    w.f64(r.baseline);
    w.f64(r.width);
    w.f64(r.wordSpacing);
}

void writeItemBody(ByteWriter& w, const FrameItem& it)
{
    w.u32(it.fill);
    // No count goes before the sides; the reader fills as many as its own FrameItem has.
    for (const Stroke& s : it.sides)
        writeStroke(w, s);
}

void writeItemBody(ByteWriter& w, const TextItem& it)
{
    w.varint(it.runs.size());
    for (const TextRun& r : it.runs)
        writeRun(w, r);
    // A signed varint doubles a positive number before it is split into groups of 7 bits: 90
    // becomes 180 and takes two bytes, B4 01.
    w.svarint(it.rotation);
    w.string(it.url);
    w.u8(it.deferred ? 1 : 0);
    if (it.deferred) {
        const DeferredText& d = *it.deferred;
        w.string(d.pattern);
        w.u16(d.font);
        w.u32(d.color);
        w.u8(d.flags);
        w.u8(d.hAlign);
        w.u8(d.vAlign);
        w.f64(d.padding.left());
        w.f64(d.padding.top());
        w.f64(d.padding.right());
        w.f64(d.padding.bottom());
    }
}

void writeItemBody(ByteWriter& w, const LineItem& it)
{
    w.f64(it.p1.x());
    w.f64(it.p1.y());
    w.f64(it.p2.x());
    w.f64(it.p2.y());
    writeStroke(w, it.stroke);
}

void writeItemBody(ByteWriter& w, const ShapeItem& it)
{
    w.u8(std::uint8_t(it.shape));
    w.u32(it.fill);
    writeStroke(w, it.stroke);
    w.f64(it.cornerRadius);
}

// Stores the path element by element, 17 bytes each: a type and two coordinates. A curve is three
// elements in QPainterPath and so takes 51 bytes; the count is of elements, not of curves.
void writePath(ByteWriter& w, const QPainterPath& path)
{
    w.u8(path.fillRule() == Qt::WindingFill ? 1 : 0);
    const int n = path.elementCount();
    w.varint(std::uint64_t(n));
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        w.u8(std::uint8_t(e.type));
        w.f64(e.x);
        w.f64(e.y);
    }
}

void writeItemBody(ByteWriter& w, const PathItem& it)
{
    writePath(w, it.path);
    w.u32(it.fill);
    writeStroke(w, it.stroke);
}

void writeItemBody(ByteWriter& w, const GradientItem& it)
{
    w.u8(std::uint8_t(it.kind));
    w.f64(it.from.x());
    w.f64(it.from.y());
    w.f64(it.to.x());
    w.f64(it.to.y());
    w.u32(it.start);
    w.u32(it.end);
    // Most gradients fill their box; an empty path would not read back empty.
    w.u8(it.area.isEmpty() ? 0 : 1);
    if (!it.area.isEmpty())
        writePath(w, it.area);
}

void writeItemBody(ByteWriter& w, const ImageItem& it)
{
    w.u32(it.image);
    w.u8(it.clip ? 1 : 0);
    if (it.clip)
        writeRect(w, *it.clip);
}

void writeItemBody(ByteWriter& w, const LinkItem& it)
{
    w.string(it.url);
    // Signed, because -1 is a permitted target; it takes one byte.
    w.svarint(it.targetPage);
    w.f64(it.targetY);
}

// Written after the text item's body; the formats are string table indices.
void writeValue(ByteWriter& w, const CellValue& v, std::uint32_t format, std::uint32_t numberFormat)
{
    w.u8(std::uint8_t(v.kind));
    switch (v.kind) {
    case CellValue::Kind::None:
        break;
    case CellValue::Kind::Number:
    case CellValue::Kind::Currency:
    case CellValue::Kind::Bool:
        w.f64(v.number);
        break;
    case CellValue::Kind::Date:
        // The day number is a plain integer, free of calendar and locale. 1 January 2000 is day
        // 2451545, which takes four bytes as a signed varint.
        w.svarint(v.date.toJulianDay());
        break;
    case CellValue::Kind::DateTime:
        w.svarint(v.date.toJulianDay());
        w.u32(std::uint32_t(v.time.msecsSinceStartOfDay()));
        break;
    case CellValue::Kind::Time:
        w.u32(std::uint32_t(v.time.msecsSinceStartOfDay()));
        break;
    case CellValue::Kind::Text:
        w.string(v.text);
        break;
    }
    // Both indices follow for every kind, None included, so the reader can fetch them without
    // looking at the kind.
    w.varint(format);
    w.varint(numberFormat);
}

QRectF readRect(ByteReader& r)
{
    const double x = r.f64(), y = r.f64(), wd = r.f64(), h = r.f64();
    return {x, y, wd, h};
}

Stroke readStroke(ByteReader& r)
{
    Stroke s;
    s.color = r.u32();
    s.width = r.f64();
    const std::uint8_t style = r.u8();
    // The byte is compared before the cast, so that `style` only ever holds a listed value; on
    // failure the default stays.
    if (style >= lineStyleCount)
        r.fail();
    else
        s.style = LineStyle(style);
    return s;
}

void readBody(ByteReader& r, FrameItem& it)
{
    it.fill = r.u32();
    for (Stroke& s : it.sides)
        s = readStroke(r);
}

void readBody(ByteReader& r, TextItem& it)
{
    // text length + font + colour + flags + four numbers
    const std::size_t runs = r.count(1 + 2 + 4 + 1 + 4 * 8);
    // The count has been checked against the bytes left, so this allocation is bounded by the
    // input: with 100 bytes left at most 2 runs of 40 bytes pass, and a claim of 3 fails and gives
    // 0.
    it.runs.resize(runs);
    for (TextRun& run : it.runs) {
        run.text = r.string();
        run.font = r.u16();
        run.color = r.u32();
        run.flags = r.u8();
        run.x = r.f64();
        run.baseline = r.f64();
        run.width = r.f64();
        run.wordSpacing = r.f64();
        if (run.flags & ~runFlagMask)
            r.fail();
        // Stops at the first bad run instead of filling the rest with zeros.
        if (!r.ok())
            return;
    }
    const std::int64_t rotation = r.svarint();
    // Only quarter turns are accepted. The assignment below still runs after a failure, but
    // readItem then returns false and the page is dropped.
    if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270)
        r.fail();
    it.rotation = int(rotation);
    it.url = r.string();
    const std::uint8_t hasDeferred = r.u8();
    if (hasDeferred > 1)
        r.fail();
    if (hasDeferred == 1) {
        DeferredText d;
        d.pattern = r.string();
        d.font = r.u16();
        d.color = r.u32();
        d.flags = r.u8();
        d.hAlign = r.u8();
        d.vAlign = r.u8();
        // Read into locals first: C++ does not fix the order in which function arguments are
        // evaluated, so four reads inside the QMarginsF call could swap the sides.
        const double left = r.f64(), top = r.f64(), right = r.f64(), bottom = r.f64();
        d.padding = QMarginsF(left, top, right, bottom);
        if ((d.flags & ~runFlagMask) || d.hAlign > 2 || d.vAlign > 2)
            r.fail();
        it.deferred = std::move(d);
    }
}

void readBody(ByteReader& r, LineItem& it)
{
    const double x1 = r.f64(), y1 = r.f64(), x2 = r.f64(), y2 = r.f64();
    it.p1 = {x1, y1};
    it.p2 = {x2, y2};
    it.stroke = readStroke(r);
}

void readBody(ByteReader& r, ShapeItem& it)
{
    const std::uint8_t shape = r.u8();
    if (shape >= shapeKindCount)
        r.fail();
    // Falls back to 0 so that the enum holds a listed value even when the read has just failed.
    it.shape = ShapeKind(shape < shapeKindCount ? shape : 0);
    it.fill = r.u32();
    it.stroke = readStroke(r);
    it.cornerRadius = r.f64();
}

// Rebuilds the path by replaying its elements as moveTo, lineTo and cubicTo calls. On bad input it
// may leave a partial path, with the reader marked as failed.
void readPath(ByteReader& r, QPainterPath& path)
{
    const std::uint8_t fillRule = r.u8();
    if (fillRule > 1)
        r.fail();
    path.setFillRule(fillRule == 1 ? Qt::WindingFill : Qt::OddEvenFill);
    const std::size_t n = r.count(1 + 2 * 8);
    for (std::size_t i = 0; i < n && r.ok(); ++i) {
        const std::uint8_t type = r.u8();
        const double x = r.f64(), y = r.f64();
        if (!r.ok())
            return;
        switch (type) {
        case QPainterPath::MoveToElement:
            path.moveTo(x, y);
            break;
        case QPainterPath::LineToElement:
            path.lineTo(x, y);
            break;
        case QPainterPath::CurveToElement: {
            // A curve is three elements: the first control point and two data points.
            double c[4];
            // Fills c with x and y of the second control point, then x and y of the end point.
            for (int k = 0; k < 2; ++k) {
                if (r.u8() != QPainterPath::CurveToDataElement)
                    r.fail();
                c[2 * k] = r.f64();
                c[2 * k + 1] = r.f64();
            }
            // Steps over the two data elements just read. They must lie within the count: with n =
            // 4 a curve at i = 1 ends at 3 and passes, with n = 3 it fails.
            i += 2;
            if (!r.ok() || i >= n)
                return r.fail();
            path.cubicTo(x, y, c[0], c[1], c[2], c[3]);
            break;
        }
        default:
            // Unknown types end here, and so does a data element that no curve start precedes.
            return r.fail();
        }
    }
}

void readBody(ByteReader& r, PathItem& it)
{
    readPath(r, it.path);
    it.fill = r.u32();
    it.stroke = readStroke(r);
}

void readBody(ByteReader& r, GradientItem& it)
{
    const std::uint8_t kind = r.u8();
    if (kind >= gradientKindCount)
        r.fail();
    it.kind = GradientKind(kind < gradientKindCount ? kind : 0);
    const double x1 = r.f64(), y1 = r.f64(), x2 = r.f64(), y2 = r.f64();
    it.from = {x1, y1};
    it.to = {x2, y2};
    it.start = r.u32();
    it.end = r.u32();
    const std::uint8_t hasArea = r.u8();
    if (hasArea > 1)
        r.fail();
    if (hasArea == 1)
        readPath(r, it.area);
}

void readBody(ByteReader& r, ImageItem& it)
{
    it.image = r.u32();
    const std::uint8_t hasClip = r.u8();
    if (hasClip > 1)
        r.fail();
    if (hasClip == 1)
        it.clip = readRect(r);
}

void readBody(ByteReader& r, LinkItem& it)
{
    it.url = r.string();
    const std::int64_t page = r.svarint();
    // Tested while still 64 bits wide, since a larger number would lose its upper bits in the cast
    // to int.
    if (page < -1 || page > std::numeric_limits<int>::max())
        r.fail();
    it.targetPage = int(page);
    it.targetY = r.f64();
}

QTime readTime(ByteReader& r)
{
    const std::uint32_t ms = r.u32();
    // The last accepted value is 86399999, which is 23:59:59.999. The remainder below keeps the
    // argument within one day even after a failure.
    if (ms >= 24u * 3600 * 1000)
        r.fail();
    return QTime::fromMSecsSinceStartOfDay(int(ms % (24u * 3600 * 1000)));
}

// Reads the flag byte and, if it is 1, the value that writeValue wrote. it.value is set only at
// the end, so a failure on the way leaves the item without a value.
void readValue(ByteReader& r, const std::vector<QString>& strings, TextItem& it)
{
    const std::uint8_t hasValue = r.u8();
    if (hasValue > 1)
        return r.fail();
    if (hasValue == 0)
        return;
    CellValue v;
    const std::uint8_t kind = r.u8();
    if (kind >= cellValueKindCount)
        return r.fail();
    v.kind = CellValue::Kind(kind);
    switch (v.kind) {
    case CellValue::Kind::None:
        break;
    case CellValue::Kind::Number:
    case CellValue::Kind::Currency:
    case CellValue::Kind::Bool:
        v.number = r.f64();
        break;
    case CellValue::Kind::Date:
        v.date = QDate::fromJulianDay(r.svarint());
        break;
    case CellValue::Kind::DateTime:
        v.date = QDate::fromJulianDay(r.svarint());
        v.time = readTime(r);
        break;
    case CellValue::Kind::Time:
        v.time = readTime(r);
        break;
    case CellValue::Kind::Text:
        v.text = r.string();
        break;
    }
    const std::uint64_t format = r.varint(), numberFormat = r.varint();
    // ok() has to be part of this test: a failed varint gives 0, which would otherwise pass as the
    // index of the first string.
    if (!r.ok() || format >= strings.size() || numberFormat >= strings.size())
        return r.fail();
    v.format = strings[format];
    v.numberFormat = strings[numberFormat];
    it.value = SharedCellValue(std::move(v));
}

template <std::size_t... I>
bool readItem(ByteReader& r, std::uint8_t kind, Item& out, std::index_sequence<I...>)
{
    bool found = false;
    ((kind == I ? (out.emplace<I>(), found = true) : false), ...);
    if (!found)
        return false;
    std::visit([&r](auto& item) { readBody(r, item); }, out);
    return r.ok();
}

// The lambda states its return type to hand out a reference into the item. encodePage keeps the
// address of this string, and a copy would be gone by the time the table is written.
const QString& itemObject(const Item& item)
{
    return std::visit([](const auto& it) -> const QString& { return it.object; }, item);
}

} // namespace

void encodePage(const PreparedPage& page, QByteArray& out)
{
    // Most items of a page come from a few template objects, and the values
    // of one object share its formats: each string is written once.
    StringTable table;
    // Kept per thread so that their memory is reused from page to page; hence they must be cleared
    // on entry.
    thread_local std::vector<std::uint32_t> itemNames;
    thread_local std::vector<std::uint32_t> valueFormats; // two per value: format, number format
    itemNames.clear();
    itemNames.reserve(page.items.size());
    valueFormats.clear();
    const QString* previous = nullptr;
    std::uint32_t previousIndex = 0;
    for (const Item& item : page.items) {
        // The second pass makes the same test in the same item order. The two must agree, or the
        // values would pick up each other's formats.
        if (const auto* text = std::get_if<TextItem>(&item); text && text->value) {
            valueFormats.push_back(table.add(text->value->format));
            valueFormats.push_back(table.add(text->value->numberFormat));
        }
        const QString& name = itemObject(item);
        // Neighbouring items mostly come from the same object.
        if (!previous || name != *previous) {
            // Comparing with the previous name spares a hash lookup for each further item of the
            // same object.
            previous = &name;
            previousIndex = table.add(name);
        }
        itemNames.push_back(previousIndex);
    }

    // Only a size estimate, 11264 bytes for 100 items; the writer grows if it is short, and
    // finish() cuts off what was not used.
    ByteWriter w(out, qsizetype(64 + page.items.size() * 112));
    w.u8(pageCodecVersion);
    w.f64(page.size.width());
    w.f64(page.size.height());
    w.varint(table.strings().size());
    // Written in index order, so a string's position is the index that the items refer to.
    for (const QString* s : table.strings())
        w.string(*s);
    w.varint(page.items.size());
    std::size_t nextValue = 0;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const Item& item = page.items[i];
        // The kind is the position in the Item variant, so reordering its alternatives would
        // change the meaning of stored pages.
        w.u8(std::uint8_t(item.index()));
        w.varint(itemNames[i]);
        std::visit(
            [&w](const auto& it) {
                w.u8(std::uint8_t(it.role));
                writeRect(w, it.box);
                writeItemBody(w, it);
            },
            item);
        if (const auto* text = std::get_if<TextItem>(&item)) {
            w.u8(text->value ? 1 : 0);
            if (text->value) {
                writeValue(w, *text->value, valueFormats[nextValue], valueFormats[nextValue + 1]);
                nextValue += 2;
            }
        }
    }
    w.finish();
}

QByteArray encodePage(const PreparedPage& page)
{
    QByteArray out;
    encodePage(page, out);
    return out;
}

namespace {

// May leave `out` partly filled when it returns false; decodePage therefore passes it a page of
// its own.
bool decodeInto(QByteArrayView bytes, PreparedPage& out)
{
    ByteReader r(bytes);
    const std::uint8_t version = r.u8();
    if (version < firstCodecVersion || version > pageCodecVersion)
        return false;
    // Version 2 brought in roles and values together, so this one flag also decides below whether
    // a value follows a text.
    const bool roles = version >= 2;
    const double width = r.f64(), height = r.f64();
    out.size = QSizeF(width, height);
    // kind + name + role + box
    const std::size_t itemBytes = 1 + 1 + (roles ? 1 : 0) + 4 * 8;
    // Every string is some item's (the writer keeps no other), and an item
    // names at most three (its object, a value's two formats), so each
    // costs its own byte and a third of an item's: the strings cost no
    // more memory than the bytes that back them, empty ones included.
    const std::size_t stringCount = r.count(1 + itemBytes / 3);
    // An item takes at least 35 bytes in version 2, so a string is counted as 1 + 35 / 3 = 12:
    // with 1200 bytes left at most 100 strings are accepted.
    std::vector<QString> strings(stringCount);
    for (QString& s : strings)
        s = r.string();
    // If a string failed above, this gives 0, the loop is skipped and the final ok() reports the
    // failure.
    const std::size_t itemCount = r.count(itemBytes);
    // Grown as items decode, so a claimed count allocates nothing by itself.
    out.items.clear();
    for (std::size_t i = 0; i < itemCount; ++i) {
        const std::uint8_t kind = r.u8();
        const std::uint64_t name = r.varint();
        const std::uint8_t role = roles ? r.u8() : 0;
        if (!r.ok() || kind >= itemKindCount || name >= strings.size() || role >= bandRoleCount)
            return false;
        const QRectF box = readRect(r);
        Item& item = out.items.emplace_back();
        if (!readItem(r, kind, item, std::make_index_sequence<itemKindCount>{}))
            return false;
        // Set only now, because readItem replaces the whole item with a new one and would wipe
        // anything stored earlier.
        std::visit(
            [&](auto& it) {
                it.box = box;
                it.object = strings[name];
                it.role = BandRole(role);
            },
            item);
        if (auto* text = std::get_if<TextItem>(&item); text && roles) {
            readValue(r, strings, *text);
            if (!r.ok())
                return false;
        }
    }
    // Bytes left over after the last item also make the page invalid.
    return r.ok() && r.atEnd();
}

} // namespace

// Decodes into a local page, so `out` gets either the complete page or an empty one, never part of
// one.
bool decodePage(QByteArrayView bytes, PreparedPage& out)
{
    PreparedPage page;
    if (!decodeInto(bytes, page)) {
        out = PreparedPage{};
        return false;
    }
    out = std::move(page);
    return true;
}

std::optional<PreparedPage> decodePage(QByteArrayView bytes)
{
    PreparedPage page;
    if (!decodePage(bytes, page))
        return std::nullopt;
    return page;
}

} // namespace sestava::page
