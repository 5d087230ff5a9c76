#pragma once
// A font file opened with HarfBuzz: the facts a font descriptor needs and a
// subset that keeps the glyph ids, so content streams can use the ids the
// layout chose.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

struct hb_blob_t;
struct hb_face_t;

namespace sestava::pdf {

struct FontProgramFacts {
    QByteArray postScriptName; // already safe as a PDF name
    bool cff = false;          // CFF outlines (OpenType), else TrueType glyf
    double unitsPerEm = 1000.0;
    std::int16_t bbox[4] = {0, 0, 0, 0}; // font units
    double italicAngle = 0.0;
    std::int16_t capHeight = 0; // font units, 0 when the font does not say
    bool fixedPitch = false;
    bool serif = false;
};

class FontProgram {
public:
    FontProgram() = default;
    ~FontProgram();
    FontProgram(const FontProgram&) = delete;
    FontProgram& operator=(const FontProgram&) = delete;

    // false and a Czech message when the file cannot be read or has no
    // outlines a PDF can embed.
    bool open(const QString& filePath, int faceIndex, QString* error);
    const FontProgramFacts& facts() const { return m_facts; }

    // The font reduced to `glyphs` (glyph 0 is always kept), ids unchanged.
    // Empty when HarfBuzz cannot subset the font.
    QByteArray subset(const std::vector<std::uint32_t>& glyphs) const;

private:
    hb_blob_t* m_blob = nullptr;
    hb_face_t* m_face = nullptr;
    FontProgramFacts m_facts;
};

} // namespace sestava::pdf
