/*
 * Walks a whole report and records each structural fault it finds as a diagnostic tied to its
 * item. validateReport runs a Validator into a list of its own, stamps the file name on the
 * findings and passes them on. The Validator goes from the placement and names of items to the
 * data dictionary, then through pages, bands and objects, and last to the dialog pages. A check
 * reports and carries on, and stops early only where bad lengths would make the later geometry
 * meaningless.
 */
#include "io/validator.h"

#include "io/dialog_checks.h"
#include "io/item_description.h"
#include "io/name_check.h"
#include "model/band.h"
#include "model/data_items.h"
#include "model/report.h"
#include "model/report_object.h"
#include "model/report_page.h"
#include "model/style.h"
#include "objects/template_kinds.h"

#include <QDir>

#include <cmath>

namespace sestava::io {

namespace {

// Objects may touch the band's edge within rounding of millimetre values.
constexpr double kEdgeTolerance = 0.01;
// No paper is longer (10 m): a larger length is a slip, and the fill and the
// exports would only count pages or points in vain.
constexpr double kMaxLength = 10000.0;

// Six significant digits hide the noise of binary fractions: 0.1 + 0.2 prints as "0.3 mm", and the
// limit of 10000 still prints without an exponent.
QString mm(double value)
{
    return QString::number(value, 'g', 6) + QStringLiteral(" mm");
}

// Holds references only, so the report and the diagnostics must outlive it.
class Validator {
public:
    Validator(const Report& report, Diagnostics& diagnostics) : m_report(report), m_out(diagnostics) {}

    void run()
    {
        // The order of the calls is the order in which findings are listed. checkNames and
        // checkDialogPages are given m_out and add to it themselves.
        checkPlacement(m_report);
        checkNames(m_report, m_out);
        checkData(*m_report.data());
        if (m_report.pages().empty())
            add(Severity::Warning, m_report,
                QStringLiteral("Šablona nemá žádnou stránku, sestava bude prázdná. Přidejte stránku s pásy."));
        for (const ReportPage* page : m_report.pages())
            checkPage(*page);
        checkDialogPages(m_report, m_out);
    }

private:
    void add(Severity severity, const ReportItem& item, const QString& message)
    {
        m_out.add(itemDiagnostic(item, severity, message));
    }

    void error(const ReportItem& item, const QString& message) { add(Severity::Error, item, message); }

    // A length in mm within what paper can have: 0 to kMaxLength, or as far
    // either way for a position. False (after the error) when it is not.
    bool checkLength(const ReportItem& item, const char* property, double value, bool signedValue = false)
    {
        const double lowest = signedValue ? -kMaxLength : 0.0;
        // Written as a test for what is allowed, so NaN, for which both comparisons are false,
        // falls through to the error. A value of -5 passes as a position but fails as a size;
        // 12000 fails as either.
        if (value >= lowest && value <= kMaxLength)
            return true;
        QString what;
        // NaN needs its own branch first, as it is not below zero and would otherwise be described
        // as out of range.
        if (std::isnan(value))
            what = QStringLiteral("není číslo");
        else if (value < 0.0 && !signedValue)
            what = QStringLiteral("nesmí být záporná (%1)").arg(mm(value));
        else
            what = QStringLiteral("je mimo rozsah, který má papír (%1)").arg(mm(value));
        // One arg() call fills all five places together, so a percent sequence inside an item's
        // description is not taken for a place to fill.
        error(item, QStringLiteral("Délka %1 prvku %2 %3. Zadejte délku od %4 do %5.")
                        .arg(QLatin1String(property), describeItem(item), what, mm(lowest), mm(kMaxLength)));
        return false;
    }

    void checkPlacement(const ReportItem& parent)
    {
        // The kind is tested before the place, so an item of an unknown kind gets one error and
        // not a second one about its parent.
        for (const ReportItem* child : parent.childItems<ReportItem>()) {
            // An item made in code of a kind the registry lacks would be
            // saved, then dropped as unknown when the template is read again.
            if (!templateKinds().find(*child->metaObject()))
                error(*child, QStringLiteral("Prvek %1 není druh, který šablona zná; po uložení by se znovu "
                                             "nenačetl. Nahraďte jej známým druhem objektu.")
                                  .arg(describeItem(*child)));
            else if (!parent.acceptsChild(*child))
                error(*child, QStringLiteral("Prvek %1 nemůže být uvnitř %2. Přesuňte jej na správné místo.")
                                  .arg(describeItem(*child), describeItem(parent)));
            // Goes on below a faulty item too, so that faults deeper down show up in the same run.
            checkPlacement(*child);
        }
    }

