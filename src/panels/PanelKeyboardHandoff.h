#pragma once

#include "panels/PanelCoordinator.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <optional>

namespace brenlux {

class Clock;
class SidePanelController;

// What giving the keyboard to a panel and back needs of the windowing system.
class KeyWindowSystem : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // The application's window that has the keyboard, or none.
    virtual QWindow* keyWindow() const = 0;
    virtual bool isVisible(const QWindow* window) const = 0;
    virtual bool canBecomeKey(const QWindow* window) const = 0;
    virtual void makeKey(QWindow* window) = 0;
    // Takes the keyboard focus away from the window's text fields.
    virtual void clearFirstResponder(QWindow* window) = 0;
    // Whether the window manager's active window is one of this application's.
    virtual bool appIsFrontmost() const = 0;
    // Hands the keyboard back to the active window of the application that is frontmost.
    virtual void deactivateApp() = 0;
    // Panels and their companion windows never count as windows to return to.
    virtual bool isPanelWindow(const QWindow* window) const = 0;
    // The window is going away or has lost the key: when it still holds the system's input
    // focus, it lets go of it (to the application's key window when that is another of its
    // windows, else to none). A system without such a focus has nothing to do.
    virtual void letGo(QWindow* window) { Q_UNUSED(window); }

    bool isKey(const QWindow* window) const { return window != nullptr && keyWindow() == window; }

    // Marks a window (a toast, a details window) as belonging to a panel.
    static void markAsPanelWindow(QWindow* window);

signals:
    // The application's key window changed from `previous` to `now` (either may be null).
    void keyWindowChanged(QWindow* previous, QWindow* now);

protected:
    // A side panel, or a window marked as belonging to one.
    static bool isPanelOrMarkedWindow(const QWindow* window);
    // False for a side panel that takes no keyboard input.
    static bool panelAcceptsKeyboard(const QWindow* window);
};

// Gives one panel the keyboard while remembering the window that had it, and later gives the
// keyboard back to that window, or to the frontmost application when it was another one.
class PanelKeyboardHandoff {
public:
    PanelKeyboardHandoff(QWindow* panel, KeyWindowSystem& system);

    // Takes the keyboard when the panel is visible and not key; the prior window is the given
    // one, or the application's current key window when none is given.
    void takeKey(std::optional<QWindow*> prior = std::nullopt);
    // Takes the keyboard, recording exactly `prior` (which may be null).
    void takeKeyRecording(QWindow* prior);
    // Records a key the panel got by a click.
    void adopt(QWindow* prior);
    void returnKey(bool deactivateWhenOtherAppFrontmost);
    // Forgets the key without handing it back: another application was brought to the front.
    void forget()
    {
        m_tookKey = false;
        m_prior = nullptr;
    }
    // The panel is ordered out: it lets go of the input focus it may still hold, and the key is
    // forgotten.
    void orderedOut()
    {
        m_system.letGo(m_panel);
        forget();
    }

    bool tookKey() const { return m_tookKey; }
    QWindow* priorKeyWindow() const { return m_prior; }
    QWindow* panel() const { return m_panel; }

private:
    QPointer<QWindow> m_panel;
    QPointer<QWindow> m_prior;
    bool m_tookKey = false;
    KeyWindowSystem& m_system;
};

// The left panel's keyboard rules: a shortcut opening takes the keyboard at once (while its
// ticket is current and at most 3 s after the shortcut) and focuses the search field; a click
// into the panel adopts the keyboard; the keyboard goes back when the panel starts closing,
// is ordered out, or Escape releases the search field.
class LeftPanelKeyboard final : public QObject {
    Q_OBJECT

public:
    static constexpr double kPendingLapseSeconds = 3.0;

    LeftPanelKeyboard(SidePanelController& controller, KeyWindowSystem& system, const Clock& clock,
                      QObject* parent = nullptr);

    void armShortcutFocus(const PanelCoordinator::OpeningTicket& ticket);
    void applyPendingShortcutFocus();
    void focusSearchNow();
    // Escape released the search field (the left panel's views call it).
    Q_INVOKABLE void releaseSearchFocus();
    // An app chosen in the panel comes to the front and takes the keyboard: the panel's close
    // hands nothing back, and a pending shortcut focus lapses.
    void yieldToActivatedApp()
    {
        m_keyboard.forget();
        m_pending.reset();
    }

    void setIsCurrentOpening(std::function<bool(const PanelCoordinator::OpeningTicket&)> test) { m_isCurrentOpening = std::move(test); }
    void setRequestSearchFocus(std::function<void()> action) { m_requestSearchFocus = std::move(action); }
    void setLog(std::function<void(const QString&)> log) { m_log = std::move(log); }

    const PanelKeyboardHandoff& keyboard() const { return m_keyboard; }
    bool hasPendingShortcutFocus() const { return m_pending.has_value(); }
    QWindow* lastResignedKey() const { return m_lastResignedKey; }

private:
    struct PendingFocus {
        PanelCoordinator::OpeningTicket ticket;
        double deadline = 0;
    };

    double uptime() const;
    void takeKeyForLeftPanel();
    void adoptKeyFromClick();
    void giveBack(const QString& reason);
    void onKeyWindowChanged(QWindow* previous, QWindow* now);
    void log(const QString& text) const;
    QString describe(const QWindow* window) const;
    bool holdsKey() const;

    QPointer<QWindow> m_panel;
    KeyWindowSystem& m_system;
    const Clock& m_clock;
    PanelKeyboardHandoff m_keyboard;
    QPointer<QWindow> m_lastResignedKey;
    std::optional<PendingFocus> m_pending;
    std::optional<bool> m_frontmostBeforeClick;
    std::function<bool(const PanelCoordinator::OpeningTicket&)> m_isCurrentOpening;
    std::function<void()> m_requestSearchFocus;
    std::function<void(const QString&)> m_log;
};

} // namespace brenlux
