/*
 * Turns the glyph usage collected in an EmbeddedFont into five linked objects: the Type0 font, its
 * CID font, the descriptor, the compressed font program and the ToUnicode map. writeEmbeddedFont
 * opens and subsets the font before it reserves a number, so a font that is refused leaves the
 * PdfFile untouched. One ascending glyph list drives the subset, the name tag, the widths and the
 * map, which keeps the four in agreement.
 */
#include "export/pdf/pdf_font_writer.h"

#include "export/pdf/pdf_deflate.h"
#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_font_program.h"
#include "export/pdf/pdf_fonts.h"

namespace sestava::pdf {

namespace {

// Writes the low 16 bits as four digits, highest first: 0x41 gives 0041. Callers pass glyph ids up
// to 0xffff or single UTF-16 units, so nothing is cut off.
void appendHex4(QByteArray& out, std::uint32_t v)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.append(hex[(v >> shift) & 15]);
}

void appendUtf16(QByteArray& out, char32_t cp)
{
    // Code points above the 16-bit range need a surrogate pair. For U+1F600 the rest is 0xF600;
    // its upper bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
    if (cp >= 0x10000) {
        appendHex4(out, 0xd800 + ((cp - 0x10000) >> 10));
        appendHex4(out, 0xdc00 + ((cp - 0x10000) & 0x3ff));
    } else {
        appendHex4(out, cp);
    }
}

// [g [w w ...] g [w ...]] in thousandths of an em, runs of consecutive ids grouped.
void widthsArray(PdfBytes& out, const EmbeddedFont& font, const std::vector<std::uint32_t>& glyphs)
{
    // With 2048 units per em, an advance of 1024 becomes a width of 500.
    const double scale = 1000.0 / font.face().unitsPerEm();
    out.ch('[');
    for (std::size_t i = 0; i < glyphs.size();) {
        out.integer(glyphs[i]).ch('[');
        std::size_t j = i;
        // The first glyph of a run is taken without a test, so i moves on in every round. Glyphs
        // 3, 4 and 7 give [3[w w]7[w]]; ids must be ascending and unique for the runs to form.
        do {
            if (j > i)
                out.space();
            out.real(font.advance(glyphs[j]) * scale);
            ++j;
        } while (j < glyphs.size() && glyphs[j] == glyphs[j - 1] + 1);
        out.ch(']');
        i = j;
    }
    out.ch(']');
}

// dict is a copy, so the added filter entry does not reach the caller's dictionary. The packed
// data is written at once, before the deflater gets another job.
void writeCompressed(PdfFile& file, Deflater& deflater, int object, PdfBytes dict, const QByteArray& data)
{
    const std::vector<char>& packed = deflater.compress(data.constData(), std::size_t(data.size()));
    dict.raw("/Filter/FlateDecode");
    file.writeStream(object, dict, packed.data(), packed.size());
}

} // namespace

QByteArray subsetTag(const QByteArray& postScriptName, const std::vector<std::uint32_t>& glyphs)
{
    std::uint64_t h = 0xcbf29ce484222325ull; // FNV-1a
    auto mix = [&h](std::uint64_t byte) {
        h ^= byte;
        h *= 0x100000001b3ull;
    };
    for (char c : postScriptName)
        mix(static_cast<unsigned char>(c));
    for (std::uint32_t g : glyphs) {
        // Two steps cover an id, low byte first, because recorded ids never exceed 0xffff.
        mix(g & 0xff);
        mix(g >> 8);
    }
    // The hash is read as base-26 digits, lowest first: 27 would give B, then B from the remaining
    // 1, then four times A, so BBAAAA.
    QByteArray tag(6, 'A');
    for (int i = 0; i < 6; ++i) {
        tag[i] = char('A' + h % 26);
        h /= 26;
    }
    return tag;
}

