#pragma once

#include "left_panel/LeftPanelNavigationMonitor.h"

#include <QJSValue>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace brenlux {

// Whether a key press is a plain Return (or keypad Enter) aimed at a focused row of a list.
struct LeftPanelReturnKey {
    // What holds the keyboard focus in the monitor's window.
    enum class Responder {
        none,        // nothing
        ownerWindow, // the window's root item
        rowHost,     // the monitor's host (the list) or an item inside it
        otherView,   // another item of the same window
        textEditing, // a text input, such as the search field
        foreign,     // an item of another window
    };
    struct Owner {
        bool isFocusWindow = false; // the window that gets the key presses
        bool isKey = false;         // the window is active
        Responder responder = Responder::none;
        bool operator==(const Owner&) const = default;
    };

    std::uint16_t keyCode = 0;
    std::uint64_t modifiers = 0;
    bool isOwnersEvent = false;
    bool ownerIsKey = false;
    Responder responder = Responder::none;
    bool operator==(const LeftPanelReturnKey&) const = default;

    static LeftPanelReturnKey make(std::uint16_t keyCode, std::uint64_t flags, const std::optional<Owner>& owner);
    bool claims() const;
    // The responder for `focus` (the window's active focus item) in `window`, for a monitor whose
    // host is `host`.
    static Responder classify(const QQuickItem* focus, const QQuickWindow* window, const QQuickItem* host);
};

// An invisible item placed in a list. While it is in a window it watches the application's key
// presses (the navigation monitor's key source) and, for a plain Return or keypad Enter while the
// keyboard focus is on the list's rows in the active window, calls `dispatch`; the press is
// consumed when `dispatch` answers true. It never takes clicks.
class LeftPanelReturnMonitor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // A function without arguments answering whether it handled the key.
    Q_PROPERTY(QJSValue dispatch READ dispatch WRITE setDispatch NOTIFY dispatchChanged)
    // The item whose focused descendants count as rows; the parent item when unset.
    Q_PROPERTY(QQuickItem* host READ host WRITE setHost NOTIFY hostChanged)

public:
    explicit LeftPanelReturnMonitor(QQuickItem* parent = nullptr);

    QJSValue dispatch() const { return m_dispatch; }
    void setDispatch(const QJSValue& dispatch);
    QQuickItem* host() const;
    void setHost(QQuickItem* host);
    bool isMonitorInstalled() const { return m_hook.isInstalled(); }

    // The owner as this item sees it now; none outside a window.
    std::optional<LeftPanelReturnKey::Owner> owner() const;
    // The key handler: whether the press was consumed.
    bool handleKey(std::uint16_t keyCode, std::uint64_t flags);

Q_SIGNALS:
    void dispatchChanged();
    void hostChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QJSValue m_dispatch;
    QPointer<QQuickItem> m_host;
    LeftPanelNavigationMonitor::KeyMonitor m_monitor;
    LeftPanelNavigationMonitor::KeyMonitorHook m_hook;
};

} // namespace brenlux
