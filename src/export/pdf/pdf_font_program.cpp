/*
 * Loads one face of a font file through HarfBuzz, reads its facts straight from the font tables
 * and cuts it down to a set of glyphs. open has to succeed before subset, which works on the face
 * that open stored; the destructor releases face and blob. Inside open, Table turns absent or
 * short tables into zeros, so a fact the font lacks becomes 0 without a separate check.
 */
#include "export/pdf/pdf_font_program.h"

#include <QFile>

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

namespace sestava::pdf {

namespace {

// A font table's bytes, read big-endian; reads past the end give 0.
class Table {
public:
    Table(hb_face_t* face, hb_tag_t tag)
        : m_blob(hb_face_reference_table(face, tag))
    {
        // HarfBuzz answers a missing table with an empty blob, so m_size is 0 and every read gives
        // 0. The blob is a reference of its own, which the destructor gives back.
        unsigned int length = 0;
        m_data = reinterpret_cast<const unsigned char*>(hb_blob_get_data(m_blob, &length));
        m_size = length;
    }
    ~Table() { hb_blob_destroy(m_blob); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    std::size_t size() const { return m_size; }
    std::uint16_t u16(std::size_t at) const
    {
        // The bytes 01 F4 give 500. In a table of 4 bytes, at = 2 is the last position that reads
        // data.
        return at + 2 <= m_size ? std::uint16_t(m_data[at] << 8 | m_data[at + 1]) : 0;
    }
    std::int16_t s16(std::size_t at) const { return std::int16_t(u16(at)); }
    std::uint32_t u32(std::size_t at) const { return std::uint32_t(u16(at)) << 16 | u16(at + 2); }

private:
    hb_blob_t* m_blob;
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
};

// Drops every character outside the listed ones, so the name needs no escaping in a PDF: "My
// Font(1)" becomes "MyFont1". A name with nothing left becomes "Font".
QByteArray pdfSafeName(const QByteArray& name)
{
    QByteArray safe;
    for (char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.')
            safe.append(c);
    }
    return safe.isEmpty() ? QByteArrayLiteral("Font") : safe;
}

QByteArray nameEntry(hb_face_t* face, hb_ot_name_id_t id)
{
    char buf[128];
    // Goes in as the buffer's capacity and comes back as the length written without the
    // terminator, so a long name is cut to 127 bytes and a missing one gives an empty array.
    unsigned int len = sizeof buf;
    hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, &len, buf);
    return QByteArray(buf, int(len));
}

} // namespace

FontProgram::~FontProgram()
{
    // Both calls accept null, which the members hold when open never ran or could not read the
    // file.
    hb_face_destroy(m_face);
    hb_blob_destroy(m_blob);
}

bool FontProgram::open(const QString& filePath, int faceIndex, QString* error)
{
    // Expects a fresh object, since the two handles are assigned without releasing earlier ones.
    // After a later refusal they stay set and the destructor frees them.
    m_blob = hb_blob_create_from_file_or_fail(QFile::encodeName(filePath).constData());
    if (!m_blob) {
        *error = QStringLiteral("Soubor písma %1 nelze přečíst, proto ho nejde vložit do PDF. "
                                "Zkontrolujte, že soubor existuje a je čitelný.")
                     .arg(filePath);
        return false;
    }
    m_face = hb_face_create(m_blob, unsigned(faceIndex));
    const Table glyf(m_face, HB_TAG('g', 'l', 'y', 'f'));
    const Table cff(m_face, HB_TAG('C', 'F', 'F', ' '));
    if (glyf.size() == 0 && cff.size() == 0) {
        *error = QStringLiteral("Písmo %1 nelze vložit do PDF: soubor nemá obrysy TrueType ani CFF. "
                                "Zvolte v sestavě jiné písmo.")
                     .arg(filePath);
        return false;
    }
    // When a font has both tables, the TrueType outlines win.
    m_facts.cff = glyf.size() == 0;

    QByteArray psName = nameEntry(m_face, HB_OT_NAME_ID_POSTSCRIPT_NAME);
    if (psName.isEmpty())
        psName = nameEntry(m_face, HB_OT_NAME_ID_FONT_FAMILY);
    m_facts.postScriptName = pdfSafeName(psName);

    m_facts.unitsPerEm = hb_face_get_upem(m_face);
    // Four signed values from byte 36 on: xMin, yMin, xMax, yMax, the same order as in a PDF
    // FontBBox.
    const Table head(m_face, HB_TAG('h', 'e', 'a', 'd'));
    for (int i = 0; i < 4; ++i)
        m_facts.bbox[i] = head.s16(36 + 2 * std::size_t(i));

    const Table post(m_face, HB_TAG('p', 'o', 's', 't'));
    // A signed 16.16 fixed-point number: 0xFFF40000 is -786432 as a signed value, and divided by
    // 65536 gives -12 degrees. Without the signed cast it would come out as 65524.
    m_facts.italicAngle = std::int32_t(post.u32(4)) / 65536.0;
    m_facts.fixedPitch = post.u32(12) != 0;

    const Table os2(m_face, HB_TAG('O', 'S', '/', '2'));
    // fsType: restricted licence (bit 1) with no wider permission beside it.
    const std::uint16_t embedding = os2.u16(8);
    // 0x0002 is refused, while 0x0006 and 0x0008 pass. A font without this table reads as 0 and
    // passes too.
    if ((embedding & 0x000f) == 0x0002) {
        *error = QStringLiteral("Licence písma %1 nedovoluje jeho vložení do PDF. Zvolte v sestavě jiné písmo.")
                     .arg(filePath);
        return false;
    }
    // The class is the high byte: 0x0201 gives 2, a serif face, and 0x0801 gives 8, which is not.
    const int familyClass = os2.s16(30) >> 8;
    m_facts.serif = familyClass >= 1 && familyClass <= 7;
    // The field exists from table version 2 on. Otherwise capHeight stays 0 and the font writer
    // uses the top of the bounding box.
    if (os2.u16(0) >= 2)
        m_facts.capHeight = os2.s16(88);
    return true;
}

QByteArray FontProgram::subset(const std::vector<std::uint32_t>& glyphs) const
{
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input)
        return {};
    // The set belongs to the input and is released with it, so it is not destroyed here; the same
    // holds for dropped below.
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    for (std::uint32_t g : glyphs)
        hb_set_add(glyphSet, g);
    // Unhinted: the layout used unhinted metrics, and hints are much of a
    // TrueType file's size. Shaping tables are useless once glyphs are placed.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
                         HB_TAG('k', 'e', 'r', 'n'), HB_TAG('J', 'S', 'T', 'F'), HB_TAG('B', 'A', 'S', 'E'),
                         HB_TAG('M', 'A', 'T', 'H'), HB_TAG('D', 'S', 'I', 'G')})
        hb_set_add(dropped, tag);

    hb_face_t* reduced = hb_subset_or_fail(m_face, input);
    hb_subset_input_destroy(input);
    if (!reduced)
        return {};
    hb_blob_t* blob = hb_face_reference_blob(reduced);
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    // Copies the bytes, which must happen before the blob that owns them is destroyed.
    QByteArray bytes(data, int(length));
    hb_blob_destroy(blob);
    hb_face_destroy(reduced);
    return bytes;
}

} // namespace sestava::pdf
