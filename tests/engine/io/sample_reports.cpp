/*
 * Builds a report in memory that touches many parts of the model, and compares two such trees so
 * that a test can tell what changed between them. The report is put together top down: its own
 * properties, variables and style first, then the data, then the pages, with a sample object
 * inside one band. Items refer to each other by name only, so the strings in one part have to
 * match the names given in another. The comparison walks both trees in step and stops at the first
 * difference, which makes the order of creation part of the result.
 */
#include "sample_reports.h"

#include "fill/object_filler.h"
#include "model/band.h"
#include "model/data_items.h"
#include "model/item_properties.h"
#include "model/report_page.h"
#include "model/style.h"
#include "objects/template_kinds.h"
#include "sample_kind.h"

namespace sestava::test {

namespace {

// The parent owns the new item, so the pointer returned is only borrowed. Names are taken as
// UTF-8, which the ones with accents need.
template <class T>
T* make(QObject* parent, const char* name)
{
    auto* item = new T(parent);
    item->setName(QString::fromUtf8(name));
    return item;
}

// Bands nest through the parent: passing a band instead of the page puts the new one inside it.
// The result is returned so that a caller can set one more property on the same line.
Band* makeBand(QObject* parent, const char* name, Band::Type type, double height)
{
    Band* band = make<Band>(parent, name);
    band->type = type;
    band->height = height;
    return band;
}

void buildData(DataDictionary& data)
{
    auto* demo = make<Connection>(&data, "Demo");
    // The name in the brackets is that of the variable db made in buildFullReport().
    demo->database = QStringLiteral("[db]");
    auto* server = make<Connection>(&data, "Server");
    server->driver = Connection::Driver::PostgreSQL;
    server->database = QStringLiteral("ucetnictvi");
    server->host = QStringLiteral("db.example.cz");
    server->port = 5432;
    server->user = QStringLiteral("sestavy");
    server->passwordVariable = QStringLiteral("SESTAVA_DB_HESLO");
    server->options = QStringLiteral("connect_timeout=5;sslmode=require");

    auto* invoices = make<SqlQueryDataSet>(&data, "Faktury");
    invoices->connection = QStringLiteral("Demo");
    // The line breaks, the indentation and the > sign must all come back unchanged. The filter
    // below repeats the condition in a property of its own.
    invoices->sql = QStringLiteral("SELECT id, cislo, odberatel\n  FROM faktury\n WHERE cislo = :cislo AND castka > 0");
    invoices->filter = QStringLiteral("Faktury.castka > 0");
    // The parameter is a child of the query, not of the dictionary. Its name matches :cislo in the
    // SQL, and its expression names a variable of the report.
    make<QueryParameter>(invoices, "cislo")->expression = QStringLiteral("cisloFaktury");
    auto* lines = make<SqlTableDataSet>(&data, "Polozky");
    lines->connection = QStringLiteral("Server");
    lines->table = QStringLiteral("polozky");
    lines->orderBy = QStringLiteral("faktura_id, poradi");
    auto* csv = make<CsvDataSet>(&data, "Ceník");
    csv->file = QStringLiteral("data/cenik.csv");
    csv->separator = QStringLiteral(",");
    csv->encoding = QStringLiteral("windows-1250");
    csv->header = false;
    auto* json = make<JsonDataSet>(&data, "Sklad");
    json->file = QStringLiteral("sklad.json");
    json->path = QStringLiteral("data.polozky");
    make<HostDataSet>(&data, "repUserDataSet1");
    // The relation holds no pointers, only the names of the two data sets above and of the fields
    // that join them: id on the master's side, faktura_id on the detail's.
    auto* relation = make<Relation>(&data, "FakturaPolozky");
    relation->master = QStringLiteral("Faktury");
    relation->masterFields = QStringLiteral("id");
    relation->detail = QStringLiteral("Polozky");
    relation->detailFields = QStringLiteral("faktura_id");
}

// The sample's own properties are given values other than the defaults in its class. A value lost
// on the way would come back as the default, count as 0 instead of -42 for example, and
// treeDifference() would report it.
SampleObject* buildSample(QObject* band)
{
    auto* sample = make<SampleObject>(band, "Vzorek");
    sample->left = 12.5;
    sample->top = 1;
    sample->width = 80;
    sample->height = 6.25;
    sample->visibleIf = QStringLiteral("Page > 1");
    sample->style = QStringLiteral("Nadpis");
    sample->onBeforePrint = QStringLiteral("vzorekPred");
    sample->mode = SampleObject::Mode::Third;
    sample->flag = true;
    sample->count = -42;
    // Quotes, & and < have a meaning in XML and need escaping. A raw tab in an attribute would be
    // read back as a space.
    sample->label = QStringLiteral("Uvozovky \" apostrof ' & <značky>\tTab");
    // An XML reader turns both \r\n and a lone \r into \n unless the carriage return is written as
    // a character reference, and "]]>" may not stand in plain text or inside CDATA. The text has
    // all of these, with leading spaces too.
    sample->note = QStringLiteral("Řádek 1\r\nŘádek 2\n  odsazený ]]> konec\r");
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(8.5);
    font.setItalic(true);
    font.setUnderline(true);
    sample->font = font;
    sample->color = QColor(0x12, 0x34, 0x56, 0x78);
    // Left, top, right and bottom all differ, so two sides swapped would show.
    sample->padding = QMarginsF(1, 0, 2.5, 0.25);
    // The result is dereferenced at once, so the text must be one that Frame can parse. The two
    // edges differ in width, line and colour.
    sample->frame = *Frame::fromString(QStringLiteral("top 0.5 dash #ff0000; bottom 0.26 solid #000000"));
    // Has both milliseconds and an offset of 3600 seconds: 14:30:15.250 here is 13:30:15.250 in
    // UTC.
    sample->stamp = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15, 250), Qt::OffsetFromUTC, 3600);
    // The length is given because the ninth byte is zero. Without it the array would end there and
    // hold 8 bytes instead of 12.
    sample->blob = QByteArray("\x89PNG\r\n\x1a\n\0\1\2\3", 12);
    return sample;
}

