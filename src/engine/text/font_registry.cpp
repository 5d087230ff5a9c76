/*
 * Turns a family and style into a loaded face by way of two caches. A request is first looked up
 * by name and style; on a miss fontconfig names a file, and a face already loaded from that file
 * and index is shared. If that fails, two fixed families are tried, and an empty face is the last
 * resort. One mutex guards both caches and the list that owns the faces.
 */
#include "text/font_registry.h"

#include "text/font_file.h"

#include <fontconfig/fontconfig.h>

#include <QByteArray>
#include <QHash>

#include <memory>
#include <mutex>
#include <vector>

namespace sestava::text {

namespace {

struct FileRef {
    QString path;
    int index = 0;
};

// Asks fontconfig for the file that best matches a family and style. The
// family goes in as a value, never through FcNameParse, so characters such
// as ':' in a template's font name cannot add pattern properties.
std::optional<FileRef> matchFile(const QString& family, bool bold, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return std::nullopt;
    const QByteArray name = family.toUtf8();
    if (!name.isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration rules and then defaults have to be applied before FcFontMatch, which expects a
    // completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return std::nullopt;
    std::optional<FileRef> ref;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        // The string belongs to the match pattern, so it is copied into a QString before the
        // pattern is destroyed.
        ref = FileRef{QString::fromUtf8(reinterpret_cast<const char*>(file)), index};
    }
    FcPatternDestroy(match);
    return ref;
}

using RequestKey = std::pair<QString, int>;

} // namespace

struct FontRegistry::Impl {
    std::mutex mutex;
    QHash<RequestKey, const FontFace*> byRequest;
    QHash<std::pair<QString, int>, const FontFace*> byFile;
    std::vector<std::unique_ptr<FontFace>> faces;

    // Returns the shared face for a file, loading it on first use. A face that fails to load gives
    // null and is not remembered, so a later request that leads to it reads the file again.
    const FontFace* faceFor(const FileRef& ref)
    {
        const auto fileKey = std::make_pair(ref.path, ref.index);
        if (const FontFace* known = byFile.value(fileKey))
            return known;
        auto face = std::make_unique<FontFace>(ref.path, ref.index, readFontFace(ref.path, ref.index));
        if (!face->isLoaded())
            return nullptr;
        // The vector may move its pointers as it grows, but the faces stay where they are, so the
        // raw pointers in the maps remain valid.
        faces.push_back(std::move(face));
        byFile.insert(fileKey, faces.back().get());
        return faces.back().get();
    }

    const FontFace* resolve(const QString& family, bool bold, bool italic)
    {
        if (auto ref = matchFile(family, bold, italic)) {
            if (const FontFace* face = faceFor(*ref))
                return face;
        }
        for (const char* fallback : {"Liberation Sans", "DejaVu Sans"}) {
            if (auto ref = matchFile(QString::fromLatin1(fallback), bold, italic)) {
                if (const FontFace* face = faceFor(*ref))
                    return face;
            }
        }
        // Nothing loadable at all: a face without outlines keeps layout going.
        faces.push_back(std::make_unique<FontFace>(QString(), 0, QByteArray()));
        // Not entered in byFile; face() still remembers it for this request, so the search is not
        // repeated for the same key.
        return faces.back().get();
    }
};

FontRegistry& FontRegistry::instance()
{
    // Never destroyed: faces are handed out by reference to every thread
    // until the process ends.
    static FontRegistry* registry = [] {
        FcInit();
        auto* r = new FontRegistry;
        r->d = new Impl;
        return r;
    }();
    return *registry;
}

const FontFace& FontRegistry::face(const QString& family, bool bold, bool italic)
{
    // The style is packed into two bits: regular 0, bold 1, italic 2, bold italic 3.
    const RequestKey key{family, (bold ? 1 : 0) | (italic ? 2 : 0)};
    // Held through the load as well, so two threads asking for the same new font cannot load it
    // twice.
    const std::lock_guard lock(d->mutex);
    if (const FontFace* known = d->byRequest.value(key))
        return *known;
    const FontFace* face = d->resolve(family, bold, italic);
    d->byRequest.insert(key, face);
    return *face;
}

} // namespace sestava::text
