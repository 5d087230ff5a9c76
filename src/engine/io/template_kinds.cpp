/*
 * Registers the object kinds in the shared ItemFactory on the first call only, then returns it
 * read-only.
 */
#include "io/template_kinds.h"

#include "objects/object_kinds.h"

namespace sestava::io {

const ItemFactory& templateKinds()
{
    static ItemFactory& factory = [] () -> ItemFactory& {
        ItemFactory& f = ItemFactory::instance();
        registerObjectKinds(f);
        return f;
    }();
    return factory;
}

} // namespace sestava::io
