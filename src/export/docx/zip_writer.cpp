/*
 * Collects entries and turns them into a zip archive held in memory, with a libzip buffer in place
 * of a file. The constructor opens the archive over that buffer, add() queues entries, and
 * finish() closes the archive and copies the result out of the buffer. A failed opening is kept as
 * text and reported by a later add() or finish(), since the constructor has no way to return it.
 */
#include "export/docx/zip_writer.h"

#include <zip.h>

namespace sestava::exporting {

using namespace Qt::StringLiterals;

namespace {

QString zipErrorText(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

} // namespace

struct ZipWriter::Impl {
    zip_source_t* buffer = nullptr; // the archive's bytes, kept past zip_close
    zip_t* archive = nullptr;
    // libzip reads the entries only when the archive is closed.
    std::deque<QByteArray> contents;
    QString openError;

    // An archive is still set here only if finish() was not called or failed; it is then dropped
    // without being written. The buffer has a reference of its own, so it is released separately.
    ~Impl()
    {
        if (archive)
            zip_discard(archive);
        if (buffer)
            zip_source_free(buffer);
    }
};

ZipWriter::ZipWriter()
    : d(std::make_unique<Impl>())
{
    zip_error_t error;
    zip_error_init(&error);
    d->buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (d->buffer) {
        // A successful open takes over the caller's reference to the source. Without the extra one
        // taken below, zip_close would free the buffer that finish() still has to read.
        d->archive = zip_open_from_source(d->buffer, ZIP_TRUNCATE, &error);
        if (d->archive)
            zip_source_keep(d->buffer);
    }
    if (!d->archive)
        d->openError = zipErrorText(&error);
    zip_error_fini(&error);
}

ZipWriter::~ZipWriter() = default;

bool ZipWriter::add(const QString& name, QByteArray contents, QString* error, bool stored)
{
    if (!d->archive) {
        *error = u"Nelze začít archiv ZIP: %1"_s.arg(d->openError);
        return false;
    }
    // libzip gets only a pointer, and the final 0 tells it not to free the data. The bytes must
    // therefore stay in place until the close; a deque does not move its elements when it grows at
    // the end.
    d->contents.push_back(std::move(contents));
    const QByteArray& data = d->contents.back();
    zip_source_t* source = zip_source_buffer(d->archive, data.constData(), zip_uint64_t(data.size()), 0);
    const QByteArray entryName = name.toUtf8();
    const zip_int64_t index = source ? zip_file_add(d->archive, entryName.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
    // The archive owns the source once zip_file_add succeeds; after a failure it is still ours to
    // free.
    if (index < 0) {
        if (source)
            zip_source_free(source);
        *error = u"Nelze přidat „%1“ do archivu ZIP: %2"_s.arg(name, QString::fromLocal8Bit(zip_strerror(d->archive)));
        return false;
    }
    zip_set_file_compression(d->archive, zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    return true;
}

bool ZipWriter::finish(QByteArray* archive, QString* error)
{
    if (!d->archive) {
        *error = u"Nelze začít archiv ZIP: %1"_s.arg(d->openError);
        return false;
    }
    if (zip_close(d->archive) != 0) {
        *error = u"Archiv ZIP nelze dokončit: %1"_s.arg(QString::fromLocal8Bit(zip_strerror(d->archive)));
        return false;
    }
    // A successful zip_close has freed the archive, so the pointer is cleared to keep the
    // destructor from discarding it again. The entries' bytes may go only now.
    d->archive = nullptr;
    d->contents.clear();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(d->buffer, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || zip_source_open(d->buffer) != 0) {
        *error = u"Archiv ZIP nelze přečíst z paměti: %1"_s.arg(zipErrorText(zip_source_error(d->buffer)));
        return false;
    }
    archive->resize(qsizetype(stat.size));
    const zip_int64_t read = zip_source_read(d->buffer, archive->data(), stat.size);
    zip_source_close(d->buffer);
    if (read != zip_int64_t(stat.size)) {
        *error = u"Archiv ZIP nelze přečíst z paměti: %1"_s.arg(zipErrorText(zip_source_error(d->buffer)));
        return false;
    }
    return true;
}

} // namespace sestava::exporting
