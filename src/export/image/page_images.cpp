/*
 * Renders report pages to images and passes them to an encoder, either a file per page or one tall
 * picture. The tall picture takes two passes over the pages, one to add up the size and one to
 * paint, and both must use the same filter and the same rounding in pixels() for the pages to fit.
 * Files are requested from the sink only after the image is ready.
 */
#include "export/image/page_images.h"

#include "export/core/export_sink.h"
#include "export/core/item_filter.h"
#include "render/page_painter.h"

#include <cmath>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

namespace {

// The largest side every picture format and reader here takes.
constexpr int maxSide = 32000;

// Rounds up so that no part of the page is cut off: 210 mm at 150 dpi is 1240.16, hence 1241. The
// small subtraction stops floating-point noise from turning an exact 150 into 151, and the result
// is at least one pixel.
int pixels(double mm, double dpi)
{
    return std::max(1, int(std::ceil(mm * dpi / 25.4 - 1e-6)));
}

QString tooLarge(int width, int height)
{
    return u"Obrázek by měl %1 × %2 bodů, víc, než obrázkové formáty unesou (%3 bodů na stranu). Zvolte "
           "nižší rozlišení%4."_s.arg(width)
        .arg(height)
        .arg(maxSide)
        .arg(height > maxSide ? u", nebo soubor pro každou stranu (SeparateFiles)"_s : QString());
}

int resolution(const ExportJob& job)
{
    return job.options.value(u"Resolution"_s, 150).toInt();
}

} // namespace

std::vector<ExportOption> pageImageOptions(int defaultDpi)
{
    ExportOption dpi{u"Resolution"_s, u"Rozlišení (bodů na palec)."_s, defaultDpi};
    dpi.minimum = 36;
    dpi.maximum = 1200;
    return {dpi,
            {u"SeparateFiles"_s, u"Každá strana do vlastního souboru (výstup.1.přípona, …); jinak jeden dlouhý "
                                 "obrázek všech stran pod sebou."_s,
             true}};
}

// A null image means failure, with the reason in error. The size is checked before rendering, so
// an oversized page is refused without asking for its memory.
QImage pageImage(const ExportJob& job, const page::PreparedPage& page, double dpi, QString* error)
{
    const int width = pixels(page.size.width(), dpi);
    const int height = pixels(page.size.height(), dpi);
    if (width > maxSide || height > maxSide) {
        *error = tooLarge(width, height);
        return {};
    }
    QImage image = render::renderPageImage(page, job.report, dpi);
    if (image.isNull())
        *error = u"Na obrázek strany nestačí paměť."_s;
    return image;
}

bool writePageImages(const ExportJob& job, const QString& mainPath, ExportSink& sink, const ImageEncoder& encode,
                     QString* error)
{
    const page::PageStore& pages = job.report.pages();
    const int total = pages.count();
    const double dpi = resolution(job);
    const bool separate = job.options.value(u"SeparateFiles"_s, true).toBool();
    const ItemFilter filter = ItemFilter::of(job);

    if (separate) {
        for (int i = 0; i < total; ++i) {
            const auto page = filter.apply(pages.page(i));
            if (!page) {
                *error = pages.errorString().isEmpty() ? u"Stranu %1 nelze přečíst."_s.arg(i + 1) : pages.errorString();
                return false;
            }
            const QImage image = pageImage(job, *page, dpi, error);
            if (image.isNull())
                return false;
            QIODevice* out = sink.create(pageFileName(mainPath, i + 1), error);
            if (!out || !encode(image, *out, error))
                return false;
            // A false step stops the export without setting an error; files of earlier pages have
            // already been handed to the sink.
            if (!job.step(i + 1, total))
                return false;
        }
        return true;
    }

    // One tall image: its size first, then each page painted into its place.
    int width = 1;
    // Summed in 64 bits so that a long report cannot overflow. At 1200 dpi a page of 297 mm takes
    // 14032 pixels: two make 28064 and fit, three make 42096 and are refused.
    qint64 height = 0;
    for (int i = 0; i < total; ++i) {
        const auto page = filter.apply(pages.page(i));
        // Skipped here without a message; the painting pass meets the same page again and reports
        // it.
        if (!page)
            continue;
        width = std::max(width, pixels(page->size.width(), dpi));
        height += pixels(page->size.height(), dpi);
    }
    if (width > maxSide || height > maxSide) {
        *error = tooLarge(width, int(std::min<qint64>(height, INT_MAX)));
        return false;
    }
    // A report without pages still gives a valid image, one white pixel.
    QImage image(width, int(std::max<qint64>(height, 1)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        *error = u"Na obrázek všech stran nestačí paměť. Zvolte soubor pro každou stranu (SeparateFiles)."_s;
        return false;
    }
    // Image resolution is kept in dots per metre: 150 dpi becomes 5906.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        // The painter's scope closes before the image is encoded, so painting has ended by then.
        QPainter painter(&image);
        int top = 0;
        for (int i = 0; i < total; ++i) {
            const auto page = filter.apply(pages.page(i));
            if (!page) {
                *error = pages.errorString().isEmpty() ? u"Stranu %1 nelze přečíst."_s.arg(i + 1) : pages.errorString();
                return false;
            }
            render::PaintOptions options;
            options.scale = dpi / 25.4;
            options.offset = QPointF(0, top);
            painter.save();
            // The clip keeps items that reach over the page's edge from showing on its neighbours.
            painter.setClipRect(QRect(0, top, pixels(page->size.width(), dpi), pixels(page->size.height(), dpi)));
            render::paintPage(painter, *page, job.report, options);
            painter.restore();
            top += pixels(page->size.height(), dpi);
            if (!job.step(i + 1, total))
                return false;
        }
    }
    QIODevice* out = sink.create(mainPath, error);
    return out && encode(image, *out, error);
}

} // namespace sestava::exporting
