#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace brenlux {

// Why a file of another program could not be read.
enum class FileReadError {
    tooLarge,
    unreadable, // no rights, not a regular file (a folder, pipe, socket or device), a link loop, or a read error
};

// A regular file opened for reading, links followed. The open never waits: a pipe or a device at
// the path is refused without being read, so a reader on the main thread cannot hang on one.
class RegularFile {
public:
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // The open file, none when nothing is at the path (a dangling link included), or why it
    // cannot be read; files larger than `maxBytes` are refused.
    static std::variant<RegularFile, std::monostate, FileReadError> open(const QString& path, qint64 maxBytes);

    qint64 size() const { return m_size; }
    // A path naming this open file, for a library that opens files by name: opening it opens the
    // file that was checked, whatever has been put at the original path since.
    QString openedPath() const;
    // Up to `maxBytes` from the start; none on a read error.
    std::optional<QByteArray> readAll(qint64 maxBytes) const;

private:
    RegularFile(int descriptor, qint64 size);

    int m_descriptor = -1;
    qint64 m_size = 0;
};

// A small file of another program: its bytes, none when there is no file, or the reason it
// cannot be read. Files larger than `maxBytes` are refused; exactly `maxBytes` is still read.
using SmallFileRead = std::variant<QByteArray, std::monostate, FileReadError>;
SmallFileRead readSmallFile(const QString& path, qint64 maxBytes);

} // namespace brenlux
