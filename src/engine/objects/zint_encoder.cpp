/*
 * Turns barcode data into painter paths by way of zint. A table maps each symbology to its zint
 * number and to the options it understands; encodeBarcode looks up the row, checks the digit count
 * where one is fixed, fills in a fresh zint symbol, encodes into zint's vector form and copies the
 * shapes into two paths, one for the bars and one for the background. Failures come back as a
 * Czech reason instead of a symbol. Nothing is kept between calls except the constant table.
 */
#include "objects/zint_encoder.h"

#include <zint.h>

#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sestava {

namespace {

using S = BarcodeObject::Symbology;

enum class Input { Text, Gs1 };
// Where the check digit is optional, how zint is asked for it (option_2).
enum class Check { Fixed, Option2 };
// How the error-correction level maps onto option_1.
enum class Levels { None, Four, Pdf, GridMatrix, RectangularQr, MicroQr };

// A row that stops after the caption takes the defaults below: plain text input, no optional check
// digit, no error-correction setting and data of any length. The order of the fields matters, as
// the rows are filled by position.
struct SymbologyInfo {
    S symbology;
    int zint;
    const char* caption;
    Input input = Input::Text;
    Check check = Check::Fixed;
    Levels levels = Levels::None;
    // Digits the data must have (EAN-13 and EAN-8 share one zint symbology
    // that picks the kind by length); 0 for any length.
    int digits = 0;
};

// clang-format off
constexpr SymbologyInfo symbologies[] = {
    {S::Code128, BARCODE_CODE128, "Code 128"},
    {S::Gs1_128, BARCODE_GS1_128, "GS1-128", Input::Gs1},
    {S::Ean13, BARCODE_EANX, "EAN-13", Input::Text, Check::Fixed, Levels::None, 13},
    {S::Ean8, BARCODE_EANX, "EAN-8", Input::Text, Check::Fixed, Levels::None, 8},
    {S::UpcA, BARCODE_UPCA, "UPC-A"},
    {S::UpcE, BARCODE_UPCE, "UPC-E"},
    {S::Code39, BARCODE_CODE39, "Code 39", Input::Text, Check::Option2},
    {S::Code39Extended, BARCODE_EXCODE39, "Code 39 rozšířený", Input::Text, Check::Option2},
    {S::Code93, BARCODE_CODE93, "Code 93"},
    {S::Code11, BARCODE_CODE11, "Code 11"},
    {S::Itf14, BARCODE_ITF14, "ITF-14"},
    {S::Interleaved2of5, BARCODE_C25INTER, "Prokládaný 2 z 5", Input::Text, Check::Option2},
    {S::Codabar, BARCODE_CODABAR, "Codabar", Input::Text, Check::Option2},
    {S::MsiPlessey, BARCODE_MSI_PLESSEY, "MSI Plessey", Input::Text, Check::Option2},
    {S::Telepen, BARCODE_TELEPEN, "Telepen"},
    {S::Ean14, BARCODE_EAN14, "EAN-14"},
    {S::Sscc18, BARCODE_NVE18, "SSCC-18"},
    {S::Isbn, BARCODE_ISBNX, "ISBN"},
    {S::Pzn, BARCODE_PZN, "PZN"},
    {S::Code32, BARCODE_CODE32, "Code 32"},
    {S::DataBar, BARCODE_DBAR_OMN, "GS1 DataBar"},
    {S::DataBarLimited, BARCODE_DBAR_LTD, "GS1 DataBar Limited"},
    {S::DataBarExpanded, BARCODE_DBAR_EXP, "GS1 DataBar Expanded", Input::Gs1},
    {S::PharmaCode, BARCODE_PHARMA, "Pharmacode"},
    {S::Postnet, BARCODE_POSTNET, "POSTNET"},
    {S::RoyalMail4State, BARCODE_RM4SCC, "Royal Mail 4-State"},
    {S::KixCode, BARCODE_KIX, "KIX"},
    {S::QrCode, BARCODE_QRCODE, "QR Code", Input::Text, Check::Fixed, Levels::Four},
    {S::MicroQrCode, BARCODE_MICROQR, "Micro QR Code", Input::Text, Check::Fixed, Levels::MicroQr},
    {S::RectangularMicroQrCode, BARCODE_RMQR, "rMQR", Input::Text, Check::Fixed, Levels::RectangularQr},
    {S::DataMatrix, BARCODE_DATAMATRIX, "Data Matrix"},
    {S::Pdf417, BARCODE_PDF417, "PDF417", Input::Text, Check::Fixed, Levels::Pdf},
    {S::CompactPdf417, BARCODE_PDF417COMP, "PDF417 kompaktní", Input::Text, Check::Fixed, Levels::Pdf},
    {S::MicroPdf417, BARCODE_MICROPDF417, "MicroPDF417"},
    {S::Aztec, BARCODE_AZTEC, "Aztec", Input::Text, Check::Fixed, Levels::Four},
    {S::MaxiCode, BARCODE_MAXICODE, "MaxiCode"},
    {S::DotCode, BARCODE_DOTCODE, "DotCode"},
    {S::HanXin, BARCODE_HANXIN, "Han Xin", Input::Text, Check::Fixed, Levels::Four},
    {S::GridMatrix, BARCODE_GRIDMATRIX, "Grid Matrix", Input::Text, Check::Fixed, Levels::GridMatrix},
    {S::CodeOne, BARCODE_CODEONE, "Code One"},
    {S::Code16k, BARCODE_CODE16K, "Code 16K"},
    {S::Code49, BARCODE_CODE49, "Code 49"},
    {S::CodablockF, BARCODE_CODABLOCKF, "Codablock-F"},
};
// clang-format on

const SymbologyInfo& info(S symbology)
{
    // A linear search is enough for a table this short. A symbology without a row falls through to
    // the first one, Code 128, so a new enum value needs its own row to be encoded as itself.
    for (const SymbologyInfo& i : symbologies)
        if (i.symbology == symbology)
            return i;
    return symbologies[0];
}

// Translates the four-step level into the number zint expects in option_1, whose scale differs by
// symbology. 0 means that the caller leaves option_1 alone and zint picks the level itself.
int errorCorrectionOption(Levels levels, BarcodeObject::ErrorCorrection level)
{
    const int step = int(level); // 1 Low .. 4 High
    if (level == BarcodeObject::ErrorCorrection::Auto)
        return 0;
    switch (levels) {
    case Levels::None: return 0;
    case Levels::Four: return step;
    // Micro QR has no level H, so High (4) is lowered to 3, which is Q.
    case Levels::MicroQr: return std::min(step, 3);
    // Low gives 2 * 1 - 1 = 1 and High gives 2 * 4 - 1 = 7.
    case Levels::Pdf: return 2 * step - 1; // 1, 3, 5, 7 of 0..8
    case Levels::GridMatrix: return step;
    // Low and Medium (1, 2) become 2, which is M; the two higher steps (3, 4) become 4, which is
    // H.
    case Levels::RectangularQr: return step <= 2 ? 2 : 4; // only M and H
    }
    return 0;
}

QString czechReason(int code)
{
    switch (code) {
    case ZINT_ERROR_TOO_LONG: return QStringLiteral("data mají pro tento typ kódu nepřípustnou délku");
    case ZINT_ERROR_INVALID_DATA: return QStringLiteral("data obsahují znaky, které tento typ kódu neumí zakódovat");
    case ZINT_ERROR_INVALID_CHECK: return QStringLiteral("kontrolní číslice v datech nesouhlasí");
    case ZINT_ERROR_INVALID_OPTION: return QStringLiteral("nastavení kódu pro tato data neplatí");
    default: return QStringLiteral("knihovna zint kód nevytvořila");
    }
}

// Lets unique_ptr free the symbol, with its vector shapes, on every way out of encodeBarcode.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

void addCircle(QPainterPath& path, const zint_vector_circle& c)
{
    const QPointF centre(c.x, c.y);
    // No line width means a filled disc. Otherwise the diameter runs along the middle of the line:
    // diameter 10 and width 2 give an outer radius of 6 and an inner one of 4.
    if (c.width <= 0.0f) {
        path.addEllipse(centre, c.diameter / 2.0, c.diameter / 2.0);
        return;
    }
    // A ring: the inner edge runs the other way, so the winding fill leaves it open.
    const double outer = (c.diameter + c.width) / 2.0, inner = (c.diameter - c.width) / 2.0;
    path.addEllipse(centre, outer, outer);
    // A line at least as wide as the diameter leaves no hole, so the disc stays solid.
    if (inner > 0.0) {
        QPainterPath hole;
        hole.addEllipse(centre, inner, inner);
        path.addPath(hole.toReversed());
    }
}

void addHexagon(QPainterPath& path, const zint_vector_hexagon& h)
{
    // Pointy-top hexagon of the given outer diameter, turned by its rotation.
    const double r = h.diameter / 2.0;
    // A quarter turn of a regular hexagon looks the same as a turn by 30 degrees, because its
    // shape repeats every 60. Rotations of 0 and 180 both leave a corner at the top.
    const double turn = h.rotation == 90 || h.rotation == 270 ? 30.0 : 0.0;
    QPolygonF polygon;
    for (int k = 0; k < 6; ++k) {
        // The first corner is at 90 degrees, straight up. The sine is subtracted because y grows
        // downwards in the painter's coordinates.
        const double a = qDegreesToRadians(90.0 + turn + 60.0 * k);
        polygon << QPointF(h.x + r * std::cos(a), h.y - r * std::sin(a));
    }
    path.addPolygon(polygon);
    path.closeSubpath();
}

} // namespace

