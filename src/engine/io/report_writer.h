#pragma once
// Writing templates in the "sestava" format (see format.md): a stable order,
// defaults left out, so that files diff well and load -> save gives the
// same bytes.

#include <QByteArray>
#include <QString>

namespace sestava {
class Report;
}

namespace sestava::io {

QByteArray serializeReport(const Report& report);

// Writes atomically: on failure the old file stays and `error` (when given)
// says in Czech what failed.
bool saveReport(const Report& report, const QString& path, QString* error);

// Saves the template encrypted with `password` (see template_cipher.h),
// atomically as saveReport does. The password is used only for the call.
bool saveReportEncrypted(const Report& report, const QString& path, const QString& password, QString* error);

// Writes `bytes` (a template, plain or encrypted) to `path` atomically.
bool writeTemplateFile(const QString& path, const QByteArray& bytes, QString* error);

} // namespace sestava::io