    // --- data ---

    void checkData(const DataDictionary& data)
    {
        for (const Connection* c : data.connections())
            checkConnection(*c);
        for (const DataSetItem* d : data.dataSets())
            checkDataSet(data, *d);
        for (const Relation* r : data.relations())
            checkRelation(data, *r);
    }

    void checkConnection(const Connection& c)
    {
        // Trimmed first, so a name made of spaces counts as missing.
        if (c.database.trimmed().isEmpty())
            error(c, QStringLiteral("Připojení %1 nemá zadanou databázi (soubor nebo název databáze).")
                         .arg(describeItem(c)));
        // 0 is let through because it stands for the default port.
        if (c.port < 0 || c.port > 65535)
            error(c, QStringLiteral("Port %1 připojení %2 není platný; zadejte číslo 1 až 65535 nebo 0 pro výchozí.")
                         .arg(c.port)
                         .arg(describeItem(c)));
    }

    // Shared by SQL queries and SQL tables. The name is looked up exactly as it stands, without
    // trimming, so a stray space around a valid name makes it unknown.
    void checkConnectionName(const DataDictionary& data, const DataSetItem& d, const QString& name)
    {
        if (name.isEmpty())
            error(d, QStringLiteral("Datová sada %1 nemá zadané připojení.").arg(describeItem(d)));
        else if (!data.connection(name))
            error(d, QStringLiteral("Datová sada %1 odkazuje na neznámé připojení „%2“. Opravte název nebo "
                                    "připojení přidejte.")
                         .arg(describeItem(d), name));
    }

    void checkDataSet(const DataDictionary& data, const DataSetItem& d)
    {
        // Each kind of data set has its own required fields. A kind that matches none of the four
        // casts passes without a finding.
        if (const auto* query = qobject_cast<const SqlQueryDataSet*>(&d)) {
            checkConnectionName(data, d, query->connection);
            if (query->sql.trimmed().isEmpty())
                error(d, QStringLiteral("Dotaz %1 nemá text SQL.").arg(describeItem(d)));
        } else if (const auto* table = qobject_cast<const SqlTableDataSet*>(&d)) {
            checkConnectionName(data, d, table->connection);
            if (table->table.trimmed().isEmpty())
                error(d, QStringLiteral("Tabulka %1 nemá zadaný název tabulky databáze.").arg(describeItem(d)));
        } else if (const auto* csv = qobject_cast<const CsvDataSet*>(&d)) {
            if (csv->file.trimmed().isEmpty())
                error(d, QStringLiteral("Datová sada %1 nemá zadaný soubor CSV.").arg(describeItem(d)));
            // Counts UTF-16 units: ";" or a tab passes, while an empty separator and ";;" are
            // refused.
            if (csv->separator.size() != 1)
                error(d, QStringLiteral("Oddělovač „%1“ datové sady %2 musí být jeden znak.")
                             .arg(csv->separator, describeItem(d)));
        } else if (const auto* json = qobject_cast<const JsonDataSet*>(&d)) {
            if (json->file.trimmed().isEmpty())
                error(d, QStringLiteral("Datová sada %1 nemá zadaný soubor JSON.").arg(describeItem(d)));
        }
    }

