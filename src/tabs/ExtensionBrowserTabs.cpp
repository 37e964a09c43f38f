#include "tabs/ExtensionBrowserTabs.h"

#include "core/Json.h"
#include "core/Log.h"
#include "core/Scheduler.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPromise>

#include <QCoroFuture>

#include <map>
#include <vector>

BRENLUX_LOG(lcBrowserTabs, "browser-tabs")

namespace brenlux {

struct ExtensionBrowserTabs::Connection {
    std::shared_ptr<ExtensionChannel> channel;
    Owner owner;
    struct Pending {
        std::shared_ptr<QPromise<Reply>> promise;
        Subscription timer;
        // The tabs of each part of a long answer so far, by part number from 1; as many as the
        // first part that came says there are.
        std::vector<std::optional<QJsonArray>> parts;
        qsizetype partsMissing = 0;
    };
    std::map<qint64, Pending> pending;

    void finish(qint64 id, Reply reply)
    {
        const auto found = pending.find(id);
        if (found == pending.end()) {
            return;
        }
        const std::shared_ptr<QPromise<Reply>> promise = found->second.promise;
        pending.erase(found);
        promise->addResult(std::move(reply));
        promise->finish();
    }
    // Keeps one part of the long answer to request `id`; once every part is there, the answer is
    // the last part with the tabs of all parts, in part order. A part that does not fit the
    // others (another count, a number outside it or one that came before, more parts than are
    // joined, no tab list) fails the request, and what was kept goes with it.
    void takePart(qint64 id, const QJsonObject& message)
    {
        Pending& request = pending.at(id);
        const std::optional<qint64> count = json::integer(message.value(QStringLiteral("parts")));
        const std::optional<qint64> number = json::integer(message.value(QStringLiteral("part")));
        const QJsonValue tabs = message.value(QStringLiteral("tabs"));
        const bool fits = count && *count >= 1 && *count <= kMaxExtensionAnswerParts && number && *number >= 1
            && *number <= *count && tabs.isArray()
            && (request.parts.empty()
                || (qsizetype(request.parts.size()) == *count && !request.parts[std::size_t(*number - 1)]));
        if (!fits) {
            qCInfo(lcBrowserTabs) << "a browser extension's answer came in parts that do not fit together";
            finish(id, Reply {std::nullopt, BrowserTabErrors::noAnswer});
            return;
        }
        if (request.parts.empty()) {
            request.parts.resize(std::size_t(*count));
            request.partsMissing = *count;
        }
        request.parts[std::size_t(*number - 1)] = tabs.toArray();
        if (--request.partsMissing > 0) {
            return;
        }
        QJsonArray joined;
        for (const std::optional<QJsonArray>& part : request.parts) {
            for (const QJsonValue& tab : *part) {
                joined.append(tab);
            }
        }
        QJsonObject answer = message;
        answer.remove(QStringLiteral("part"));
        answer.remove(QStringLiteral("parts"));
        answer.insert(QStringLiteral("tabs"), joined);
        finish(id, Reply {answer, 0});
    }
    void failAll(int code)
    {
        std::vector<qint64> ids;
        for (const auto& entry : pending) {
            ids.push_back(entry.first);
        }
        for (const qint64 id : ids) {
            finish(id, Reply {std::nullopt, code});
        }
    }
};

ExtensionBrowserTabs::ExtensionBrowserTabs(ExtensionChannelListening& listening, OwnerFunction owner,
                                           RunningFunction running, Scheduler& scheduler, Timeouts timeouts,
                                           QObject* parent)
    : QObject(parent)
    , m_owner(std::move(owner))
    , m_running(std::move(running))
    , m_scheduler(scheduler)
    , m_timeouts(timeouts)
{
    QPointer<ExtensionBrowserTabs> self(this);
    listening.onChannel = [self](std::shared_ptr<ExtensionChannel> channel) {
        if (self) {
            self->opened(std::move(channel));
        } else {
            channel->close();
        }
    };
}

ExtensionBrowserTabs::~ExtensionBrowserTabs()
{
    for (const auto& connection : m_connections) {
        connection->channel->onClosed = nullptr;
        connection->channel->onMessage = nullptr;
        connection->failAll(BrowserTabErrors::connectionLost);
    }
}

void ExtensionBrowserTabs::opened(std::shared_ptr<ExtensionChannel> channel)
{
    const std::optional<Owner> owner = m_owner ? m_owner(channel->peerPID()) : std::nullopt;
    if (!owner || !handles(owner->bundleIdentifier)) {
        qCInfo(lcBrowserTabs) << "a browser host that belongs to no known browser was turned away";
        channel->close();
        return;
    }
    auto connection = std::make_unique<Connection>();
    connection->channel = std::move(channel);
    connection->owner = *owner;
    Connection* raw = connection.get();
    raw->channel->onMessage = [this, raw](const QByteArray& message) { received(raw, message); };
    raw->channel->onClosed = [this, raw] { closed(raw); };
    m_connections.push_back(std::move(connection));
    updateConnectedSet();
}

void ExtensionBrowserTabs::closed(Connection* connection)
{
    const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                    [connection](const auto& entry) { return entry.get() == connection; });
    if (found == m_connections.end()) {
        return;
    }
    std::unique_ptr<Connection> gone = std::move(*found);
    m_connections.erase(found);
    gone->channel->onClosed = nullptr;
    gone->channel->onMessage = nullptr;
    gone->failAll(BrowserTabErrors::connectionLost);
    updateConnectedSet();
    // The channel may be the caller: let it finish before it goes.
    std::shared_ptr<ExtensionChannel> channel = std::move(gone->channel);
    QMetaObject::invokeMethod(this, [channel] {}, Qt::QueuedConnection);
}

