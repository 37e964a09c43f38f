#pragma once

#include "system/AutomationConsent.h"
#include "tabs/BrowserTabReading.h"
#include "tabs/ExtensionChannel.h"

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class Scheduler;

// The most messages one answer of the extension may come in (a tab list longer than one message
// goes in parts); the parts of an answer are joined only up to this many (MAX_PARTS in the
// extension's background.js).
inline constexpr int kMaxExtensionAnswerParts = 32;

// How long the extension may take to answer.
struct ExtensionTabTimeouts {
    std::chrono::milliseconds request {10'000}; // list and select
    std::chrono::milliseconds front {5'000};
};

// Reads and switches the tabs of the Chromium-family browsers and Firefox through Brenlux's own
// extension: each browser's native-messaging host connects to the app and relays messages.
// A connection belongs to the host's nearest ancestor process that is a running app. Also tells
// whether a browser's extension is connected (its consent). Lives on the main thread, except
// consent(), which may be asked from any thread.
class ExtensionBrowserTabs final : public QObject, public BrowserTabReading, public AutomationConsentChecking {
    Q_OBJECT
public:
    struct Owner {
        ProcessIdentity process;
        QString bundleIdentifier;
        bool operator==(const Owner&) const = default;
    };
    // The running app that a host process belongs to.
    using OwnerFunction = std::function<std::optional<Owner>(qint32 hostPID)>;
    // Does an app with this id run (this instance, when one is given)? Callable from any thread.
    using RunningFunction = std::function<bool(const QString& bundleIdentifier, std::optional<ProcessIdentity>)>;

    using Timeouts = ExtensionTabTimeouts;

    ExtensionBrowserTabs(ExtensionChannelListening& listening, OwnerFunction owner, RunningFunction running,
                         Scheduler& scheduler, Timeouts timeouts = {}, QObject* parent = nullptr);
    ~ExtensionBrowserTabs() override;

    QCoro::Task<BrowserReadResult> read(QString bundleIdentifier, std::optional<ProcessIdentity> instance) override;
    QCoro::Task<bool> select(BrowserTab tab, std::optional<ProcessIdentity> instance) override;
    bool handles(const QString& bundleIdentifier) const override;
    bool isBrowser(const QString& bundleIdentifier) const override;
    QString permissionMessage(const QString& bundleIdentifier, const QString& appName) const override;
    QCoro::Task<std::optional<FrontTab>> frontTab(QString bundleIdentifier) override;

    // allowed while a connected extension runs in that browser; notRunning with none running;
    // notAsked otherwise.
    std::optional<AutomationConsent> consent(const QString& bundleIdentifier) const override;

    // The nearest ancestor of a host process (its parent first) for which `bundleOf` knows an app.
    static std::optional<Owner> ownerByAncestry(qint32 hostPID,
                                                const std::function<std::optional<QString>(const ProcessIdentity&)>& bundleOf);
    // The answer of an extension, parsed; none when it is off the schema.
    static std::optional<QList<BrowserTab>> parseTabs(const QJsonObject& answer, const QString& bundleIdentifier);

signals:
    void connectionsChanged();

private:
    struct Connection;
    struct Reply {
        std::optional<QJsonObject> answer;
        int code = 0; // when there is no answer
    };

    QCoro::Task<Reply> request(std::optional<QString> bundleIdentifier, std::optional<ProcessIdentity> instance,
                               QJsonObject message, std::chrono::milliseconds timeout);
    void opened(std::shared_ptr<ExtensionChannel> channel);
    void received(Connection* connection, const QByteArray& message);
    void closed(Connection* connection);
    Connection* find(const QString& bundleIdentifier, const std::optional<ProcessIdentity>& instance) const;
    void updateConnectedSet();

    OwnerFunction m_owner;
    RunningFunction m_running;
    Scheduler& m_scheduler;
    Timeouts m_timeouts;
    std::vector<std::unique_ptr<Connection>> m_connections;
    qint64 m_nextID = 0;
    mutable QMutex m_mutex;
    QHash<QString, int> m_connected; // bundle id to the number of connections, under m_mutex
};

} // namespace brenlux
