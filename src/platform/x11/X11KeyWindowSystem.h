#pragma once

#include "panels/PanelKeyboardHandoff.h"

#include <QPointer>
#include <QWindow>

#include <cstdint>

namespace brenlux {

// The live system on X11: Qt's focus window for this application, _NET_ACTIVE_WINDOW for the
// frontmost application, and X input focus to give the keyboard back to another client.
class X11KeyWindowSystem final : public KeyWindowSystem {
    Q_OBJECT

public:
    explicit X11KeyWindowSystem(QObject* parent = nullptr);
    QWindow* keyWindow() const override;
    bool isVisible(const QWindow* window) const override;
    bool canBecomeKey(const QWindow* window) const override;
    void makeKey(QWindow* window) override;
    void clearFirstResponder(QWindow* window) override;
    bool appIsFrontmost() const override;
    void deactivateApp() override;
    bool isPanelWindow(const QWindow* window) const override;
    void letGo(QWindow* window) override;

    static X11KeyWindowSystem& shared();

private:
    static bool isOwnWindow(std::uint32_t id);

    QPointer<QWindow> m_focus;
    std::uint32_t m_otherAppWindow = 0;
};

} // namespace brenlux
