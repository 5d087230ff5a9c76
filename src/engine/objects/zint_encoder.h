#pragma once
// Encodes a barcode object's data with zint and returns the symbol as
// vector outlines. A zint symbol is made and freed for every call, so the
// encoder holds no state and any thread may call it.

#include "objects/barcode_object.h"

#include <QPainterPath>
#include <QSizeF>
#include <QString>

#include <variant>

namespace sestava {

struct EncodedSymbol {
    // In zint's vector units (two per module), origin at the top-left.
    QPainterPath bars;       // drawn in the bar colour
    QPainterPath background; // parts zint draws in the background colour
    QSizeF size;
    bool linear = false;     // one row: bars may stretch to any height
    QString humanText;       // what zint prints under the bars, empty for 2D codes
};

struct EncodeFailure {
    QString reason; // Czech, with zint's own words
};

// The options of `object` (symbology, check digit, quiet zones, error
// correction) applied to `data`.
std::variant<EncodedSymbol, EncodeFailure> encodeBarcode(const BarcodeObject& object, const QString& data);

// The symbology's name as the user knows it ("EAN-13").
QString symbologyCaption(BarcodeObject::Symbology symbology);

} // namespace sestava
