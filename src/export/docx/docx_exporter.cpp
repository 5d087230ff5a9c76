/*
 * Packs a prepared report into one DOCX archive. The body is written first, because writing it
 * fills the media store; the relationships, styles and picture files are then added to a zip in
 * memory. The output is opened before this work starts and gets the whole archive in a single
 * write at the end. The first step that fails ends the export with false.
 */
#include "export/docx/docx_exporter.h"

#include "export/core/export_sink.h"
#include "export/core/item_filter.h"
#include "export/docx/docx_document.h"
#include "export/docx/docx_media.h"
#include "export/docx/docx_parts.h"
#include "export/docx/zip_writer.h"

namespace sestava::exporting {

using namespace Qt::StringLiterals;

QString DocxExporter::id() const
{
    return u"docx"_s;
}

QString DocxExporter::caption() const
{
    return u"Dokument Word 2007 XML"_s;
}

QString DocxExporter::suffix() const
{
    return u"docx"_s;
}

std::vector<ExportOption> DocxExporter::options() const
{
    return {
        {u"OpenAfterExport"_s, u"Po uložení otevřít dokument v přidruženém programu."_s, false},
        {u"PictureType"_s, u"Formát obrázků v dokumentu."_s, u"PNG"_s, {u"PNG"_s, u"JPEG"_s}, {u"PNG"_s, u"JPEG"_s}},
    };
}

bool DocxExporter::write(const ExportJob& job, const QString& mainPath, ExportSink& sink, QString* error) const
{
    QIODevice* out = sink.create(mainPath, error);
    if (!out)
        return false;
    // Letter case does not matter here, and a missing or unknown value gives PNG.
    const docx::PictureType pictures = job.options.value(u"PictureType"_s).toString().compare(u"JPEG"_s, Qt::CaseInsensitive) == 0
                                           ? docx::PictureType::Jpeg
                                           : docx::PictureType::Png;
    docx::MediaStore media(job.report, pictures);
    GridOptions grid;
    // Gaps between bands stay as empty rows: the page keeps its look.
    grid.emptyLines = true;
    // The lambda takes its own copy of `items`, whose scope ends with this statement while the
    // grid still needs the filter.
    if (const ItemFilter items = ItemFilter::of(job); !items.keepsEverything())
        grid.keep = [items](const page::Item& item) { return items.keeps(item); };
    QByteArray document;
    // This has to run before media.parts() is read below, as the body registers its pictures on
    // the way.
    if (!docx::writeDocumentXml(job, grid, media, &document, error))
        return false;

    const page::FontKey font = docx::commonFont(job.report);
    ZipWriter zip;
    // The content types come first, as readers expect them.
    bool added = zip.add(u"[Content_Types].xml"_s, docx::contentTypesPart(), error)
                 && zip.add(u"_rels/.rels"_s, docx::packageRelationsPart(), error)
                 && zip.add(u"word/document.xml"_s, std::move(document), error)
                 && zip.add(u"word/_rels/document.xml.rels"_s, docx::documentRelationsPart(media.parts()), error)
                 && zip.add(u"word/styles.xml"_s, docx::stylesPart(font.family, font.sizePt), error)
                 && zip.add(u"word/settings.xml"_s, docx::settingsPart(), error)
                 && zip.add(u"docProps/core.xml"_s, docx::corePropertiesPart(job.report.info()), error)
                 && zip.add(u"docProps/app.xml"_s, docx::appPropertiesPart(), error);
    // Once `added` is false nothing more is packed, so `error` keeps the message of the first
    // failure.
    for (const docx::MediaPart& picture : media.parts())
        added = added && zip.add(u"word/media/"_s + picture.fileName, picture.bytes, error, true);
    QByteArray archive;
    if (!added || !zip.finish(&archive, error))
        return false;
    // A partial write counts as a failure too.
    if (out->write(archive) != archive.size()) {
        *error = sink.writeError().isEmpty() ? u"Zápis dokumentu selhal."_s : sink.writeError();
        return false;
    }
    return true;
}

} // namespace sestava::exporting
