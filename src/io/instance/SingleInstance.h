#pragma once

#include "io/instance/SingleInstanceLock.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace brenlux {

// One running Brenlux per user. The first process takes the lock and listens on a local
// socket beside it; a later launch finds the lock held, sends "reopen" over the socket and
// is told to exit. The socket is made readable by the user alone, and the server reads one
// short line per connection and nothing else.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    enum class Role {
        // This process is the one instance; reopenRequested() reports later launches.
        primary,
        // Another instance runs and was asked to reopen; this process should exit.
        secondary,
        // The lock could not be taken at all (no runtime folder, say): run alone, unguarded.
        unguarded,
    };

    explicit SingleInstance(QString lockPath = SingleInstanceLock::defaultPath(),
                            QString serverName = SingleInstanceLock::defaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or reaches the running instance. A secondary waits up to `reachTimeoutMs`
    // for the holder's server to answer (it may still be starting).
    Role start(int reachTimeoutMs = 3000);

    const QString& errorText() const { return m_error; }
    bool isListening() const;
    // The lock this instance holds (held only when start() answered primary); the stores open with it.
    const SingleInstanceLock& lock() const { return m_lock; }

    // Sends one "reopen" line to the server named `serverName` when its listener runs as this
    // user (the kernel's peer credentials); answers whether it was delivered.
    static bool sendReopen(const QString& serverName, int timeoutMs);

Q_SIGNALS:
    void reopenRequested();

private:
    void listen();
    void acceptConnections();

    SingleInstanceLock m_lock;
    QString m_serverName;
    QLocalServer* m_server = nullptr;
    QString m_error;
};

} // namespace brenlux
