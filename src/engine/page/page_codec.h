#pragma once
// A compact binary form of one prepared page, used by the page store's file
// cache and by the saved prepared-report file. Little-endian, versioned by
// the first byte; object names and value formats are kept once per page in a
// string table. Pages of version 1 (no band roles, no values) still decode.
// Decoding checks every length, enum and number, so damaged bytes give
// false/nullopt and never a crash or a huge allocation.

#include "page/page_items.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace sestava::page {

inline constexpr std::uint8_t pageCodecVersion = 2;

// Appends the encoded page to `out`.
void encodePage(const PreparedPage& page, QByteArray& out);
QByteArray encodePage(const PreparedPage& page);

bool decodePage(QByteArrayView bytes, PreparedPage& out);
std::optional<PreparedPage> decodePage(QByteArrayView bytes);

} // namespace sestava::page
