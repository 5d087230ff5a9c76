#pragma once
// The report template: its own settings and, as children, the data
// dictionary, variables, styles and pages.

#include "model/report_item.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace sestava {

class DataDictionary;
class DialogPage;
class KindRegistry;
class ReportPage;
class Style;
class Variable;

class Report : public ReportItem {
    Q_OBJECT
    Q_CLASSINFO("element", "sestava")
    // Properties stored as child elements ("property" or "property:element").
    Q_CLASSINFO("elementProperties", "script")
    Q_PROPERTY(QString description MEMBER description NOTIFY changed)
    Q_PROPERTY(QString author MEMBER author NOTIFY changed)
    Q_PROPERTY(QDateTime created MEMBER created NOTIFY changed)
    Q_PROPERTY(QDateTime modified MEMBER modified NOTIFY changed)
    Q_PROPERTY(QString scriptLanguage MEMBER scriptLanguage NOTIFY changed)
    // Handlers named here are functions of the script, called by the fill.
    Q_PROPERTY(QString onStart MEMBER onStart NOTIFY changed)
    Q_PROPERTY(QString onEnd MEMBER onEnd NOTIFY changed)
    Q_PROPERTY(int printCopies MEMBER printCopies NOTIFY changed)
    Q_PROPERTY(bool printCollate MEMBER printCollate NOTIFY changed)
    Q_PROPERTY(QString printerName MEMBER printerName NOTIFY changed)
    Q_PROPERTY(QString printPageRange MEMBER printPageRange NOTIFY changed)
    Q_PROPERTY(bool previewOutlineVisible MEMBER previewOutlineVisible NOTIFY changed)
    Q_PROPERTY(bool previewThumbnailsVisible MEMBER previewThumbnailsVisible NOTIFY changed)
    Q_PROPERTY(int previewPageCacheSize MEMBER previewPageCacheSize NOTIFY changed)
    // Stored as the text of a <script> element, not as an attribute.
    Q_PROPERTY(QString script MEMBER script NOTIFY changed)
public:
    explicit Report(QObject* parent = nullptr);

    QString description;
    QString author;
    QDateTime created;
    QDateTime modified;
    QString scriptLanguage = QStringLiteral("JavaScript");
    QString onStart;
    QString onEnd;
    int printCopies = 1;
    bool printCollate = true;
    QString printerName;
    QString printPageRange; // "" for all, else "1,3,5-7"
    bool previewOutlineVisible = false;
    bool previewThumbnailsVisible = false;
    int previewPageCacheSize = 50;
    QString script;

    // The data dictionary child (created with the report, never null).
    DataDictionary* data() const;
    std::vector<ReportPage*> pages() const;
    // Shown in this order before the report is prepared.
    std::vector<DialogPage*> dialogPages() const;
    std::vector<Variable*> variables() const;
    std::vector<Style*> styles() const;
    Style* style(const QString& name) const;
    Variable* variable(const QString& name) const;

    // Removes every child and resets every property to its default, keeping
    // an empty data dictionary (what a load starts from). The file name stays.
    void clear();

    // The file the template was loaded from; empty for a report not from a file.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    bool acceptsChild(const ReportItem& child) const override;

private:
    QString m_fileName;
};

// A copy of the whole template: every item with its stored properties and
// its place in the file, and the file name, so that a fill can work on its
// own copy. Items are created by `kinds` (templateKinds()); nullptr when it
// does not know the kind of one of them.
std::unique_ptr<Report> copyReport(const Report& report, const KindRegistry& kinds);

// A report variable: a name with an expression; the command line (-p) and
// dialog pages may set its value instead.
class Variable : public ReportItem {
    Q_OBJECT
    Q_CLASSINFO("element", "variable")
    Q_PROPERTY(QString expression MEMBER expression NOTIFY changed)
    Q_PROPERTY(QString description MEMBER description NOTIFY changed)
    // Asked before the run when no dialog page sets it: the engine shows
    // its description with an editor for the type of its expression's
    // value, which is the default.
    Q_PROPERTY(bool ask MEMBER ask NOTIFY changed)
public:
    using ReportItem::ReportItem;
    QString expression;
    QString description;
    bool ask = false;
};

} // namespace sestava
