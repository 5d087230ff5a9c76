#pragma once
// Resolves font requests (family, bold, italic) to font files through
// fontconfig, once per request; faces live as long as the process and may
// be used from any thread.

#include "text/font_face.h"

#include <QString>

namespace sestava::text {

class FontRegistry {
public:
    // The process-wide registry (thread-safe).
    static FontRegistry& instance();

    // Never null: an unknown family falls back to fontconfig's best match
    // (and finally to Liberation Sans / DejaVu Sans).
    const FontFace& face(const QString& family, bool bold, bool italic);

private:
    FontRegistry() = default;
    struct Impl;
    Impl* d = nullptr;
};

} // namespace sestava::text
