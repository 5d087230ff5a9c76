#pragma once
// Settings of the PDF export (the export component's properties).

#include "export/core/item_filter.h"

#include <QString>

namespace sestava {

struct PdfPermissions {
    bool print = true;
    bool modify = true;
    bool copy = true;
    bool annotate = true;

    // With everything allowed the file is written without encryption.
    bool allowsAll() const { return print && modify && copy && annotate; }
};

struct PdfOptions {
    QString title; // empty: the report's own title
    QString author = QStringLiteral("Sestava");
    QString subject = QStringLiteral("Sestava PDF export");
    QString creator;

    bool outline = false; // write the report's outline as bookmarks
    // Carried for the export component; the prepared page already holds the
    // result of both (fills are items, simple HTML became styled runs).
    bool background = false;
    bool htmlTags = true;
    // Carried for the export component: pictures are always written at their
    // full resolution, which is already what a printer needs.
    bool printOptimized = false;
    // Quality of pictures that have to be encoded as JPEG again (a JPEG that
    // cannot be passed through as it is).
    int jpegQuality = 95;

    // Viewer preferences, written as given.
    bool hideToolbar = false;
    bool hideMenubar = false;
    bool hideWindowUI = false;
    bool fitWindow = false;
    bool centerWindow = false;
    bool printScaling = false;

    PdfPermissions permissions;
    // Bands left out (DataOnly).
    exporting::ItemFilter items;
};

} // namespace sestava
