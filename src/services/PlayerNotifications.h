#pragma once

#include "core/Subscription.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>

namespace brenlux {

// The notifications that players post about their playback: a name and a map of values.
// Observers are called on the main thread; dropping the subscription removes the observer.
class PlayerNotifications {
public:
    virtual ~PlayerNotifications() = default;
    [[nodiscard]] virtual Subscription observe(const QString& name,
                                               std::function<void(const QVariantMap&)> handler) = 0;
};

// Notifications posted within the app (the player watchers post, the now-playing model observes).
class LocalPlayerNotifications final : public PlayerNotifications {
public:
    Subscription observe(const QString& name, std::function<void(const QVariantMap&)> handler) override;
    // Calls every observer of `name`, in the order they were added.
    void post(const QString& name, const QVariantMap& userInfo);

private:
    struct Observer {
        QString name;
        std::function<void(const QVariantMap&)> handler;
    };
    std::shared_ptr<std::map<quint64, Observer>> m_observers = std::make_shared<std::map<quint64, Observer>>();
    quint64 m_nextId = 1;
};

} // namespace brenlux
