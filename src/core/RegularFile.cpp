#include "core/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenlux {

RegularFile::RegularFile(int descriptor, qint64 size)
    : m_descriptor(descriptor)
    , m_size(size)
{
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_size(other.m_size)
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_size = other.m_size;
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

std::variant<RegularFile, std::monostate, FileReadError> RegularFile::open(const QString& path, qint64 maxBytes)
{
    if (path.isEmpty()) {
        return std::monostate {};
    }
    const QByteArray name = QFile::encodeName(path);
    const auto failure = [](int error) -> std::variant<RegularFile, std::monostate, FileReadError> {
        if (error == ENOENT || error == ENOTDIR) {
            return std::monostate {};
        }
        return FileReadError::unreadable;
    };
    // Whatever is not a regular file is refused before it is opened (opening some devices does
    // something).
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        return failure(errno);
    }
    if (!S_ISREG(before.st_mode)) {
        return FileReadError::unreadable;
    }
    // Something else may be put at the path before the open. O_NONBLOCK: opening a pipe without
    // a writer, or a device, returns at once instead of waiting; fstat then refuses it.
    int descriptor = -1;
    do {
        descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return failure(errno);
    }
    RegularFile file(descriptor, 0);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        return FileReadError::unreadable;
    }
    if (info.st_size > maxBytes) {
        return FileReadError::tooLarge;
    }
    // Reads of a regular file do not honour O_NONBLOCK; turn it off so that none is short for it.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0) {
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    }
    file.m_size = info.st_size;
    return file;
}

QString RegularFile::openedPath() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(m_descriptor);
}

std::optional<QByteArray> RegularFile::readAll(qint64 maxBytes) const
{
    QByteArray bytes;
    char buffer[65536];
    off_t offset = 0;
    while (bytes.size() <= maxBytes) {
        const ssize_t count = ::pread(m_descriptor, buffer, sizeof buffer, offset);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer, count);
        offset += count;
    }
    return bytes;
}

SmallFileRead readSmallFile(const QString& path, qint64 maxBytes)
{
    auto opened = RegularFile::open(path, maxBytes);
    if (auto* error = std::get_if<FileReadError>(&opened)) {
        return *error;
    }
    if (std::holds_alternative<std::monostate>(opened)) {
        return std::monostate {};
    }
    // A file that grew past the limit since it was opened is still refused.
    auto bytes = std::get<RegularFile>(opened).readAll(maxBytes);
    if (!bytes) {
        return FileReadError::unreadable;
    }
    if (bytes->size() > maxBytes) {
        return FileReadError::tooLarge;
    }
    return std::move(*bytes);
}

} // namespace brenlux
