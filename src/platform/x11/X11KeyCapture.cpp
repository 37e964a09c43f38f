#include "platform/x11/X11KeyCapture.h"

#include "panels/ShortcutValidation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

#include <utility>
#include <vector>

namespace brenlux {

namespace {

bool isModifierKey(std::uint16_t keyCode)
{
    return keyCode >= 54 && keyCode <= 63;
}

// Modifier and lock keys that may sit off the table (Level 3 shift, Hyper, Num Lock ...).
bool isModifierKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

} // namespace

X11KeyCapture::X11KeyCapture(QObject* parent)
    : QObject(parent)
{
}

X11KeyCapture::~X11KeyCapture()
{
    if (!m_handlers.empty() && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

std::optional<X11KeyCapture::Token> X11KeyCapture::install(KeyHandler handler)
{
    if (!handler || QCoreApplication::instance() == nullptr) {
        return std::nullopt;
    }
    // The keymap is read again for every recording, so a layout change since the last one counts.
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    m_keymap = x11 != nullptr ? x11::X11Keymap::read(x11->connection()) : std::nullopt;
    if (!m_keymap) {
        return std::nullopt;
    }
    if (m_handlers.empty()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    const Token token = m_nextToken++;
    m_handlers[token] = std::move(handler);
    return token;
}

void X11KeyCapture::remove(Token token)
{
    if (m_handlers.erase(token) > 0 && m_handlers.empty() && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

void X11KeyCapture::attach(std::function<std::optional<Token>(KeyHandler)>& installMonitor,
                           std::function<void(Token)>& removeMonitor)
{
    QPointer<X11KeyCapture> weak(this);
    installMonitor = [weak](KeyHandler handler) -> std::optional<Token> {
        return weak ? weak->install(std::move(handler)) : std::nullopt;
    };
    removeMonitor = [weak](Token token) {
        if (weak) {
            weak->remove(token);
        }
    };
}

std::uint64_t X11KeyCapture::modifierFlags(Qt::KeyboardModifiers modifiers, quint32 nativeModifiers)
{
    std::uint64_t flags = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        flags |= KeyEventFlag::shift;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        flags |= KeyEventFlag::control;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        flags |= KeyEventFlag::option;
    }
    if (modifiers.testFlag(Qt::MetaModifier)) {
        flags |= KeyEventFlag::command;
    }
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        flags |= KeyEventFlag::numericPad;
    }
    if ((nativeModifiers & x11::X11Keymap::lockMask) != 0) {
        flags |= KeyEventFlag::capsLock;
    }
    return flags;
}

bool X11KeyCapture::eventFilter(QObject* watched, QEvent* event)
{
    // A key press reaches the window first and then, for widgets, the focused widget: take it at
    // the window.
    if (event->type() != QEvent::KeyPress || qobject_cast<QWindow*>(watched) == nullptr || !m_keymap) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const quint32 scanCode = key->nativeScanCode();
    if (scanCode == 0 || scanCode > 255) {
        return false;
    }
    // A key without a code on the table reaches the handlers as `KeyCode::unmapped`, so that a
    // recording can refuse it in words.
    const std::uint16_t keyCode = m_keymap->virtualKeyCode(static_cast<std::uint8_t>(scanCode)).value_or(KeyCode::unmapped);
    if (isModifierKey(keyCode) || isModifierKey(*key)) {
        return false;
    }
    const std::uint64_t flags = modifierFlags(key->modifiers(), key->nativeModifiers());
    std::vector<KeyHandler> handlers;
    for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it) {
        handlers.push_back(it->second);
    }
    QPointer<QWindow> outer = std::exchange(m_pressTarget, qobject_cast<QWindow*>(watched));
    bool consumed = false;
    for (const auto& handler : handlers) {
        if (handler(keyCode, flags)) {
            consumed = true;
            break;
        }
    }
    m_pressTarget = outer;
    return consumed;
}

} // namespace brenlux
