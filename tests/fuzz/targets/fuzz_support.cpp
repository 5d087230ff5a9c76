#include "fuzz_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace sestava::fuzz {

namespace {
std::unique_ptr<QTemporaryDir> scratch;
} // namespace

void startApplication(int* argc, char*** argv, bool gui)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*=false");
    // Scripts may take this much before they are stopped; a fuzzer run is
    // bounded at 2 GB and the fill's own bound should be met first.
    qputenv("SESTAVA_SCRIPT_MEMORY_MB", "256");
    // Never destroyed: libFuzzer leaves through exit(), after Qt's own
    // globals are gone.
    if (gui)
        new QGuiApplication(*argc, *argv);
    else
        new QCoreApplication(*argc, *argv);
    scratch = std::make_unique<QTemporaryDir>();
}

QString scratchFolder()
{
    return scratch->path();
}

QString writeScratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = scratch->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write a scratch file", path);
    return path;
}

QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "fuzz property broken: %s\n%s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

} // namespace sestava::fuzz
