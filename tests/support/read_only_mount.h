#pragma once
// A real read-only drive inside a test's temporary folder: an empty tmpfs mounted read-only, so
// that writing there fails even for root (CI runs the tests as root). Mounting needs root; where
// the system refuses it, mounted() is false and why() says so, for the test to skip with.
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class TReadOnlyMount {
  public:
    explicit TReadOnlyMount(const QString& folder) : m_folder(folder) {
        if (!QDir().mkpath(folder)) {
            m_why = QStringLiteral("cannot create the mount point %1").arg(folder);
            return;
        }
        const QByteArray path = QFile::encodeName(folder);
        if (::mount("tmpfs", path.constData(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC,
                    "size=64k") == 0) {
            m_mounted = true;
            return;
        }
        m_why = QStringLiteral("a read-only tmpfs cannot be mounted here (%1); it needs root")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Detached at once even while a file there is open, so that the temporary folder can go.
    ~TReadOnlyMount() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    TReadOnlyMount(const TReadOnlyMount&) = delete;
    TReadOnlyMount& operator=(const TReadOnlyMount&) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_folder; }

  private:
    QString m_folder;
    bool m_mounted = false;
    QString m_why;
};