void ExtensionBrowserTabs::updateConnectedSet()
{
    QHash<QString, int> connected;
    for (const auto& connection : m_connections) {
        ++connected[connection->owner.bundleIdentifier];
    }
    {
        QMutexLocker lock(&m_mutex);
        m_connected = std::move(connected);
    }
    emit connectionsChanged();
}

void ExtensionBrowserTabs::received(Connection* connection, const QByteArray& message)
{
    // The JSON parser refuses text that is not UTF-8.
    const std::variant<QJsonObject, json::ReadError> parsed = json::parseObject(message);
    if (!std::holds_alternative<QJsonObject>(parsed)) {
        // Which request it answers cannot be told: every request waiting on this connection fails.
        qCInfo(lcBrowserTabs) << "dropped a malformed message from a browser extension";
        connection->failAll(BrowserTabErrors::noAnswer);
        return;
    }
    const QJsonObject& object = std::get<QJsonObject>(parsed);
    if (object.contains(QStringLiteral("hello")) || object.contains(QStringLiteral("keepalive"))) {
        return;
    }
    const std::optional<qint64> id = json::integer(object.value(QStringLiteral("id")));
    if (!id || !connection->pending.count(*id)) {
        qCInfo(lcBrowserTabs) << "dropped a message from a browser extension that answers no request";
        return;
    }
    if (object.contains(QStringLiteral("parts"))) {
        connection->takePart(*id, object);
        return;
    }
    connection->finish(*id, Reply {object, 0});
}

ExtensionBrowserTabs::Connection* ExtensionBrowserTabs::find(const QString& bundleIdentifier,
                                                             const std::optional<ProcessIdentity>& instance) const
{
    for (const auto& connection : m_connections) {
        if (connection->owner.bundleIdentifier == bundleIdentifier
            && (!instance || connection->owner.process == *instance)) {
            return connection.get();
        }
    }
    return nullptr;
}

QCoro::Task<ExtensionBrowserTabs::Reply> ExtensionBrowserTabs::request(std::optional<QString> bundleIdentifier,
                                                                       std::optional<ProcessIdentity> instance,
                                                                       QJsonObject message,
                                                                       std::chrono::milliseconds timeout)
{
    Connection* connection = bundleIdentifier ? find(*bundleIdentifier, instance) : nullptr;
    if (!connection) {
        co_return Reply {std::nullopt, 0};
    }
    const qint64 id = ++m_nextID;
    message.insert(QStringLiteral("id"), id);
    auto promise = std::make_shared<QPromise<Reply>>();
    promise->start();
    QFuture<Reply> future = promise->future();
    Connection::Pending pending {promise, {}};
    QPointer<ExtensionBrowserTabs> self(this);
    pending.timer = m_scheduler.schedule(timeout, [self, connection, id] {
        if (self) {
            connection->finish(id, Reply {std::nullopt, BrowserTabErrors::timedOut});
        }
    });
    connection->pending.emplace(id, std::move(pending));
    connection->channel->send(QJsonDocument(message).toJson(QJsonDocument::Compact));
    co_await future;
    co_return future.result();
}

QCoro::Task<BrowserReadResult> ExtensionBrowserTabs::read(QString bundleIdentifier,
                                                          std::optional<ProcessIdentity> instance)
{
    if (!handles(bundleIdentifier)) {
        co_return BrowserReadResult::failure(BrowserTabErrors::unknown);
    }
    if (m_running && !m_running(bundleIdentifier, instance)) {
        co_return BrowserReadResult::failure(BrowserTabErrors::notRunning);
    }
    if (!find(bundleIdentifier, instance)) {
        co_return BrowserReadResult::refused();
    }
    auto task = request(bundleIdentifier, instance, QJsonObject {{"op", "list"}}, m_timeouts.request);
    const Reply reply = co_await std::move(task);
    if (!reply.answer) {
        co_return reply.code == 0 ? BrowserReadResult::refused() : BrowserReadResult::failure(reply.code);
    }
    const std::optional<QList<BrowserTab>> tabs = parseTabs(*reply.answer, bundleIdentifier);
    if (!tabs) {
        qCInfo(lcBrowserTabs) << "a browser extension's tab list was off the schema";
        co_return BrowserReadResult::failure(BrowserTabErrors::noAnswer);
    }
    co_return BrowserReadResult::listed(*tabs);
}

