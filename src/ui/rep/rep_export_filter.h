#pragma once
// Base of the export components. Each one placed on a window makes its
// format of the export registry available in the preview's export menu for
// as long as it lives, and holds that format's settings: its own as members
// with a Q_PROPERTY named as the format's option ("Outline", "Resolution"),
// the rest as the user last chose them. A component whose format is not in
// the registry shows nowhere; one that makes no file of its own (mail) says
// itself whether it can be offered.

#include "export/core/export_options.h"
#include "export/core/exporter.h"
#include "page/prepared_report.h"

#include <QIcon>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace sestava::rep {

class TrepExportFilter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool UseFileCache MEMBER UseFileCache)
    Q_PROPERTY(bool ShowProgress MEMBER ShowProgress)
    Q_PROPERTY(bool OverwritePrompt MEMBER OverwritePrompt)
    Q_PROPERTY(bool DataOnly MEMBER DataOnly)
public:
    TrepExportFilter(QObject* owner, QString formatId);
    ~TrepExportFilter() override;

    // Shared settings of every export. Pages are always read one at a time
    // from the report's page store; UseFileCache is carried for the component.
    bool UseFileCache = true;
    bool ShowProgress = true;    // progress with a cancel button
    bool OverwritePrompt = false; // ask before replacing a file (it is replaced whole either way)
    bool DataOnly = false;       // only data bands and their headers and footers

    QString formatId() const { return m_formatId; } // "pdf", as the registry knows it
    // The format, nullptr while the registry has none of this id.
    const exporting::Exporter* exporter() const;
    // Whether the preview offers it: its format is registered.
    virtual bool available() const { return exporter() != nullptr; }
    virtual QString caption() const; // "PDF soubor" (menu text)
    QString fileSuffix() const; // "pdf"
    QString fileFilter() const; // "Soubory PDF (*.pdf)"
    virtual QIcon icon() const;

    // Every setting of the format the component holds (the members and the
    // last used others); settings it holds nothing for take their defaults.
    exporting::ExportOptions options() const;
    // Sets members by name and keeps the others.
    void setOptions(const exporting::ExportOptions& options);

    // Takes the last used settings from the engine's settings store, and
    // keeps them there; neither when the component remembers nothing.
    void loadOptions(QSettings& settings);
    void saveOptions(QSettings& settings) const;
    virtual bool remembersOptions() const { return true; }
    // Shows the format's settings (true: go on) and keeps them in the store
    // as the last used ones. A format without settings asks nothing.
    virtual bool editOptions(QWidget* parent, QSettings& settings);

    // False when, with its settings, the export goes elsewhere than to a file
    // the user names (a printer queue): the preview asks for no file name
    // but chooseDestination() instead.
    virtual bool writesFile() const { return true; }
    // Asks where such an export goes (true: go on) and remembers it.
    virtual bool chooseDestination(QWidget* parent, QSettings& settings);

    // With OverwritePrompt, asks before an export replaces files that exist
    // (the main one or, for a file per page, any page's); true: go on.
    bool confirmOverwrite(QWidget* parent, const QString& path, int pageCount) const;
    // Writes the whole report to `path`, never over one of `readFiles`: the
    // files appear only when all are whole. False with a Czech message in
    // `error`, or with `error` empty when the user cancelled.
    virtual bool exportToFile(const page::PreparedReport& report, const QString& path, QString* error,
                              QWidget* progressParent);

    // The template and the files its report reads: no export may replace them.
    QStringList readFiles;
    // The name the report goes out under, without a suffix ("sestava").
    QString documentName = QStringLiteral("sestava");

    // Every export component alive that is available, in creation order.
    static std::vector<TrepExportFilter*> registered();
    static TrepExportFilter* registered(const QString& formatId);

protected:
    // The store's group of this component's settings: "PDFExport".
    QString settingsGroup() const;

private:
    QString m_formatId;
    exporting::ExportOptions m_others; // settings without a member
};

} // namespace sestava::rep