void buildPages(Report& report)
{
    auto* page = make<ReportPage>(&report, "Strana1");
    page->paper = ReportPage::Paper::A5;
    page->orientation = ReportPage::Orientation::Landscape;
    page->leftMargin = 15;
    page->topMargin = 12.5;
    page->columns = 2;
    page->columnGap = 5;

    makeBand(page, "Titul", Band::Type::ReportTitle, 20)->startNewPage = true;
    Band* header = makeBand(page, "Zahlavi", Band::Type::PageHeader, 14);
    header->printOnFirstPage = false;
    buildSample(header);
    makeBand(header, "ZahlaviDalsi", Band::Type::Child, 4)->visibleIf = QStringLiteral("Page == 1");
    makeBand(page, "Sloupce", Band::Type::ColumnHeader, 6)->reprintOnNewPage = true;

    // The group holds the master band and its own footer; the master holds its header, the detail
    // and a footer; the detail holds one band more. This gives the tree four levels of bands below
    // the page.
    Band* group = makeBand(page, "Mesto", Band::Type::GroupHeader, 7);
    group->condition = QStringLiteral("Faktury.mesto");
    group->keepTogether = true;
    group->outlineText = QStringLiteral("\"Město: \" + Faktury.mesto");
    Band* master = makeBand(group, "Faktura", Band::Type::MasterData, 5);
    master->dataSet = QStringLiteral("Faktury");
    master->columns = 3;
    master->columnWidth = 60;
    master->columnGap = 2;
    master->columnOrder = Band::ColumnOrder::DownThenAcross;
    master->canGrow = true;
    master->canShrink = true;
    master->keepChild = true;
    master->onAfterData = QStringLiteral("poRadku");
    makeBand(master, "HlavickaPolozek", Band::Type::DataHeader, 5)->reprintOnNewPage = true;
    Band* detail = makeBand(master, "Polozka", Band::Type::DetailData, 4.5);
    detail->dataSet = QStringLiteral("Polozky");
    detail->filter = QStringLiteral("Polozky.pocet != 0");
    makeBand(detail, "Rozpis", Band::Type::SubdetailData, 3)->rowCount = 2;
    makeBand(master, "SoucetPolozek", Band::Type::DataFooter, 5);
    makeBand(group, "SoucetMesta", Band::Type::GroupFooter, 6)->onBeforePrint = QStringLiteral("souctyPred");
    makeBand(page, "Souhrn", Band::Type::ReportSummary, 10)->printOnLastPage = false;
    makeBand(page, "Paticka", Band::Type::PageFooter, 6);
    makeBand(page, "Vodoznak", Band::Type::Overlay, 0);

    // The first page names a standard paper, while this one gives its size in numbers, so both
    // ways of setting it occur.
    auto* custom = make<ReportPage>(&report, "Obalka");
    custom->paper = ReportPage::Paper::Custom;
    custom->paperWidth = 220;
    custom->paperHeight = 110;
    custom->bottomMargin = 0;
}

} // namespace

