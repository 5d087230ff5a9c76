/*
 * Turns an errno from writing into a Czech message that names the path. Errors about space get
 * advice of their own; the rest get a general sentence with a short reason.
 */
#include "output/write_error.h"

#include <QDir>

#include <cerrno>
#include <cstring>

namespace sestava::output {

// A used-up quota (EDQUOT) and a file over the size limit (EFBIG) count as a lack of space too.
bool isNoSpace(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG;
}

namespace {

QString reasonText(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM: return QStringLiteral("přístup odepřen");
    case EROFS: return QStringLiteral("disk je jen pro čtení");
    case EIO: return QStringLiteral("chyba čtení nebo zápisu na zařízení");
    case ENOENT: return QStringLiteral("složka neexistuje");
    case EISDIR: return QStringLiteral("je to složka");
    case EPIPE: return QStringLiteral("čtenář se odpojil");
    // Codes without a Czech wording show the system's own text, decoded from the local 8-bit
    // encoding.
    default: return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

} // namespace

QString writeErrorText(int errorNumber, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (isNoSpace(errorNumber))
        return QStringLiteral("Na disku (zařízení) s „%1“ není místo: zápis se nevešel. Uvolněte místo, nebo "
                              "zvolte jiný disk.")
            .arg(shown);
    return QStringLiteral("Zápis do „%1“ selhal (%2).").arg(shown, reasonText(errorNumber));
}

} // namespace sestava::output
