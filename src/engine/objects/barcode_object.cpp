/*
 * Sets the starting size and text font of a barcode and creates the filler that prints it.
 */
#include "objects/barcode_object.h"

#include "objects/barcode_filler.h"

namespace sestava {

BarcodeObject::BarcodeObject(QObject* parent)
    : ReportObject(parent)
    , font(QStringLiteral("Liberation Sans"), 8)
{
    width = 40.0;
    height = 15.0;
}

std::unique_ptr<ObjectFiller> BarcodeObject::createFiller(FillCompiler& compiler) const
{
    // The filler keeps a reference to this object, which must therefore outlive it.
    return std::make_unique<BarcodeFiller>(*this, compiler);
}

} // namespace sestava
