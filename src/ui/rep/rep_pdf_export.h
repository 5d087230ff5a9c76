/*
 * Declares the PDF format's settings as properties that the export base reads and writes by name.
 * The members hold the component's values; stored settings and the options dialog replace them
 * through setOptions().
 */
#pragma once
// The PDF export component.

#include "rep/rep_export_filter.h"

namespace sestava::rep {

// A property's name has to equal the format's option name. If they differ, the base keeps the
// option among its nameless others and the member has no effect on the export.
class TrepPDFExport : public TrepExportFilter {
    Q_OBJECT
    Q_PROPERTY(bool PrintOptimized MEMBER PrintOptimized)
    Q_PROPERTY(bool Outline MEMBER Outline)
    Q_PROPERTY(bool Background MEMBER Background)
    Q_PROPERTY(bool HTMLTags MEMBER HTMLTags)
    Q_PROPERTY(int Quality MEMBER Quality)
    Q_PROPERTY(QString Author MEMBER Author)
    Q_PROPERTY(QString Subject MEMBER Subject)
    Q_PROPERTY(QString ProtectionFlags MEMBER ProtectionFlags)
    Q_PROPERTY(bool HideToolbar MEMBER HideToolbar)
    Q_PROPERTY(bool HideMenubar MEMBER HideMenubar)
    Q_PROPERTY(bool HideWindowUI MEMBER HideWindowUI)
    Q_PROPERTY(bool FitWindow MEMBER FitWindow)
    Q_PROPERTY(bool CenterWindow MEMBER CenterWindow)
    Q_PROPERTY(bool PrintScaling MEMBER PrintScaling)
public:
    explicit TrepPDFExport(QObject* owner);

    // These starting values apply until setOptions() or the program sets others.
    bool PrintOptimized = false;
    bool Outline = false;
    bool Background = false;
    bool HTMLTags = true;
    int Quality = 95;
    QString Author = QStringLiteral("Sestava");
    QString Subject = QStringLiteral("Sestava PDF export");
    // What a reader may do: any of "print,modify,copy,annotate"; less than
    // all encrypts the file.
    QString ProtectionFlags = QStringLiteral("print,modify,copy,annotate");
    bool HideToolbar = false;
    bool HideMenubar = false;
    bool HideWindowUI = false;
    bool FitWindow = false;
    bool CenterWindow = false;
    bool PrintScaling = false;
};

} // namespace sestava::rep
