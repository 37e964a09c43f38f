#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace brenlux::bench {

// VmRSS of a process in KiB, or -1.
qint64 residentKilobytes(qint64 pid);

// One line of a breakdown of a process's resident memory.
struct ResidentShare {
    QString what;
    qint64 kilobytes = 0;
};

// The process's resident memory by kind of mapping, largest first (from /proc/<pid>/smaps):
// anonymous memory (the heap: malloc's arenas, the QML engine, the views and scene graphs),
// thread stacks, shared memory (the X images the windows are drawn into), the Qt libraries,
// the other libraries, the executable, fonts and other files.
std::vector<ResidentShare> residentByKind(qint64 pid);
// The `count` files that hold most resident memory, largest first.
std::vector<ResidentShare> residentFiles(qint64 pid, int count);

} // namespace brenlux::bench