std::unique_ptr<ObjectFiller> SampleObject::createFiller(FillCompiler&) const
{
    return nullptr;
}

// The strings given here are not the XML element: that is "sample", stated in the class itself.
void registerSampleKind()
{
    templateKinds().add(itemKind<SampleObject>(QStringLiteral("Vzorek"), QStringLiteral("sestava-sample")));
}

// Expects an empty report. Items are added without a look at what is already there, so a second
// call on the same report would give it everything twice.
void buildFullReport(Report& report)
{
    report.setName(QStringLiteral("Přehled faktur"));
    report.description = QStringLiteral("Faktury podle měst\ns položkami");
    report.author = QStringLiteral("Jana Nováková");
    // Fixed times rather than the current one keep the result the same on each run.
    report.created = QDateTime(QDate(2024, 1, 2), QTime(8, 0), Qt::UTC);
    report.modified = QDateTime(QDate(2024, 3, 5), QTime(16, 45, 30), Qt::UTC);
    report.onStart = QStringLiteral("zacatek");
    report.onEnd = QStringLiteral("konec");
    report.printCopies = 2;
    report.printCollate = false;
    report.printerName = QStringLiteral("Kancelář");
    report.printPageRange = QStringLiteral("1,3,5-7");
    report.previewOutlineVisible = true;
    report.previewThumbnailsVisible = true;
    report.previewPageCacheSize = 10;
    // The script mixes <, &&, > and quotes with line breaks, so it must be escaped without losing
    // its layout. Its function has the name that onStart refers to.
    report.script = QStringLiteral("function zacatek() {\n  if (a < b && c > 0) return \"ano\";\n}\n");

    make<Variable>(&report, "cisloFaktury")->expression = QStringLiteral("'2024-001'");
    auto* db = make<Variable>(&report, "db");
    db->expression = QStringLiteral("'demo.sqlite'");
    db->description = QStringLiteral("Soubor databáze");
    // The sample object names this style in its own style property.
    auto* style = make<Style>(&report, "Nadpis");
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(14);
    font.setBold(true);
    style->font = font;
    style->textColor = QColor(0x20, 0x40, 0x80);
    style->fill = QColor(255, 255, 255, 128);
    style->frame = *Frame::fromString(QStringLiteral("all 0.26 solid #000000"));

    buildData(*report.data());
    buildPages(report);
}

// Returns an empty string when the trees match, otherwise one line that names the item in a and
// what differs. The first tree counts as the one before, the second as the one after: three
// children against two reads ": 3 children, 2 after".
QString treeDifference(const ReportItem& a, const ReportItem& b)
{
    const QString where = a.elementName() + u' ' + a.name();
    // The classes must agree before anything else, because the properties listed for a are read
    // from b as well.
    if (a.metaObject() != b.metaObject())
        return where + QStringLiteral(": kind ") + b.elementName();
    // The values are compared as QVariants, so a type of our own such as Frame needs an == for
    // equal values to count as equal.
    for (const QMetaProperty& p : storedProperties(*a.metaObject()))
        if (p.read(&a) != p.read(&b))
            return where + QStringLiteral(": property ") + QString::fromLatin1(p.name());
    const auto ac = a.childItems<ReportItem>();
    const auto bc = b.childItems<ReportItem>();
    if (ac.size() != bc.size())
        return where + QStringLiteral(": %1 children, %2 after").arg(ac.size()).arg(bc.size());
    // Children are paired by position, so two bands in swapped order count as a difference. The
    // sizes are known to be equal by now, which keeps bc[i] in range.
    for (std::size_t i = 0; i < ac.size(); ++i) {
        const QString difference = treeDifference(*ac[i], *bc[i]);
        if (!difference.isEmpty())
            return difference;
    }
    return {};
}

} // namespace sestava::test
