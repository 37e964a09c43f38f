#pragma once

#include "tabs/ExtensionChannel.h"

#include <QString>

#include <memory>

#include <sys/types.h>
#include <unistd.h>

class QLocalServer;

namespace brenlux {

// The local socket where browser hosts connect: "brenlux-browser-tabs" in the runtime folder, usable by
// this user alone. A connection whose peer runs as another user is closed at once; a message
// above kMaxExtensionMessageBytes is dropped unread.
class LocalExtensionServer final : public ExtensionChannelListening {
public:
    // `path` empty: the standard place. `allowedUid` is the user whose hosts are accepted.
    explicit LocalExtensionServer(QString path = QString(), uid_t allowedUid = ::getuid());
    ~LocalExtensionServer() override;

    bool listen() override;
    const QString& path() const { return m_path; }

    // "brenlux-browser-tabs" in the runtime folder; empty when there is no private runtime folder.
    static QString standardPath();

private:
    void accept();

    QString m_path;
    uid_t m_allowedUid;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace brenlux
