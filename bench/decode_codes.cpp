// Reads the Code 128 of every label on each page image given (pdftoppm's
// output) and prints "file<TAB>label<TAB>text", so that bench/run can check
// that every label's code reads back as its row. Labels are read one by one
// (a cut per cell of the sheet's grid): the reader's multi-code search
// asserts on lines that hold several codes.
//
// Usage: bench_decode_codes COLUMNS ROWS WIDTH_MM HEIGHT_MM TOP_MM DPI PNG...

#define ZX_USE_UTF8 // text() as UTF-8
#include <ZXing/ReadBarcode.h>

#include <QCoreApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 8) {
        QTextStream(stderr) << "použití: bench_decode_codes SLOUPCŮ ŘÁDKŮ ŠÍŘKA_MM VÝŠKA_MM HORNÍ_MM DPI PNG...\n";
        return 2;
    }
    const int columns = args[1].toInt();
    const int rows = args[2].toInt();
    const double dotsPerMm = args[6].toDouble() / 25.4;
    const double width = args[3].toDouble() * dotsPerMm;
    const double height = args[4].toDouble() * dotsPerMm;
    const double top = args[5].toDouble() * dotsPerMm;
    QTextStream out(stdout);
    int unreadable = 0;
    for (const QString& path : args.mid(7)) {
        const QImage page = QImage(path).convertToFormat(QImage::Format_Grayscale8);
        if (page.isNull()) {
            QTextStream(stderr) << "nelze přečíst " << path << '\n';
            ++unreadable;
            continue;
        }
        ZXing::DecodeHints hints;
        hints.setFormats(ZXing::BarcodeFormat::Code128);
        hints.setTryRotate(false);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const QImage cell =
                    page.copy(QRectF(column * width, top + row * height, width, height).toRect());
                const ZXing::ImageView view(cell.constBits(), cell.width(), cell.height(), ZXing::ImageFormat::Lum,
                                            int(cell.bytesPerLine()));
                const ZXing::Result result = ZXing::ReadBarcode(view, hints);
                if (result.isValid())
                    out << path << '\t' << row * columns + column << '\t'
                        << QString::fromStdString(result.text()) << '\n';
            }
    }
    return unreadable == 0 ? 0 : 1;
}
