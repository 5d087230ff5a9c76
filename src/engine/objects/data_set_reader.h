#pragma once
// Reads a template data set on its own, for a kind that sums up its rows
// rather than printing one band per row (a chart, a
// cross-table): the data set's query
// parameters and its filter apply as they do for a band. Each read runs the
// data set again from its first row.

#include "fill/object_filler.h"

#include <QString>

#include <utility>
#include <vector>

namespace sestava {

namespace data {
class DataSource;
}

// What the reading kind says when its data set cannot be read: `subject`
// goes before each text; %1 is the data set and, in `walked`, %2 the band.
struct DataSetTexts {
    QString subject;
    QString unknown = QStringLiteral("Objekt čte datovou sadu „%1“, která v šabloně není. Opravte název datové sady.");
    QString walked = QStringLiteral(
        "Objekt čte datovou sadu „%1“, kterou prochází pás „%2“, zatímco se objekt tiskne; otevřít ji znovu by pásu "
        "ztratilo jeho řádek. Dejte objektu vlastní datovou sadu (třeba s parametrem z řádku pásu).");
    QString unopened = QStringLiteral("Datovou sadu „%1“ se nepodařilo otevřít; objekt se vytiskne bez dat.");
};

class DataSetReader {
public:
    explicit DataSetReader(DataSetTexts texts = {});

    // Finds the data set and compiles its parameters and filter. False, with
    // a template error naming `object`, when the data set is not in the
    // template (or the object is filled without data), or when a band walks
    // it while the object prints: reading it again would lose the band's row.
    bool compile(const QString& dataSet, const ReportObject& object, FillCompiler& compiler);

    // Runs the data set; false with a data error naming `object` (once per
    // fill) when it cannot be opened.
    bool open(FillContext& context, const ReportObject& object);
    // The opened source, for its fields.
    data::DataSource& source() const;
    // The first or next row that passes the filter; false after the last.
    bool first(FillContext& context);
    bool next(FillContext& context);

private:
    bool passes(FillContext& context, bool more);

    DataSetTexts m_texts;
    RowFields* m_fields = nullptr;
    int m_set = -1;
    script::ExprId m_filter = -1;
    std::vector<std::pair<QString, script::ExprId>> m_parameters;
    bool m_reported = false;
};

} // namespace sestava
