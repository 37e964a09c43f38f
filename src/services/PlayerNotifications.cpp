#include "services/PlayerNotifications.h"

#include <vector>

namespace brenlux {

Subscription LocalPlayerNotifications::observe(const QString& name, std::function<void(const QVariantMap&)> handler)
{
    const quint64 id = m_nextId++;
    m_observers->emplace(id, Observer {name, std::move(handler)});
    std::weak_ptr<std::map<quint64, Observer>> observers = m_observers;
    return Subscription([observers, id] {
        if (const auto held = observers.lock()) {
            held->erase(id);
        }
    });
}

void LocalPlayerNotifications::post(const QString& name, const QVariantMap& userInfo)
{
    // An observer may remove observers while it runs: call copies of the handlers that match now.
    std::vector<std::function<void(const QVariantMap&)>> handlers;
    for (const auto& [id, observer] : *m_observers) {
        if (observer.name == name) {
            handlers.push_back(observer.handler);
        }
    }
    for (const auto& handler : handlers) {
        handler(userInfo);
    }
}

} // namespace brenlux