    void checkRelation(const DataDictionary& data, const Relation& r)
    {
        // Both ends are looked up, so a relation with two unknown data sets gives two errors.
        for (const QString& name : {r.master, r.detail})
            if (!data.dataSet(name))
                error(r, QStringLiteral("Vazba %1 odkazuje na neznámou datovou sadu „%2“.").arg(describeItem(r), name));
        // Fields are paired, so the counts must agree: "id,year" against "order_id" is 2 to 1 and
        // fails. Empty parts are skipped, which makes "id,,year" count as 2 and an empty list as
        // 0. Whether the fields exist in the data sets is not looked at here.
        const qsizetype masterCount = r.masterFields.split(u',', Qt::SkipEmptyParts).size();
        const qsizetype detailCount = r.detailFields.split(u',', Qt::SkipEmptyParts).size();
        if (masterCount == 0 || masterCount != detailCount)
            error(r, QStringLiteral("Vazba %1 musí mít stejný (nenulový) počet polí hlavní a podřízené sady "
                                    "(%2 a %3).")
                         .arg(describeItem(r))
                         .arg(masterCount)
                         .arg(detailCount));
    }

    // --- pages, bands, objects ---

    void checkPage(const ReportPage& page)
    {
        const QSizeF size = page.pageSize();
        // checkLength accepts 0, so a custom paper without width or height has to be caught here.
        // Negative sizes are left to checkLength below.
        if (page.paper == ReportPage::Paper::Custom && (page.paperWidth == 0.0 || page.paperHeight == 0.0)) {
            error(page, QStringLiteral("Vlastní rozměr papíru stránky %1 musí být kladný.").arg(describeItem(page)));
            return;
        }
        bool lengthsFit = true;
        // For other paper the stored width and height are not checked.
        if (page.paper == ReportPage::Paper::Custom) {
            // The &= operator evaluates its right side even when lengthsFit is already false, so
            // every bad length of the page is reported. Using && would stop at the first.
            lengthsFit &= checkLength(page, "paperWidth", page.paperWidth);
            lengthsFit &= checkLength(page, "paperHeight", page.paperHeight);
        }
        lengthsFit &= checkLength(page, "leftMargin", page.leftMargin);
        lengthsFit &= checkLength(page, "topMargin", page.topMargin);
        lengthsFit &= checkLength(page, "rightMargin", page.rightMargin);
        lengthsFit &= checkLength(page, "bottomMargin", page.bottomMargin);
        lengthsFit &= checkLength(page, "columnWidth", page.columnWidth);
        lengthsFit &= checkLength(page, "columnGap", page.columnGap);
        // A printable area worked out from such lengths would only bring misleading follow-up
        // errors. The bands of this page are not checked until its lengths are right.
        if (!lengthsFit)
            return;
        const QRectF printable = page.printableRect();
        // An area of exactly zero is refused like a negative one, as nothing could be printed in
        // it.
        if (printable.width() <= 0.0 || printable.height() <= 0.0) {
            error(page, QStringLiteral("Okraje stránky %1 nenechávají žádné místo pro tisk (papír %2 × %3).")
                            .arg(describeItem(page), mm(size.width()), mm(size.height())));
            return;
        }
        // Reported without returning, because the band checks below do not use the column count.
        if (page.columns < 1)
            error(page, QStringLiteral("Počet sloupců stránky %1 musí být alespoň 1.").arg(describeItem(page)));
        for (const Band* band : page.bands())
            checkBand(*band, printable.width());
    }

    void checkBand(const Band& band, double pageWidth)
    {
        // The results are ignored on purpose of listing more: the band's other checks and its
        // objects still follow after a bad length.
        checkLength(band, "height", band.height);
        checkLength(band, "columnWidth", band.columnWidth);
        checkLength(band, "columnGap", band.columnGap);
        if (band.isDataBand())
            checkDataBand(band);
        if (band.type == Band::Type::GroupHeader)
            checkGroupHeader(band);
        for (const ReportObject* object : band.objects())
            checkObject(*object, band, pageWidth);
        // Nested bands get the same page width, while their objects are measured against the
        // height of the band that holds them.
        for (const Band* sub : band.subBands())
            checkBand(*sub, pageWidth);
    }

