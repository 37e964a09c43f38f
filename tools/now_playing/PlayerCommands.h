#pragma once

#include <QDBusConnection>
#include <QString>

namespace brenlux::nowplaying {

// Runs one command on the player whose name is owned by `owner` (its unique name). The answers
// are the Exit statuses; every call waits at most `timeoutMs`.
int sendToPlayer(QDBusConnection bus, const QString& owner, int command, int timeoutMs);
int seekPlayer(QDBusConnection bus, const QString& owner, qint64 micros, int timeoutMs);

// The command modes: through the streaming process when it runs, else on the first playing,
// else the first paused player.
int runSend(QDBusConnection bus, int command);
int runSeek(QDBusConnection bus, qint64 micros);

} // namespace brenlux::nowplaying