QString symbologyCaption(S symbology)
{
    return QString::fromUtf8(info(symbology).caption);
}

std::variant<EncodedSymbol, EncodeFailure> encodeBarcode(const BarcodeObject& object, const QString& data)
{
    const SymbologyInfo& i = info(object.symbology);
    const QString trimmed = data.trimmed();
    // For EAN-13 this accepts 13 digits, or 12 without the check digit. Testing here is needed
    // because EAN-13 and EAN-8 share a zint symbology, which would otherwise take 8 digits for an
    // EAN-13 object and draw an EAN-8. Empty data passes the digit test but fails on its length.
    if (i.digits > 0) {
        // The check digit may be left out; zint adds it.
        const bool digitsOnly = std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
        if (!digitsOnly || (trimmed.size() != i.digits && trimmed.size() != i.digits - 1))
            return EncodeFailure{QStringLiteral("%1 kóduje právě %2 číslic (nebo %3 bez kontrolní číslice)")
                                     .arg(symbologyCaption(object.symbology))
                                     .arg(i.digits)
                                     .arg(i.digits - 1)};
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    // An allocation failure has no wording of its own in czechReason and gets the general message.
    if (!symbol)
        return EncodeFailure{czechReason(ZINT_ERROR_MEMORY)};
    zint_symbol* s = symbol.get();
    s->symbology = i.zint;
    s->show_hrt = 0; // our text layout prints the text
    s->output_options = object.quietZones ? BARCODE_QUIET_ZONES : BARCODE_NO_QUIET_ZONES;
    // The input mode says how zint reads the bytes: as UTF-8 text, or as GS1 data made of
    // application identifiers and their values.
    s->input_mode = i.input == Input::Gs1 ? GS1_MODE : UNICODE_MODE;
    // GS1 identifiers are normally written in square brackets, as in [01]. Data that opens with a
    // round bracket, as in (01), needs this extra flag to be read the same way.
    if (i.input == Input::Gs1 && trimmed.startsWith(u'('))
        s->input_mode |= GS1PARENS_MODE;
    if (i.check == Check::Option2 && object.checkDigit)
        s->option_2 = 1;
    // Level 0 is skipped, which keeps the default that ZBarcode_Create put in option_1.
    if (const int level = errorCorrectionOption(i.levels, object.errorCorrection))
        s->option_1 = level;

    // Spaces at the ends are dropped just for the fixed-length digit codes. Elsewhere they may be
    // part of the data, so they are encoded.
    const QByteArray bytes = (i.digits > 0 ? trimmed : data).toUtf8();
    const int code = ZBarcode_Encode_and_Buffer_Vector(s, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                       int(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings: the symbol exists and is used, and the warning is not
    // reported.
    if (code >= ZINT_ERROR || !s->vector)
        return EncodeFailure{czechReason(code) + QStringLiteral(" (zint: ") + QString::fromUtf8(s->errtxt)
                             + u')'};

    EncodedSymbol out;
    out.size = QSizeF(s->vector->width, s->vector->height);
    // A stacked or matrix code has several rows and must keep its proportions, so it is not marked
    // as linear.
    out.linear = s->rows <= 1;
    out.humanText = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
    // zint's rectangles may overlap (matrix codes): they must add up, not cancel.
    out.bars.setFillRule(Qt::WindingFill);
    out.background.setFillRule(Qt::WindingFill);
    // The shapes are linked lists owned by the zint symbol; they are copied into the paths before
    // the symbol is freed on return.
    for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next)
        out.bars.addRect(r->x, r->y, r->width, r->height);
    for (const zint_vector_hexagon* h = s->vector->hexagons; h; h = h->next)
        addHexagon(out.bars, *h);
    // A nonzero colour marks a circle to be painted in the background colour over the bars, so it
    // goes into a path of its own.
    for (const zint_vector_circle* c = s->vector->circles; c; c = c->next)
        addCircle(c->colour ? out.background : out.bars, *c);
    return out;
}

} // namespace sestava
