#pragma once
// The files a report reads, so that no output is written over one: the
// template, its SQLite databases, CSV and JSON files and pictures, as far as
// the template names them. A path made by an [insert] is known only when the
// report runs; the -p values that name files stand for those.

#include "model/report.h"

#include <QString>
#include <QStringList>

namespace sestava::run {

// Absolute paths; `values` (the -p values, dialog answers) count when they
// name an existing file, relative to the working folder or the template's.
QStringList filesReportReads(const Report& report, const QString& templatePath, const QStringList& values = {});

} // namespace sestava::run