    void checkDataBand(const Band& band)
    {
        // An empty name is no error in itself, since a band can print a fixed number of rows
        // instead.
        if (!band.dataSet.isEmpty() && !m_report.data()->dataSet(band.dataSet))
            error(band, QStringLiteral("Pás %1 odkazuje na neznámou datovou sadu „%2“. Opravte název nebo sadu "
                                       "přidejte.")
                            .arg(describeItem(band), band.dataSet));
        // A negative count is an error whether or not there is a data set. A count of 0 draws the
        // warning only when there is no data set either.
        if (band.rowCount < 0)
            error(band, QStringLiteral("Počet řádků pásu %1 nesmí být záporný.").arg(describeItem(band)));
        else if (band.dataSet.isEmpty() && band.rowCount == 0)
            add(Severity::Warning, band,
                QStringLiteral("Datový pás %1 nemá datovou sadu ani počet řádků, vytiskne se jednou. Zadejte "
                               "datovou sadu, nebo počet řádků (rowCount).")
                    .arg(describeItem(band)));
        if (band.columns < 1)
            error(band, QStringLiteral("Počet sloupců pásu %1 musí být alespoň 1.").arg(describeItem(band)));
    }

    void checkGroupHeader(const Band& band)
    {
        // Looks only for a missing condition; a wrong expression is not found here.
        if (band.condition.trimmed().isEmpty())
            error(band, QStringLiteral("Záhlaví skupiny %1 nemá podmínku (výraz, jehož změna začíná novou skupinu).")
                            .arg(describeItem(band)));
        // Either one is enough. With nested groups the outer header needs only the inner one, and
        // the inner header is checked in its turn when checkBand descends.
        if (!band.subBand(Band::Type::MasterData) && !band.subBand(Band::Type::GroupHeader))
            error(band, QStringLiteral("Záhlaví skupiny %1 neobsahuje datový pás ani vnořenou skupinu, nemá co "
                                       "seskupit.")
                            .arg(describeItem(band)));
    }

    void checkObject(const ReportObject& object, const Band& band, double pageWidth)
    {
        // Positions may be negative: a `left` of -5 passes here and only draws a warning below,
        // while -12000 is an error.
        bool lengthsFit = checkLength(object, "left", object.left, true);
        lengthsFit &= checkLength(object, "top", object.top, true);
        lengthsFit &= checkLength(object, "width", object.width);
        lengthsFit &= checkLength(object, "height", object.height);
        if (!lengthsFit)
            return;
        // In a band 20 mm high, an object at 15 with a height of 5.005 ends at 20.005 and passes,
        // being within 20.01; with a height of 5.02 it ends at 20.02 and draws the warning.
        if (object.top < -kEdgeTolerance || object.top + object.height > band.height + kEdgeTolerance)
            add(Severity::Warning, object,
                QStringLiteral("Objekt %1 přesahuje výšku pásu %2 (pás má %3, objekt sahá od %4 do %5).")
                    .arg(describeItem(object), describeItem(band), mm(band.height), mm(object.top),
                         mm(object.top + object.height)));
        // `left` is compared with 0 and the printable width, not the paper's: on 190 mm, an object
        // at 180 that is 15 wide reaches 195 and is reported.
        if (object.left < -kEdgeTolerance || object.left + object.width > pageWidth + kEdgeTolerance)
            add(Severity::Warning, object,
                QStringLiteral("Objekt %1 přesahuje šířku tisknutelné plochy stránky (%2, objekt sahá od %3 do %4).")
                    .arg(describeItem(object), mm(pageWidth), mm(object.left), mm(object.left + object.width)));
        // Only a warning, because the object can still be drawn with its own look. An empty name
        // means that no style is asked for.
        if (!object.style.isEmpty() && !m_report.style(object.style))
            add(Severity::Warning, object,
                QStringLiteral("Objekt %1 odkazuje na neznámý styl „%2“; použije vlastní vzhled.")
                    .arg(describeItem(object), object.style));
    }

    const Report& m_report;
    Diagnostics& m_out;
};

} // namespace

bool validateReport(const Report& report, Diagnostics& diagnostics)
{
    // A separate list keeps the result about this report alone: errors already in `diagnostics`
    // from elsewhere do not make it false.
    Diagnostics found;
    Validator(report, found).run();
    // Taken by value, because the file name is set on the copy before it is moved on.
    for (Diagnostic d : found.items()) {
        d.file = QDir::toNativeSeparators(report.fileName());
        diagnostics.add(std::move(d));
    }
    return !found.hasErrors();
}

} // namespace sestava::io
