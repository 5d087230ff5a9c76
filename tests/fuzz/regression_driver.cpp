// Runs a fuzz target's entry function over files, without libFuzzer, for
// the normal test suite: every input that once crashed, hung or took too
// much memory, and the seed corpus. Each input has a time bound and the
// whole process an address-space bound, so a fault that comes back fails
// the test instead of hanging it or filling the machine.
//
// regression_driver SECONDS_PER_INPUT MEMORY_MB PATH...

#include "targets/fuzz_support.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SESTAVA_SANITIZER_SHADOW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SESTAVA_SANITIZER_SHADOW 1
#endif
#endif

namespace {

char current[4096];

void say(const char* message)
{
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, message, std::strlen(message));
    written = write(STDERR_FILENO, current, std::strlen(current));
    written = write(STDERR_FILENO, "\n", 1);
}

void onAlarm(int)
{
    say("input runs too long: ");
    _exit(3);
}

// Names the input, then dies of the signal as it would have.
void onCrash(int signal)
{
    say("input crashes: ");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

QStringList inputFiles(const QString& path)
{
    if (QFileInfo(path).isFile())
        return {path};
    QStringList files;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SECONDS_PER_INPUT MEMORY_MB PATH...\n", argv[0]);
        return 2;
    }
    const unsigned seconds = unsigned(std::atoi(argv[1]));
#ifndef SESTAVA_SANITIZER_SHADOW
    // The address and thread sanitizers reserve terabytes of shadow memory;
    // without them the address space is the bound.
    const rlim_t bound = rlim_t(std::atoll(argv[2])) << 20;
    const rlimit limit{bound, bound};
    setrlimit(RLIMIT_AS, &limit);
#endif
    std::signal(SIGALRM, onAlarm);
    for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, onCrash);

    int initArgc = 1;
    char** initArgv = argv;
    LLVMFuzzerInitialize(&initArgc, &initArgv);

    int count = 0;
    for (int i = 3; i < argc; ++i) {
        for (const QString& file : inputFiles(QString::fromLocal8Bit(argv[i]))) {
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                return 2;
            }
            const QByteArray bytes = in.readAll();
            std::snprintf(current, sizeof current, "%s", file.toLocal8Bit().constData());
            alarm(seconds);
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
            alarm(0);
            ++count;
        }
    }
    std::printf("%d inputs passed\n", count);
    return count > 0 ? 0 : 1;
}
