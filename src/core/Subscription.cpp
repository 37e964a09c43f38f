#include "core/Subscription.h"

#include <QObject>

namespace brenlux {

Subscription::Subscription(QMetaObject::Connection connection)
{
    add(std::move(connection));
}

Subscription::Subscription(std::function<void()> cancel)
{
    if (cancel) {
        m_cancels.push_back(std::move(cancel));
    }
}

Subscription::Subscription(Subscription&& other) noexcept
    : m_connections(std::move(other.m_connections))
    , m_cancels(std::move(other.m_cancels))
{
    other.m_connections.clear();
    other.m_cancels.clear();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        reset();
        m_connections = std::move(other.m_connections);
        m_cancels = std::move(other.m_cancels);
        other.m_connections.clear();
        other.m_cancels.clear();
    }
    return *this;
}

Subscription::~Subscription()
{
    reset();
}

void Subscription::add(Subscription other)
{
    for (auto& connection : other.m_connections) {
        m_connections.push_back(std::move(connection));
    }
    for (auto& cancel : other.m_cancels) {
        m_cancels.push_back(std::move(cancel));
    }
    other.m_connections.clear();
    other.m_cancels.clear();
}

void Subscription::add(QMetaObject::Connection connection)
{
    if (connection) {
        m_connections.push_back(std::move(connection));
    }
}

void Subscription::reset()
{
    auto connections = std::move(m_connections);
    auto cancels = std::move(m_cancels);
    m_connections.clear();
    m_cancels.clear();
    for (const auto& connection : connections) {
        QObject::disconnect(connection);
    }
    for (const auto& cancel : cancels) {
        cancel();
    }
}

bool Subscription::isActive() const
{
    return !m_connections.empty() || !m_cancels.empty();
}

} // namespace brenlux