std::optional<QList<BrowserTab>> ExtensionBrowserTabs::parseTabs(const QJsonObject& answer,
                                                                 const QString& bundleIdentifier)
{
    const QJsonValue list = answer.value(QStringLiteral("tabs"));
    if (!list.isArray()) {
        return std::nullopt;
    }
    QList<BrowserTab> tabs;
    for (const QJsonValue& entry : list.toArray()) {
        const QJsonObject object = entry.toObject();
        const QJsonValue window = object.value(QStringLiteral("window"));
        const QJsonValue index = object.value(QStringLiteral("tab"));
        const QJsonValue title = object.value(QStringLiteral("title"));
        const QJsonValue url = object.value(QStringLiteral("url"));
        const std::optional<qint64> windowNumber = json::integer(window);
        const std::optional<qint64> tabNumber = json::integer(index);
        if (!entry.isObject() || !windowNumber || *windowNumber < 1 || !tabNumber || *tabNumber < 1
            || !title.isString() || !url.isString()) {
            return std::nullopt;
        }
        tabs.append(BrowserTab {bundleIdentifier, *windowNumber, *tabNumber, title.toString(), url.toString(), 0});
    }
    return tabs;
}

QCoro::Task<bool> ExtensionBrowserTabs::select(BrowserTab tab, std::optional<ProcessIdentity> instance)
{
    if (!handles(tab.bundleIdentifier) || (m_running && !m_running(tab.bundleIdentifier, instance))) {
        co_return false;
    }
    const QJsonObject message {{"op", "select"}, {"window", tab.window}, {"tab", tab.index}, {"url", tab.url}};
    auto task = request(tab.bundleIdentifier, instance, message, m_timeouts.request);
    const Reply reply = co_await std::move(task);
    co_return reply.answer && reply.answer->value(QStringLiteral("selected")) == QJsonValue(true);
}

QCoro::Task<std::optional<FrontTab>> ExtensionBrowserTabs::frontTab(QString bundleIdentifier)
{
    if (!handles(bundleIdentifier)) {
        co_return std::nullopt;
    }
    auto task = request(bundleIdentifier, std::nullopt, QJsonObject {{"op", "front"}}, m_timeouts.front);
    const Reply reply = co_await std::move(task);
    if (!reply.answer) {
        co_return std::nullopt;
    }
    const QJsonObject front = reply.answer->value(QStringLiteral("front")).toObject();
    const QString url = front.value(QStringLiteral("url")).toString().trimmed();
    if (url.isEmpty()) {
        co_return std::nullopt;
    }
    co_return FrontTab {front.value(QStringLiteral("title")).toString().trimmed(), url};
}

std::optional<ExtensionBrowserTabs::Owner> ExtensionBrowserTabs::ownerByAncestry(
    qint32 hostPID, const std::function<std::optional<QString>(const ProcessIdentity&)>& bundleOf)
{
    std::optional<qint32> pid = ProcessInfo::parent(hostPID);
    for (int depth = 0; pid && *pid > 1 && depth < 64; ++depth) {
        if (const std::optional<ProcessIdentity> identity = ProcessInfo::identity(*pid)) {
            if (const std::optional<QString> bundle = bundleOf(*identity)) {
                return Owner {*identity, *bundle};
            }
        }
        pid = ProcessInfo::parent(*pid);
    }
    return std::nullopt;
}

bool ExtensionBrowserTabs::handles(const QString& bundleIdentifier) const
{
    return browserFamilies().contains(bundleIdentifier);
}

bool ExtensionBrowserTabs::isBrowser(const QString& bundleIdentifier) const
{
    return handles(bundleIdentifier);
}

QString ExtensionBrowserTabs::permissionMessage(const QString&, const QString& appName) const
{
    return QCoreApplication::translate("ExtensionBrowserTabs",
                                       "Add the Brenlux extension to %1 to list its tabs here.")
        .arg(appName);
}

std::optional<AutomationConsent> ExtensionBrowserTabs::consent(const QString& bundleIdentifier) const
{
    if (!handles(bundleIdentifier)) {
        return std::nullopt;
    }
    {
        QMutexLocker lock(&m_mutex);
        if (m_connected.value(bundleIdentifier) > 0) {
            return AutomationConsent::allowed;
        }
    }
    if (m_running && !m_running(bundleIdentifier, std::nullopt)) {
        return AutomationConsent::notRunning;
    }
    return AutomationConsent::notAsked;
}

} // namespace brenlux
