#pragma once
// Base of the export components. Each one placed on a window makes its
// format available in the preview's export menu for as long as it lives.

#include "page/prepared_report.h"

#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace sestava::rep {

class TrepExportFilter : public QObject {
    Q_OBJECT
public:
    explicit TrepExportFilter(QObject* owner);
    ~TrepExportFilter() override;

    // Shared settings of every export.
    bool UseFileCache = true;
    bool ShowProgress = true;
    bool OverwritePrompt = false;
    bool DataOnly = false;

    virtual QString formatId() const = 0;      // "pdf"
    virtual QString caption() const = 0;       // "PDF soubor" (menu text)
    virtual QString fileSuffix() const = 0;    // "pdf"
    virtual QString fileFilter() const = 0;    // "PDF soubory (*.pdf)"

    // Takes the last used options from the engine's settings store.
    virtual void loadOptions(QSettings& settings) = 0;
    // Asks for the format's options where it has any (true: go on) and keeps
    // them in the store as the last used ones.
    virtual bool editOptions(QWidget* parent, QSettings& settings) = 0;
    // Writes the whole report to `path` atomically, never over one of
    // `readFiles`; false with a Czech message in `error`.
    virtual bool exportToFile(const page::PreparedReport& report, const QString& path, QString* error,
                              QWidget* progressParent) = 0;

    // The template and the files its report reads: no export may replace them.
    QStringList readFiles;

    // Every export component alive, in creation order.
    static std::vector<TrepExportFilter*> registered();
    static TrepExportFilter* registered(const QString& formatId);
};

} // namespace sestava::rep
