#pragma once
// Compares a rendered picture with a reference PNG kept in the source tree,
// within a tolerance for antialiasing. SESTAVA_UPDATE_GOLDEN=1 writes the
// reference instead, as for the golden dumps: regenerate on purpose, then
// look at the pictures before committing them.

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace sestava::testing {

// Empty when `actual` matches the reference: at most `maxShare` (0-1) of
// its pixels may differ by more than a quarter of the range in a channel
// (antialiasing, a rasteriser's rounding). Else says what differs.
inline QString compareWithReference(const QImage& actual, const QString& referenceFile, double maxShare)
{
    const QImage rgb = actual.convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIntValue("SESTAVA_UPDATE_GOLDEN") == 1)
        return rgb.save(referenceFile, "PNG") ? QString() : QStringLiteral("cannot write ") + referenceFile;
    const QImage expected = QImage(referenceFile).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull())
        return QStringLiteral("no reference image ") + referenceFile;
    if (expected.size() != rgb.size())
        return QStringLiteral("size %1x%2, reference %3x%4")
            .arg(rgb.width()).arg(rgb.height()).arg(expected.width()).arg(expected.height());
    constexpr int threshold = 64;
    int off = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const QRgb* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (std::abs(qRed(a[x]) - qRed(e[x])) > threshold || std::abs(qGreen(a[x]) - qGreen(e[x])) > threshold
                || std::abs(qBlue(a[x]) - qBlue(e[x])) > threshold)
                ++off;
        }
    }
    const double share = double(off) / std::max(1, rgb.width() * rgb.height());
    if (share <= maxShare)
        return {};
    return QStringLiteral("%1 of the pixels differ from %2 (at most %3 may)").arg(share).arg(referenceFile).arg(maxShare);
}

} // namespace sestava::testing
