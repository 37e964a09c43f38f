#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

namespace brenlux {

// One run of one process: its id with its start time, so that a process id the kernel has
// handed to another program is not taken for the old one.
struct ProcessIdentity {
    qint32 pid = 0;
    qint64 startSeconds = 0;      // whole seconds since 1970
    qint32 startMicroseconds = 0; // the part below the second

    bool operator==(const ProcessIdentity&) const = default;
};

size_t qHash(const ProcessIdentity& identity, size_t seed = 0);

// What procfs knows of a process. Every answer is none when the process is gone or unreadable.
namespace ProcessInfo {

// The process's identity from /proc/<pid>/stat and the boot time. None for pid <= 0.
std::optional<ProcessIdentity> identity(qint32 pid);
// Parses the text of /proc/<pid>/stat: the start time in clock ticks after boot (field 22).
std::optional<qint64> startTicksFromStat(const QByteArray& statText);
// Parses the text of /proc/<pid>/stat: the parent's process id (field 4).
std::optional<qint32> parentFromStat(const QByteArray& statText);
// The parent's process id; none when the process is gone or has no parent (pid 1).
std::optional<qint32> parent(qint32 pid);
// The path of the process's executable (/proc/<pid>/exe); empty when it cannot be read.
QString executablePath(qint32 pid);
// The file name of the process's executable (/proc/<pid>/exe, else /proc/<pid>/comm).
QString executableName(qint32 pid);
// The Flatpak application id or the Snap app's desktop id ("<snap>_<app>") from the text of
// /proc/<pid>/cgroup; empty for an ordinary process.
QString sandboxAppIdFromCgroup(const QByteArray& cgroupText);
QString sandboxAppId(qint32 pid);

} // namespace ProcessInfo

} // namespace brenlux
