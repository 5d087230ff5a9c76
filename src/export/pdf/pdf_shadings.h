#pragma once
// The colour gradients of a PDF document: one shading resource per kind and
// pair of colours, defined on a unit axis (linear) or unit circle (radial)
// that each use maps onto its item with a matrix, so that a page of equal
// gradients shares one object.

#include "page/page_items.h"

#include <QByteArray>

#include <vector>

namespace sestava::pdf {

class PdfBytes;
class PdfFile;

class PdfShadingSet {
public:
    // The resource name ("Sh1") of the shading for these colours.
    const QByteArray& use(page::GradientKind kind, QRgb start, QRgb end);

    void writeAll(PdfFile& file);
    // "/Sh1 12 0 R ..." for the resource dictionary.
    void appendResources(PdfBytes& out) const;

private:
    struct Entry {
        page::GradientKind kind;
        QRgb start, end;
        QByteArray name;
        int object = 0;
    };
    std::vector<Entry> m_entries;
};

} // namespace sestava::pdf
