// Reads a CSV or JSON file as a data set and walks every row and field, so
// that /usr/bin/time -v shows what holding the file's rows costs (bench/
// file_data_memory runs it).
//
// Usage: bench_file_data csv|json FILE

#include "data/data_environment.h"
#include "model/data_items.h"
#include "model/report.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace sestava;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != u"csv" && args[1] != u"json")) {
        std::fprintf(stderr, "použití: bench_file_data csv|json SOUBOR\n");
        return 2;
    }
    Report report;
    const QFileInfo file(args[2]);
    DataSetItem* item = nullptr;
    if (args[1] == u"csv") {
        auto* csv = new CsvDataSet(report.data());
        csv->file = file.fileName();
        item = csv;
    } else {
        auto* json = new JsonDataSet(report.data());
        json->file = file.fileName();
        item = json;
    }
    item->setName(QStringLiteral("Data"));
    data::DataEnvironment environment(report, file.absolutePath(), nullptr);
    Diagnostics diagnostics;
    if (!environment.prepare(diagnostics) || !environment.dataSet(QStringLiteral("Data"))->open({}, diagnostics)) {
        std::fprintf(stderr, "%s\n", qPrintable(diagnostics.toString()));
        return 1;
    }
    data::DataSource& source = *environment.dataSet(QStringLiteral("Data"));
    long long rows = 0, values = 0;
    const int fields = int(source.fieldNames().size());
    for (bool more = source.first(); more; more = source.next(), ++rows)
        for (int f = 0; f < fields; ++f)
            values += source.value(f).isNull() ? 0 : 1;
    std::printf("%lld rows, %d fields, %lld values\n", rows, fields, values);
    return 0;
}
