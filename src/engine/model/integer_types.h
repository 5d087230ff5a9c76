#pragma once
// Which QVariant types hold integers. Data sources, scripts and host
// programs hand over every width (char to long long, signed or not); the
// sums, number conversions and relation keys must all see the same set.
// Booleans are not among them: callers that take true as 1 say so.

#include <QMetaType>

namespace sestava {

enum class IntegerType { None, Signed, Unsigned };

constexpr IntegerType integerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Char: // toLongLong reads plain char whatever its sign
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return IntegerType::Signed;
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return IntegerType::Unsigned;
    default:
        return IntegerType::None;
    }
}

constexpr bool isIntegerType(int typeId)
{
    return integerType(typeId) != IntegerType::None;
}

} // namespace sestava
