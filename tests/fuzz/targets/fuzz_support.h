#pragma once
// What the fuzz targets share: the application object Qt needs, a scratch
// folder for inputs that the code under test reads only from files, and a
// stop that libFuzzer reports as a crash when a property does not hold.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace sestava::fuzz {

// A QCoreApplication, or with `gui` an offscreen QGuiApplication (fonts,
// images, painting). Call once from LLVMFuzzerInitialize.
void startApplication(int* argc, char*** argv, bool gui);

// A folder private to this process, removed at exit.
QString scratchFolder();

// Writes `bytes` to `name` in the scratch folder and returns its path.
QString writeScratchFile(const QString& name, const QByteArray& bytes);

QByteArray bytesOf(const std::uint8_t* data, std::size_t size);

// Prints `what` and aborts: a broken property, found as a crash.
[[noreturn]] void fail(const char* what, const QString& detail = {});

} // namespace sestava::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
