#pragma once

#include "platform/x11/X11Keymap.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace brenlux {

// The local key monitor of the shortcut recorder: an application event filter that turns key
// presses in the application's windows into the stored key code (the classic virtual key code
// of the key's position, found through the X keymap) and key-event modifier flags. A handler
// that answers true consumes the press; modifier keys pressed alone are not handed on.
class X11KeyCapture final : public QObject {
    Q_OBJECT

public:
    using KeyHandler = std::function<bool(std::uint16_t keyCode, std::uint64_t modifierFlags)>;
    using Token = std::uint64_t;

    explicit X11KeyCapture(QObject* parent = nullptr);
    ~X11KeyCapture() override;

    // Installs a handler; the newest handler sees a press first. None without an X keymap.
    std::optional<Token> install(KeyHandler handler);
    void remove(Token token);
    bool isInstalled() const { return !m_handlers.empty(); }

    // The window the press being handed to the handlers is aimed at; null outside a handler.
    QWindow* pressTarget() const { return m_pressTarget; }

    // Sets a recorder's monitor functions to this capture.
    void attach(std::function<std::optional<Token>(KeyHandler)>& installMonitor,
                std::function<void(Token)>& removeMonitor);

    // Key-event flags of Qt's modifiers and the X modifier state (for Caps Lock).
    static std::uint64_t modifierFlags(Qt::KeyboardModifiers modifiers, quint32 nativeModifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<x11::X11Keymap> m_keymap;
    std::map<Token, KeyHandler> m_handlers;
    QPointer<QWindow> m_pressTarget;
    Token m_nextToken = 1;
};

} // namespace brenlux
