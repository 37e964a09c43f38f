#pragma once

#include "panels/WindowShaping.h"

#include <QHash>
#include <QWindow>

#include <map>

namespace brenlux::test {

// Window shapes kept per window instead of reaching a display, and a compositing manager that
// the test starts and stops.
class FakeWindowShaping final : public WindowShaping {
public:
    bool isAvailable() const override { return true; }
    bool compositorRunning() const override { return m_compositor; }
    Subscription observeCompositor(std::function<void(bool running)> changed) override
    {
        const int id = ++m_lastObserver;
        m_observers.emplace(id, std::move(changed));
        return Subscription([this, id] { m_observers.erase(id); });
    }
    bool setInputShape(QWindow* window, const QRegion& region) override
    {
        input[window] = region;
        return true;
    }
    bool clearInputShape(QWindow* window) override
    {
        input.remove(window);
        return true;
    }
    bool setBoundingShape(QWindow* window, const std::optional<QRegion>& region) override
    {
        bounding[window] = region;
        return true;
    }
    bool stackAbove(QWindow*, QWindow*) override { return false; }

    // Starts or stops the compositing manager and tells the observers.
    void setCompositor(bool running)
    {
        m_compositor = running;
        const auto observers = m_observers;
        for (const auto& [id, observer] : observers) {
            observer(running);
        }
    }

    // The window's bounding shape as last given; none while it is the whole window.
    std::optional<QRegion> boundingShape(QWindow* window) const { return bounding.value(window); }

    QHash<QWindow*, QRegion> input;
    QHash<QWindow*, std::optional<QRegion>> bounding;

private:
    bool m_compositor = false;
    int m_lastObserver = 0;
    std::map<int, std::function<void(bool)>> m_observers;
};

} // namespace brenlux::test
