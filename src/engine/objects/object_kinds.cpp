/*
 * Adds the text, picture, line and shape classes to the given factory; gradients and rich text are
 * not registered here.
 */
#include "objects/object_kinds.h"

#include "model/item_factory.h"
#include "objects/line_object.h"
#include "objects/picture_object.h"
#include "objects/shape_object.h"
#include "objects/text_object.h"

namespace sestava {

void registerObjectKinds(ItemFactory& factory)
{
    factory.add<TextObject>();
    factory.add<PictureObject>();
    factory.add<LineObject>();
    factory.add<ShapeObject>();
}

} // namespace sestava
