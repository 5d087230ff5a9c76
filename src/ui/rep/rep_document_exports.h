#pragma once
// The export components of the document and table formats, each with the
// settings of its format as members; the base maps them to the format's
// options by name.

#include "rep/rep_export_filter.h"

namespace sestava::rep {

class TrepHTMLExport : public TrepExportFilter {
    Q_OBJECT
    Q_PROPERTY(bool FixedWidth MEMBER FixedWidth)
    Q_PROPERTY(bool Background MEMBER Background)
    Q_PROPERTY(bool Centered MEMBER Centered)
    Q_PROPERTY(bool EmptyLines MEMBER EmptyLines)
    Q_PROPERTY(bool Print MEMBER Print)
    Q_PROPERTY(QString PictureType MEMBER PictureType)
public:
    explicit TrepHTMLExport(QObject* owner);
    bool FixedWidth = true;
    bool Background = false;
    bool Centered = false;
    bool EmptyLines = true;
    bool Print = false;
    QString PictureType = QStringLiteral("PNG");
};

class TrepXLSExport : public TrepExportFilter {
    Q_OBJECT
    Q_PROPERTY(bool ExportEMF MEMBER ExportEMF)
    Q_PROPERTY(bool AsText MEMBER AsText)
    Q_PROPERTY(bool Background MEMBER Background)
    Q_PROPERTY(bool FastExport MEMBER FastExport)
    Q_PROPERTY(bool PageBreaks MEMBER PageBreaks)
    Q_PROPERTY(bool EmptyLines MEMBER EmptyLines)
    Q_PROPERTY(bool SuppressPageHeadersFooters MEMBER SuppressPageHeadersFooters)
public:
    explicit TrepXLSExport(QObject* owner);
    bool ExportEMF = true;
    bool AsText = false;
    bool Background = true;
    bool FastExport = true;
    bool PageBreaks = true;
    bool EmptyLines = true;
    bool SuppressPageHeadersFooters = false;
};

class TrepXMLExport : public TrepExportFilter {
    Q_OBJECT
    Q_PROPERTY(bool Background MEMBER Background)
    Q_PROPERTY(QString Creator MEMBER Creator)
    Q_PROPERTY(bool EmptyLines MEMBER EmptyLines)
    Q_PROPERTY(bool SuppressPageHeadersFooters MEMBER SuppressPageHeadersFooters)
    Q_PROPERTY(int RowsCount MEMBER RowsCount)
    Q_PROPERTY(QString Split MEMBER Split)
public:
    explicit TrepXMLExport(QObject* owner);
    bool Background = true;
    QString Creator = QStringLiteral("Sestava");
    bool EmptyLines = true;
    bool SuppressPageHeadersFooters = false;
    int RowsCount = 0;
    QString Split = QStringLiteral("None"); // None, RowsCount or Page: when a new sheet starts
};

class TrepDOCXExport : public TrepExportFilter {
    Q_OBJECT
    Q_PROPERTY(bool OpenAfterExport MEMBER OpenAfterExport)
    Q_PROPERTY(QString PictureType MEMBER PictureType)
public:
    explicit TrepDOCXExport(QObject* owner);
    bool OpenAfterExport = false; // opened with the desktop's application once written
    QString PictureType = QStringLiteral("PNG");
};

class TrepSVGExport : public TrepExportFilter {
    Q_OBJECT
    Q_PROPERTY(bool OpenAfterExport MEMBER OpenAfterExport)
    Q_PROPERTY(bool MultiPage MEMBER MultiPage)
    Q_PROPERTY(bool Formatted MEMBER Formatted)
    Q_PROPERTY(QString PictureFormat MEMBER PictureFormat)
    Q_PROPERTY(bool UnifiedPictures MEMBER UnifiedPictures)
    Q_PROPERTY(bool EmbeddedPictures MEMBER EmbeddedPictures)
    Q_PROPERTY(bool EmbeddedCSS MEMBER EmbeddedCSS)
public:
    explicit TrepSVGExport(QObject* owner);
    bool OpenAfterExport = false;
    bool MultiPage = false;
    bool Formatted = false;
    QString PictureFormat = QStringLiteral("PNG");
    bool UnifiedPictures = true;
    bool EmbeddedPictures = true;
    bool EmbeddedCSS = true;
};

class TrepDotMatrixExport : public TrepExportFilter {
    Q_OBJECT
    Q_PROPERTY(int EscModel MEMBER EscModel)
    Q_PROPERTY(bool GraphicFrames MEMBER GraphicFrames)
    Q_PROPERTY(bool SaveToFile MEMBER SaveToFile)
    Q_PROPERTY(bool UseIniSettings MEMBER UseIniSettings)
public:
    explicit TrepDotMatrixExport(QObject* owner);
    int EscModel = 0;
    bool GraphicFrames = false;
    bool SaveToFile = false; // false: the text goes raw to a printer queue the user picks
    bool UseIniSettings = true; // remember the choices in the settings store

    bool remembersOptions() const override { return UseIniSettings; }
    bool writesFile() const override { return SaveToFile; }
    // Asks for the printer queue, offering the last one used.
    bool chooseDestination(QWidget* parent, QSettings& settings) override;
};

} // namespace sestava::rep
