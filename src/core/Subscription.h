#pragma once

#include <QMetaObject>

#include <functional>
#include <vector>

namespace brenlux {

// Ends a subscription when it is dropped. Holds any number of Qt connections and
// cancel actions; moving transfers ownership, destruction or reset() ends them all.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(QMetaObject::Connection connection);
    explicit Subscription(std::function<void()> cancel);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    // Takes over the other subscription's connections; both now end together.
    void add(Subscription other);
    void add(QMetaObject::Connection connection);

    void reset();
    bool isActive() const;

private:
    std::vector<QMetaObject::Connection> m_connections;
    std::vector<std::function<void()>> m_cancels;
};

// Keeps a set of subscriptions alive together; everything ends when the bag goes.
class SubscriptionBag {
public:
    void add(Subscription subscription) { m_items.push_back(std::move(subscription)); }
    SubscriptionBag& operator<<(Subscription subscription)
    {
        add(std::move(subscription));
        return *this;
    }
    void clear() { m_items.clear(); }
    std::size_t size() const { return m_items.size(); }

private:
    std::vector<Subscription> m_items;
};

} // namespace brenlux
