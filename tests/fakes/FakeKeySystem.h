#pragma once

#include "panels/PanelKeyboardHandoff.h"

#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace brenlux::test {

// A windowing system the test drives by hand.
class FakeKeySystem final : public KeyWindowSystem {
public:
    QWindow* key = nullptr;
    bool frontmost = true;
    int deactivations = 0;
    int clears = 0;
    std::vector<QWindow*> visible;
    std::vector<QWindow*> panels;

    QWindow* keyWindow() const override { return key; }
    bool isVisible(const QWindow* w) const override { return std::find(visible.begin(), visible.end(), w) != visible.end(); }
    bool canBecomeKey(const QWindow* w) const override { return w != nullptr; }
    void makeKey(QWindow* w) override { setKey(w); }
    void clearFirstResponder(QWindow*) override { ++clears; }
    bool appIsFrontmost() const override { return frontmost; }
    void deactivateApp() override
    {
        ++deactivations;
        setKey(nullptr);
    }
    bool isPanelWindow(const QWindow* w) const override
    {
        return std::find(panels.begin(), panels.end(), w) != panels.end();
    }
    void setKey(QWindow* w)
    {
        QWindow* previous = std::exchange(key, w);
        if (previous != w) {
            emit keyWindowChanged(previous, w);
        }
    }
};

} // namespace brenlux::test
