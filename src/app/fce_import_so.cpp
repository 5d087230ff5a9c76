#include "app/fce_import_so.h"

namespace stitkar2 {

int sepcount(const QString &text, QChar character)
{
    return static_cast<int>(text.count(character, Qt::CaseSensitive));
}

void parsestring(QChar separator, const QString &text, Tparsedstring &result)
{
    // Keeping empty parts gives exactly sepcount + 1 fields, trailing empty one included.
    result = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

} // namespace stitkar2
