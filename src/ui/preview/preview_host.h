#pragma once
// What the preview needs from the program that opened it: printing, the
// export formats it registers, and preparing the report again after a page
// setup. The `rep` layer implements it; tests fake it.

#include "page/prepared_report.h"

#include <QIcon>
#include <QMarginsF>
#include <QSettings>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace sestava::preview {

struct ExportFormat {
    QString id;      // "pdf", "html", ...
    QString caption; // "PDF soubor", shown in the export menu
    QIcon icon;
};

// Paper of the report's pages as the page setup dialog edits it (mm).
struct PageSettings {
    QSizeF paperSize{210.0, 297.0}; // portrait sense
    bool landscape = false;
    QMarginsF margins{10.0, 10.0, 10.0, 10.0};
    QString paperName; // "A4", "A5", "A3", "Letter", "Legal" or "" for custom
};

class PreviewHost {
public:
    virtual ~PreviewHost() = default;

    // Print dialog and printing; currentPage is 0-based; jobName names the
    // job in the printer's queue.
    virtual void print(QWidget* parent, page::PreparedReport& report, int currentPage, const QString& jobName) = 0;

    // In the order of the export menu.
    virtual std::vector<ExportFormat> exportFormats() const = 0;
    // Asks for options and a file name as the format needs (proposing
    // fileBaseName plus the format's suffix), then writes.
    virtual void exportReport(QWidget* parent, page::PreparedReport& report, const QString& formatId,
                              const QString& fileBaseName) = 0;
    // The format with its last-used options, asking only for the file name.
    virtual void quickExport(QWidget* parent, page::PreparedReport& report, const QString& formatId,
                             const QString& fileBaseName) = 0;

    // The page settings of the template's first page, for the page setup dialog.
    virtual PageSettings pageSettings() const = 0;
    // Applies new settings to the template; the preview then prepares again
    // with the work it was attached with.
    virtual void setPageSettings(const PageSettings& settings) = 0;

    // The engine's user settings store (panes, last folders).
    virtual std::unique_ptr<QSettings> settings() const = 0;
};

} // namespace sestava::preview
