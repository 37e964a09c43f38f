#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

namespace brenlux {

// One connection from a browser's native-messaging host: whole messages in and out. The peer
// is already known to run as this user.
class ExtensionChannel {
public:
    virtual ~ExtensionChannel() = default;
    virtual void send(const QByteArray& message) = 0;
    virtual void close() = 0;
    // The process id of the host at the other end.
    virtual qint32 peerPID() const = 0;

    std::function<void(const QByteArray&)> onMessage;
    std::function<void()> onClosed;
};

// Where the hosts connect.
class ExtensionChannelListening {
public:
    virtual ~ExtensionChannelListening() = default;
    // Starts listening; false (with one log line) when it cannot.
    virtual bool listen() = 0;

    std::function<void(std::shared_ptr<ExtensionChannel>)> onChannel;
};

} // namespace brenlux
