#pragma once

#include <QObject>
#include <QPointer>

namespace brenlux {

// A weak reference to a QObject seen through one of its interfaces: it gives the object while
// it lives and nothing once it is destroyed. An object that is no QObject cannot be watched,
// so it is never held.
template <typename Interface>
class WeakInterface {
public:
    WeakInterface() = default;
    explicit WeakInterface(Interface* target)
        : m_object(dynamic_cast<QObject*>(target))
        , m_target(m_object ? target : nullptr)
    {
    }

    Interface* get() const { return m_object ? m_target : nullptr; }
    Interface* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    QPointer<QObject> m_object;
    Interface* m_target = nullptr;
};

} // namespace brenlux
