#pragma once

#include <QString>

namespace brenlux {

// The per-user lock that makes one running Brenlux the owner of the stores and of the
// "reopen" channel. An advisory lock (flock) on a file in the user's runtime folder: it is
// released by the kernel when the holder exits in any way, a crash or SIGKILL included, so a
// stale lock never blocks the next launch. The descriptor is not inherited by launched apps.
//
//   SingleInstanceLock lock;                 // $XDG_RUNTIME_DIR/brenlux.lock
//   switch (lock.tryAcquire()) {
//   case SingleInstanceLock::Status::acquired:      // open the stores, start the "reopen" server
//   case SingleInstanceLock::Status::heldElsewhere: // another Brenlux runs: send "reopen", exit
//   case SingleInstanceLock::Status::failed:        // lock.errorText() says why; run without stores
//   }
//
// Keep the object alive for the whole run; dropping it (or release()) gives the lock up.
class SingleInstanceLock {
public:
    enum class Status { acquired, heldElsewhere, failed };

    explicit SingleInstanceLock(QString path = defaultPath());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Takes the lock without waiting. Answers acquired again when this object already holds it.
    Status tryAcquire();
    void release();
    bool isHeld() const { return m_fd >= 0; }

    const QString& path() const { return m_path; }
    // Why the last tryAcquire() failed; empty otherwise.
    const QString& errorText() const { return m_error; }

    // The lock file in the runtime folder (AppPaths::runtimeDir()); empty when there is none.
    static QString defaultPath();
    // The runtime folder's name for the local socket of the running instance, beside the lock.
    static QString defaultServerName();

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

} // namespace brenlux
