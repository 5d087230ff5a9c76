/*
 * Picks one picture for an embedded document and prints it centred in the object's box, followed
 * by the frame. The choice is made when the filler is constructed and again in fill() when
 * takeChanged() reports a change; otherwise printing just places the stored image id. A preview
 * comes first, then the embedded bytes, then the linked file.
 */
#include "objects/document_filler.h"

#include "objects/document_object.h"
#include "objects/frame_output.h"

namespace sestava {

DocumentFiller::DocumentFiller(const DocumentObject& object, FillCompiler& compiler)
    : ObjectFiller(object)
    , m_document(object)
{
    compile(compiler);
}

void DocumentFiller::fault(FillCompiler& compiler, const QString& message) const
{
    Diagnostic d;
    d.kind = FaultKind::Template;
    d.message = QStringLiteral("Vložený dokument „%1“: %2").arg(m_document.name(), message);
    d.object = m_document.name();
    d.line = m_document.sourcePosition().line;
    d.column = m_document.sourcePosition().column;
    compiler.diagnostics().add(std::move(d));
}

void DocumentFiller::compile(FillCompiler& compiler)
{
    // Dropped first, so that a compile that ends early leaves no picture rather than the previous
    // one.
    m_picture.reset();
    QString error;
    QString linked;
    if (!m_document.file.trimmed().isEmpty()) {
        // Checked even when there is a preview: a bad link is reported and ends the compile with
        // no picture.
        linked = linkedDocumentPath(compiler.templateFolder(), m_document.file, &error);
        if (linked.isEmpty())
            return fault(compiler, error);
    }
    if (!m_document.preview.isEmpty()) {
        m_picture = compiler.images().fromBytes(m_document.preview, &error);
        if (!m_picture)
            fault(compiler, QStringLiteral("náhled dokumentu nelze načíst: %1 Vložte náhled znovu.").arg(error));
        return;
    }
    // A document that is a picture is its own preview; any other prints its frame only.
    QString ignored;
    // A document that cannot be read as a picture is no fault here, so the error text goes unused.
    if (!m_document.data.isEmpty())
        m_picture = compiler.images().fromBytes(m_document.data, &ignored);
    else if (!linked.isEmpty())
        m_picture = compiler.images().fromFile(linked, &ignored);
}

void DocumentFiller::fill(FillContext& context, ObjectOutput& out)
{
    if (takeChanged())
        compile(context.compiler);
    const QRectF box = m_document.geometry();
    out.box = box;
    if (m_picture) {
        const QSizeF natural = context.compiler.images().naturalSize(*m_picture);
        QRectF placed = box;
        // A picture with an empty natural size takes the whole box. Otherwise a 100 x 100 picture
        // in a 50 x 35 box becomes 35 x 35, with 7.5 left blank on either side.
        if (!natural.isEmpty()) {
            const QSizeF fitted = natural.scaled(box.size(), Qt::KeepAspectRatio);
            placed = QRectF(QPointF(box.center().x() - fitted.width() / 2.0, box.center().y() - fitted.height() / 2.0),
                            fitted);
        }
        page::ImageItem item;
        item.object = m_document.name();
        item.image = *m_picture;
        item.box = placed;
        out.items.emplace_back(std::move(item));
    }
    if (hasFrameOrFill(m_document.frame, QColor()))
        out.items.emplace_back(frameItem(m_document.frame, QColor(), box, m_document.name()));
}

} // namespace sestava
