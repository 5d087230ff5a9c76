/*
 * Prints a picture between its background and its frame lines. Compiling picks one source: a fixed
 * picture is loaded then and its id reused, while an expression is evaluated on every row and its
 * value loaded in fill. Either way an optional image id reaches place, which sizes it to the box.
 * A failed load is reported and leaves the picture out, but the fill and frame still print.
 */
#include "objects/picture_filler.h"

#include "objects/frame_output.h"
#include "objects/picture_object.h"

namespace sestava {

PictureFiller::PictureFiller(const PictureObject& object, FillCompiler& compiler)
    : ObjectFiller(object)
    , m_picture(object)
{
    compile(compiler);
}

// Picks one source in the order expression, embedded bytes, file; a later one is not tried when
// the chosen one fails. Both members are cleared first because fill calls this again after a
// change, and an old expression id would hide a new fixed picture.
void PictureFiller::compile(FillCompiler& compiler)
{
    m_expression = -1;
    m_fixed.reset();
    QString error;
    if (!m_picture.expression.trimmed().isEmpty()) {
        m_expression = compiler.compile(m_picture.expression, m_picture, "expression");
    } else if (!m_picture.data.isEmpty()) {
        m_fixed = compiler.images().fromBytes(m_picture.data, &error);
        if (!m_fixed)
            reportMissing(QStringLiteral("vložený obrázek"), error, FaultKind::Template, compiler);
    } else if (!m_picture.file.isEmpty()) {
        const QString path = compiler.resolvePath(m_picture.file);
        m_fixed = compiler.images().fromFile(path, &error);
        if (!m_fixed)
            reportMissing(u'„' + path + u'“', error, FaultKind::Template, compiler);
    }
}

void PictureFiller::reportMissing(const QString& source, const QString& reason, FaultKind kind,
                                  FillCompiler& compiler)
{
    // The key is the source, not the reason: bad bytes from one expression are reported once for
    // all rows, bad file names once per path. Recompiling does not clear the set.
    if (m_reported.contains(source))
        return;
    m_reported.insert(source);
    compiler.diagnostics().error(
        kind,
        QStringLiteral("Obrázek %1 nelze načíst: %2 Objekt se vytiskne prázdný; opravte cestu k obrázku "
                       "(relativní ke složce šablony) nebo jeho obsah.")
            .arg(source, reason),
        m_picture.name());
}

// Reads a QByteArray as picture bytes and any other value as a file name. Null and empty values
// give no picture and no report, so rows without one stay silent.
std::optional<page::ImageId> PictureFiller::fromValue(const QVariant& value, FillCompiler& compiler)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    QString error;
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        if (bytes.isEmpty())
            return std::nullopt;
        auto id = compiler.images().fromBytes(bytes, &error);
        if (!id)
            reportMissing(QStringLiteral("z výrazu „%1“").arg(m_picture.expression), error, FaultKind::Data, compiler);
        return id;
    }
    const QString name = value.toString().trimmed();
    if (name.isEmpty())
        return std::nullopt;
    const QString path = compiler.resolvePath(name);
    auto id = compiler.images().fromFile(path, &error);
    if (!id)
        reportMissing(u'„' + path + u'“', error, FaultKind::Data, compiler);
    return id;
}

void PictureFiller::place(page::ImageId image, FillCompiler& compiler, ObjectOutput& out) const
{
    const QRectF box = out.box;
    const QSizeF natural = compiler.images().naturalSize(image);
    page::ImageItem item;
    item.object = m_picture.name();
    item.image = image;
    // An empty natural size has no aspect to keep, so such a picture fills the box as if
    // stretched.
    if (natural.isEmpty() || m_picture.sizing == PictureObject::Sizing::Stretch) {
        item.box = box;
        out.items.emplace_back(std::move(item));
        return;
    }
    // Clip keeps the natural size. KeepAspect scales up or down: 40 by 20 in a 30 by 30 box
    // becomes 30 by 15, and centring moves it down by 7.5.
    QSizeF size = natural;
    if (m_picture.sizing == PictureObject::Sizing::KeepAspect)
        size = natural.scaled(box.size(), Qt::KeepAspectRatio);
    QPointF topLeft = box.topLeft();
    if (m_picture.center)
        topLeft += QPointF((box.width() - size.width()) / 2.0, (box.height() - size.height()) / 2.0);
    item.box = QRectF(topLeft, size);
    // A centred picture larger than the box has a negative offset, so it is cut equally on
    // opposite sides: 50 wide in 30 starts 10 to the left.
    if (m_picture.sizing == PictureObject::Sizing::Clip && !box.contains(item.box))
        item.clip = box;
    out.items.emplace_back(std::move(item));
}

void PictureFiller::fill(FillContext& context, ObjectOutput& out)
{
    if (takeChanged())
        compile(context.compiler);
    out.box = m_picture.geometry();
    // Background under the picture, frame lines over it.
    if (m_picture.fill.isValid() && m_picture.fill.alpha() > 0)
        out.items.emplace_back(frameItem(Frame{}, m_picture.fill, out.box, m_picture.name()));
    std::optional<page::ImageId> image = m_expression >= 0
        ? fromValue(context.script.evaluate(m_expression), context.compiler)
        : m_fixed;
    if (image)
        place(*image, context.compiler, out);
    if (hasFrameOrFill(m_picture.frame, QColor()))
        out.items.emplace_back(frameItem(m_picture.frame, QColor(), out.box, m_picture.name()));
}

} // namespace sestava
