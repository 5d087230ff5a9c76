// Makes the seed corpus of the prepared-report and page codec targets: fills
// templates from the fixed fuzz data and writes each as a saved prepared
// report and its first pages as page codec bytes.
//
// fuzz_seed_pages PREPARED_FOLDER PAGE_FOLDER TEMPLATE...

#include "targets/fixed_data.h"
#include "targets/fuzz_support.h"

#include "fill/report_filler.h"
#include "io/report_loader.h"
#include "model/report.h"
#include "page/page_codec.h"
#include "page/prepared_report_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

using namespace sestava;

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PREPARED_FOLDER PAGE_FOLDER TEMPLATE...\n", argv[0]);
        return 2;
    }
    fuzz::startApplication(&argc, &argv, true);
    fuzz::makeFixedData();
    const QString preparedFolder = QString::fromLocal8Bit(argv[1]);
    const QString pageFolder = QString::fromLocal8Bit(argv[2]);
    int failed = 0;
    for (int i = 3; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QString name = QFileInfo(path).completeBaseName();
        Report report;
        Diagnostics diagnostics;
        FillOptions options;
        options.templateFolder = fuzz::scratchFolder();
        page::PreparedReport out;
        QString error;
        if (!io::loadReport(report, path, diagnostics) || !fillReport(report, options, out, diagnostics)
            || !page::savePreparedReport(out, preparedFolder + u'/' + name + QStringLiteral(".pripravena"), &error)) {
            std::fprintf(stderr, "%s: %s%s\n", qPrintable(path), qPrintable(diagnostics.toString()), qPrintable(error));
            ++failed;
            continue;
        }
        for (int p = 0; p < std::min(out.pages().count(), 2); ++p) {
            QFile file(pageFolder + u'/' + name + QStringLiteral("_%1.page").arg(p + 1));
            if (!file.open(QIODevice::WriteOnly) || file.write(page::encodePage(*out.pages().page(p))) < 0)
                ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
