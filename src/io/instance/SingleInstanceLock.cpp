#include "io/instance/SingleInstanceLock.h"

#include "core/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenlux {

SingleInstanceLock::SingleInstanceLock(QString path)
    : m_path(std::move(path))
{
}

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

QString SingleInstanceLock::defaultPath()
{
    const QString folder = AppPaths::runtimeDir();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/brenlux.lock");
}

QString SingleInstanceLock::defaultServerName()
{
    const QString folder = AppPaths::runtimeDir();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/brenlux.socket");
}

SingleInstanceLock::Status SingleInstanceLock::tryAcquire()
{
    if (isHeld()) {
        return Status::acquired;
    }
    m_error.clear();
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("no private runtime folder");
        return Status::failed;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
            m_error = QStringLiteral("couldn't create %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            return Status::failed;
        }
    }
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = QStringLiteral("couldn't open %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return Status::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Status::heldElsewhere;
        }
        m_error = QStringLiteral("couldn't lock %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(error)));
        return Status::failed;
    }
    // The holder's pid, for people looking at the file; the lock itself is the flock.
    if (::ftruncate(fd, 0) == 0) {
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        [[maybe_unused]] const ssize_t written = ::write(fd, pid.constData(), size_t(pid.size()));
    }
    m_fd = fd;
    return Status::acquired;
}

void SingleInstanceLock::release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace brenlux
