/*
 * Turns one barcode object into page items each time it is filled. The data text is compiled at
 * construction and again after the object changes; each fill evaluates it, encodes the result and
 * either places the symbol or reports the failure and leaves an error mark. Placement first
 * reserves room for the human-readable text, then scales the bars into the rest and turns both by
 * the same rotation. Faults are remembered between fills, so a barcode repeated on many rows does
 * not flood the diagnostics.
 */
#include "objects/barcode_filler.h"

#include "objects/barcode_object.h"
#include "objects/frame_output.h"
#include "objects/text_look.h"
#include "objects/zint_encoder.h"
#include "page/text_frame.h"
#include "text/text_layout.h"

#include <QLocale>

namespace sestava {

namespace {

// Space between the bars and the human-readable text, mm.
constexpr double textGap = 0.5;

int normalizedRotation(int degrees)
{
    // The remainder of a negative number is negative in C++, so a full turn is added first: -90
    // becomes 270, and 450 becomes 90. Angles that are not quarter turns print unturned.
    const int r = ((degrees % 360) + 360) % 360;
    return r == 90 || r == 180 || r == 270 ? r : 0;
}

} // namespace

BarcodeFiller::BarcodeFiller(const BarcodeObject& object, FillCompiler& compiler)
    : ObjectFiller(object)
    , m_barcode(object)
{
    compile(compiler);
}

void BarcodeFiller::compile(FillCompiler& compiler)
{
    m_data = compiler.compileText(m_barcode.data, m_barcode, "data");
}

void BarcodeFiller::report(const QString& data, const QString& reason, FillCompiler& compiler)
{
    const QString message =
        QStringLiteral("Čárový kód %1 z dat „%2“ nelze vytvořit: %3. Objekt se vytiskne prázdný s chybovou "
                       "značkou; opravte data nebo zvolte jiný typ kódu.")
            .arg(symbologyCaption(m_barcode.symbology), data, reason);
    // The message contains the data and the reason, so the same bad value is reported once while
    // another bad value gets its own diagnostic.
    if (m_reported.contains(message))
        return;
    m_reported.insert(message);
    Diagnostic d;
    d.kind = FaultKind::Data;
    d.message = message;
    d.object = m_barcode.name();
    d.line = m_barcode.sourcePosition().line;
    d.column = m_barcode.sourcePosition().column;
    compiler.diagnostics().add(std::move(d));
}

void BarcodeFiller::place(const EncodedSymbol& symbol, FillCompiler& compiler, ObjectOutput& out)
{
    const QRectF box = out.box;
    // Everything is laid out in the unturned frame, then turned into the box
    // as a rotated text is.
    page::TextItem text;
    // Box and rotation are set even when no text prints, because textFrameToPage reads them from
    // this item to turn the bars as well.
    text.box = box;
    text.object = m_barcode.name();
    text.rotation = normalizedRotation(m_barcode.rotation);
    const bool sideways = text.rotation % 180 != 0;
    // For a quarter turn the layout area swaps its sides: a box of 40 by 15 mm is laid out as 15
    // by 40.
    const QSizeF frame = sideways ? box.size().transposed() : box.size();

    double barsHeight = frame.height();
    if (m_barcode.showText && !symbol.humanText.isEmpty()) {
        text::Span span;
        span.text = symbol.humanText;
        span.font = toFontKey(m_barcode.font);
        span.flags = runFlags(m_barcode.font);
        span.color = m_barcode.color.rgba();
        text::LayoutSpec spec;
        spec.width = frame.width();
        spec.height = frame.height();
        spec.hAlign = text::HAlign::Center;
        spec.vAlign = text::VAlign::Bottom;
        spec.wordWrap = false;
        text::LaidOutText laid = text::layoutText({span}, spec, compiler.prepared());
        text.runs = std::move(laid.runs);
        // The text sits at the bottom and the bars get what is left above it. With a frame 15 mm
        // high and text 3 mm high, 15 - 3 - 0.5 leaves 11.5 mm; text taller than the frame leaves
        // zero, not a negative height.
        barsHeight = std::max(0.0, frame.height() - laid.contentHeight - textGap);
    }

    // Module size in mm per zint unit (two units a module).
    double sx = 0.0, sy = 0.0;
    // A fixed module width sets the horizontal scale, so 0.5 mm gives 0.25 mm per unit. Linear
    // codes still stretch to the available height, while 2D codes use the same scale both ways to
    // keep their modules square.
    if (m_barcode.moduleWidth > 0.0) {
        sx = m_barcode.moduleWidth / 2.0;
        sy = symbol.linear ? barsHeight / symbol.size.height() : sx;
    } else if (symbol.linear) {
        sx = frame.width() / symbol.size.width();
        sy = barsHeight / symbol.size.height();
    } else {
        // The smaller ratio fits both directions without distortion: a symbol of 50 by 50 units in
        // 40 by 15 mm gets min(0.8, 0.3) = 0.3 and measures 15 by 15 mm.
        sx = sy = std::min(frame.width() / symbol.size.width(), barsHeight / symbol.size.height());
    }
    const double w = symbol.size.width() * sx, h = symbol.size.height() * sy;
    // The 0.01 mm tolerance absorbs rounding, since fitted symbols reach the limits exactly. The
    // symbol is still placed after the warning, which is given once until the object changes.
    if ((w > frame.width() + 0.01 || h > barsHeight + 0.01) && !m_overflowReported) {
        // A fixed module width keeps the code readable but may not fit.
        m_overflowReported = true;
        const QLocale czech(QLocale::Czech);
        Diagnostic d;
        d.severity = Severity::Warning;
        d.kind = FaultKind::Data;
        d.message = QStringLiteral("Čárový kód %1 × %2 mm při šířce modulu %3 mm přesahuje svůj objekt. "
                                   "Zvětšete objekt, zmenšete šířku modulu nebo ji nastavte na 0 (podle objektu).")
                        .arg(czech.toString(w, 'f', 1), czech.toString(h, 'f', 1),
                             czech.toString(m_barcode.moduleWidth));
        d.object = m_barcode.name();
        d.line = m_barcode.sourcePosition().line;
        d.column = m_barcode.sourcePosition().column;
        compiler.diagnostics().add(std::move(d));
    }
    // Scaling comes first and the shift is in mm. The symbol is centred across; a linear code
    // starts at the top because it already fills the height.
    QTransform toFrame = QTransform::fromScale(sx, sy)
        * QTransform::fromTranslate((frame.width() - w) / 2.0, symbol.linear ? 0.0 : (barsHeight - h) / 2.0);
    // Goes from the unturned frame to the page and then back by the box's corner, because item
    // paths are relative to their box.
    const QTransform toBox = toFrame * page::textFrameToPage(text) * QTransform::fromTranslate(-box.left(), -box.top());

    auto addPath = [&](const QPainterPath& path, QRgb fill) {
        if (path.isEmpty())
            return;
        page::PathItem item;
        item.box = box;
        item.object = m_barcode.name();
        item.path = toBox.map(path);
        // The fill rule decides which enclosed areas are holes, so the mapped path must have the
        // same one as its source.
        item.path.setFillRule(path.fillRule());
        item.fill = fill;
        out.items.emplace_back(std::move(item));
    };
    addPath(symbol.bars, m_barcode.color.rgba());
    // Added after the bars, so it paints over them. Without a valid background colour it is opaque
    // white.
    addPath(symbol.background, m_barcode.background.isValid() ? m_barcode.background.rgba() : 0xffffffff);
    if (!text.runs.empty())
        out.items.emplace_back(std::move(text));
}

void BarcodeFiller::fill(FillContext& context, ObjectOutput& out)
{
    if (takeChanged()) {
        compile(context.compiler);
        m_overflowReported = false;
    }
    out.box = m_barcode.geometry();
    // The fill goes in first so that the symbol lies on top of it. It prints even when the data is
    // empty or cannot be encoded.
    if (m_barcode.background.isValid() && m_barcode.background.alpha() > 0)
        out.items.emplace_back(frameItem(Frame{}, m_barcode.background, out.box, m_barcode.name()));
    const QString data = context.script.evaluateText(m_data, {});
    // Empty data is not a fault: no symbol, error mark or diagnostic follows.
    if (data.isEmpty())
        return;
    auto encoded = encodeBarcode(m_barcode, data);
    if (const auto* failure = std::get_if<EncodeFailure>(&encoded)) {
        report(data, failure->reason, context.compiler);
        addErrorMark(out.box, m_barcode.name(), out.items);
        return;
    }
    place(std::get<EncodedSymbol>(encoded), context.compiler, out);
}

} // namespace sestava
