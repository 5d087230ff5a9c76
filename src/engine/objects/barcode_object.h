#pragma once
// A barcode or 2D code drawn from its data, encoded by zint.

#include "model/report_object.h"

#include <QColor>
#include <QFont>

namespace sestava {

class BarcodeObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "barcode")
    Q_CLASSINFO("offeredByHost", "true")
public:
    // Our names; barcode_symbology.cpp maps each to zint's.
    enum class Symbology {
        Code128, Gs1_128, Ean13, Ean8, UpcA, UpcE, Code39, Code39Extended, Code93, Code11,
        Itf14, Interleaved2of5, Codabar, MsiPlessey, Telepen, Ean14, Sscc18, Isbn, Pzn, Code32,
        DataBar, DataBarLimited, DataBarExpanded, PharmaCode, Postnet, RoyalMail4State, KixCode,
        QrCode, MicroQrCode, RectangularMicroQrCode, DataMatrix, Pdf417, CompactPdf417,
        MicroPdf417, Aztec, MaxiCode, DotCode, HanXin, GridMatrix, CodeOne, Code16k, Code49,
        CodablockF
    };
    Q_ENUM(Symbology)
    // For the 2D codes that have levels; Auto leaves zint's default.
    enum class ErrorCorrection { Auto, Low, Medium, Quartile, High };
    Q_ENUM(ErrorCorrection)

    // Text with [expression] inserts, like a text object's.
    Q_PROPERTY(QString data MEMBER data NOTIFY changed)
    Q_PROPERTY(Symbology symbology MEMBER symbology NOTIFY changed)
    Q_PROPERTY(bool showText MEMBER showText NOTIFY changed)
    Q_PROPERTY(QFont font MEMBER font NOTIFY changed)
    // Adds the check digit of symbologies where it is optional.
    Q_PROPERTY(bool checkDigit MEMBER checkDigit NOTIFY changed)
    Q_PROPERTY(bool quietZones MEMBER quietZones NOTIFY changed)
    // mm; 0 fits the symbol to the box.
    Q_PROPERTY(double moduleWidth MEMBER moduleWidth NOTIFY changed)
    Q_PROPERTY(int rotation MEMBER rotation NOTIFY changed) // 0, 90, 180, 270
    Q_PROPERTY(QColor color MEMBER color NOTIFY changed)
    Q_PROPERTY(QColor background MEMBER background NOTIFY changed)
    Q_PROPERTY(ErrorCorrection errorCorrection MEMBER errorCorrection NOTIFY changed)

    explicit BarcodeObject(QObject* parent = nullptr);

    QString data;
    Symbology symbology = Symbology::Code128;
    bool showText = true;
    QFont font;
    bool checkDigit = false;
    bool quietZones = true;
    double moduleWidth = 0.0;
    int rotation = 0;
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    ErrorCorrection errorCorrection = ErrorCorrection::Auto;

    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

} // namespace sestava
