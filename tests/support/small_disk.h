#pragma once
// A tiny tmpfs mounted for one test, to see what a full disk does. Needs
// root and a working mount(2); otherwise skipReason() says why, and the test
// skips with it.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sestava::testing {

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes)
    {
        if (geteuid() != 0) {
            m_skip = QStringLiteral("a full disk needs a tmpfs of our own: run as root");
            return;
        }
        if (!m_dir.isValid()) {
            m_skip = QStringLiteral("no temporary folder for the mount point");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        if (::mount("sestava-test", m_dir.path().toLocal8Bit().constData(), "tmpfs", 0, options.constData()) != 0) {
            m_skip = QStringLiteral("mount of a tmpfs failed (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_dir.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when the disk is mounted.
    const QString& skipReason() const { return m_skip; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_skip;
    bool m_mounted = false;
};

} // namespace sestava::testing
