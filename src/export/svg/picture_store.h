#pragma once
// Pictures of an SVG or HTML export: encoded in the chosen format, either
// embedded as data: URLs or written as files into a folder beside the main
// file (through the export's sink). A picture used many times is written
// once when `unified`.

#include "page/page_items.h"
#include "page/prepared_report.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <unordered_map>

namespace sestava::exporting {

class ExportSink;

enum class PictureFormat { Png, Jpeg };

struct PictureSettings {
    PictureFormat format = PictureFormat::Png;
    bool embedded = true;
    bool unified = true;
};

class PictureStore {
public:
    PictureStore(const page::PreparedReport& report, PictureSettings settings, ExportSink& sink,
                 const QString& mainPath);

    const PictureSettings& settings() const { return m_settings; }
    // The folder of picture files beside `mainPath`: "zprava.svg" -> "zprava_obrazky".
    static QString folderName(const QString& mainPath);

    // Where an element finds the picture: a data: URL when embedded, else
    // its file's path relative to the main file's folder (written on first
    // use). Empty for a picture that has no pixels; empty with a Czech
    // message in `error` when its file cannot be written.
    QString href(page::ImageId id, QString* error);
    // Pixel size of the picture; empty for one without pixels.
    QSize pixelSize(page::ImageId id) const;

private:
    struct Encoded {
        QByteArray bytes;
        const char* mime = "";
        const char* suffix = "";
    };
    Encoded encode(page::ImageId id) const;

    const page::PreparedReport& m_report;
    PictureSettings m_settings;
    ExportSink& m_sink;
    QString m_folder;     // absolute
    QString m_folderName; // relative to the main file
    int m_files = 0;
    // Files written (unified) or data URLs of recent pictures (embedded; kept
    // few, so that memory does not grow with a report's many pictures).
    std::unordered_map<page::ImageId, QString> m_hrefs;
};

} // namespace sestava::exporting
