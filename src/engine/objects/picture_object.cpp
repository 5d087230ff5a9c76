/*
 * Sets a new picture's size and creates its filler, which may already load the picture while being
 * constructed.
 */
#include "objects/picture_object.h"

#include "objects/picture_filler.h"

namespace sestava {

PictureObject::PictureObject(QObject* parent)
    : ReportObject(parent)
{
    width = 30.0;
    height = 30.0;
}

std::unique_ptr<ObjectFiller> PictureObject::createFiller(FillCompiler& compiler) const
{
    return std::make_unique<PictureFiller>(*this, compiler);
}

} // namespace sestava