QByteArray toUnicodeCMap(const EmbeddedFont& font, const std::vector<std::uint32_t>& glyphs)
{
    QByteArray cmap = QByteArrayLiteral(
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    std::vector<std::uint32_t> mapped;
    for (std::uint32_t g : glyphs) {
        // Glyphs without a code point, such as glyph 0, get no entry.
        if (font.unicode(g) != 0)
            mapped.push_back(g);
    }
    // A bfchar block holds at most 100 entries.
    for (std::size_t i = 0; i < mapped.size(); i += 100) {
        // For 250 mapped glyphs the blocks hold 100, 100 and 50 entries; with none mapped no block
        // is written.
        const std::size_t n = std::min<std::size_t>(100, mapped.size() - i);
        cmap += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (std::size_t j = i; j < i + n; ++j) {
            cmap += '<';
            appendHex4(cmap, mapped[j]);
            cmap += "> <";
            appendUtf16(cmap, font.unicode(mapped[j]));
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMapResource defineresource pop\nend\nend\n";
    return cmap;
}

bool writeEmbeddedFont(PdfFile& file, Deflater& deflater, EmbeddedFont& font, QString* error)
{
    FontProgram program;
    if (!program.open(font.face().filePath(), font.face().faceIndex(), error))
        return false;
    const FontProgramFacts& facts = program.facts();
    const std::vector<std::uint32_t> glyphs = font.usedGlyphs();
    const QByteArray subsetData = program.subset(glyphs);
    if (subsetData.isEmpty()) {
        *error = QStringLiteral("Písmo %1 se nepodařilo zmenšit na použité znaky pro vložení do PDF. "
                                "Zvolte v sestavě jiné písmo.")
                     .arg(font.face().filePath());
        return false;
    }
    const QByteArray baseName = subsetTag(facts.postScriptName, glyphs) + '+' + facts.postScriptName;
    const std::string_view baseNameView(baseName.constData(), std::size_t(baseName.size()));
    const double scale = 1000.0 / facts.unitsPerEm;

    // All five numbers are reserved up front because the objects refer to ones written after them.
    // font.object is 0 until this point.
    font.object = file.reserve();
    const int cidFont = file.reserve();
    const int descriptor = file.reserve();
    const int fontFile = file.reserve();
    const int toUnicode = file.reserve();

    PdfBytes type0;
    type0.raw("<</Type/Font/Subtype/Type0/BaseFont").name(baseNameView);
    // Identity-H reads two-byte codes as CIDs, so the content streams can hold glyph ids directly.
    type0.raw("/Encoding/Identity-H/DescendantFonts[").reference(cidFont).raw("]/ToUnicode ").reference(toUnicode);
    type0.raw(">>");
    file.writeObject(font.object, type0);

    PdfBytes cid;
    cid.raw(facts.cff ? "<</Type/Font/Subtype/CIDFontType0/BaseFont" : "<</Type/Font/Subtype/CIDFontType2/BaseFont");
    cid.name(baseNameView).raw("/CIDSystemInfo<</Registry");
    // Strings go through the file and not straight into the body, so that they are encrypted when
    // the document is.
    file.byteString(cid, QByteArrayLiteral("Adobe"));
    cid.raw("/Ordering");
    file.byteString(cid, QByteArrayLiteral("Identity"));
    cid.raw("/Supplement 0>>/FontDescriptor ").reference(descriptor).raw("/W");
    widthsArray(cid, font, glyphs);
    // Only the TrueType kind of CID font takes this map. Identity is right because the subset
    // keeps the glyph ids.
    if (!facts.cff)
        cid.raw("/CIDToGIDMap/Identity");
    cid.raw(">>");
    file.writeObject(cidFont, cid);

    // The bits add up: a fixed-pitch italic without serifs gets 32 + 1 + 64 = 97.
    int flags = 32; // non-symbolic
    if (facts.fixedPitch)
        flags |= 1;
    if (facts.serif)
        flags |= 2;
    if (facts.italicAngle != 0.0)
        flags |= 64;
    // Values measured by the layout's face use that face's own units per em; values read from the
    // font file use scale.
    const double faceScale = 1000.0 / font.face().unitsPerEm();
    PdfBytes desc;
    desc.raw("<</Type/FontDescriptor/FontName").name(baseNameView).raw("/Flags ").integer(flags);
    desc.raw("/FontBBox[");
    for (int i = 0; i < 4; ++i)
        desc.real(facts.bbox[i] * scale).raw(i < 3 ? " " : "]");
    desc.raw("/ItalicAngle ").real(facts.italicAngle);
    desc.raw("/Ascent ").real(font.face().ascent() * faceScale);
    // PDF wants a negative number below the baseline, while the face gives the descent as a
    // positive distance.
    desc.raw("/Descent ").real(-font.face().descent() * faceScale);
    // A capital height of 0 means unknown, and the top of the bounding box stands in for it.
    desc.raw("/CapHeight ").real((facts.capHeight ? facts.capHeight : facts.bbox[3]) * scale);
    desc.raw("/StemV 80").raw(facts.cff ? "/FontFile3 " : "/FontFile2 ").reference(fontFile).raw(">>");
    file.writeObject(descriptor, desc);

    PdfBytes programDict;
    // A CFF font is embedded as a whole OpenType file and must say so; a TrueType program states
    // its size before compression instead.
    if (facts.cff)
        programDict.raw("/Subtype/OpenType");
    else
        programDict.raw("/Length1 ").integer(subsetData.size());
    writeCompressed(file, deflater, fontFile, programDict, subsetData);
    writeCompressed(file, deflater, toUnicode, PdfBytes(), toUnicodeCMap(font, glyphs));
    return !file.failed();
}

} // namespace sestava::pdf
