#include "left_panel/views/LeftPanelReturnMonitor.h"

#include "panels/ShortcutValidation.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace brenlux {

namespace {

constexpr std::uint16_t kKeypadEnter = 76;
constexpr std::uint64_t kModifierKeys = KeyEventFlag::shift | KeyEventFlag::control | KeyEventFlag::option
    | KeyEventFlag::command;

bool isTextEditor(const QQuickItem* item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

} // namespace

LeftPanelReturnKey LeftPanelReturnKey::make(std::uint16_t keyCode, std::uint64_t flags,
                                            const std::optional<Owner>& owner)
{
    LeftPanelReturnKey key;
    key.keyCode = keyCode;
    key.modifiers = flags & KeyEventFlag::deviceIndependentMask;
    if (owner) {
        key.isOwnersEvent = owner->isFocusWindow;
        key.ownerIsKey = owner->isKey;
        key.responder = owner->responder;
    }
    return key;
}

bool LeftPanelReturnKey::claims() const
{
    return (keyCode == KeyCode::returnKey || keyCode == kKeypadEnter) && (modifiers & kModifierKeys) == 0
        && isOwnersEvent && ownerIsKey && responder == Responder::rowHost;
}

LeftPanelReturnKey::Responder LeftPanelReturnKey::classify(const QQuickItem* focus, const QQuickWindow* window,
                                                           const QQuickItem* host)
{
    if (focus == nullptr) {
        return Responder::none;
    }
    if (isTextEditor(focus)) {
        return Responder::textEditing;
    }
    if (window != nullptr && focus == window->contentItem()) {
        return Responder::ownerWindow;
    }
    if (window == nullptr || focus->window() != window) {
        return Responder::foreign;
    }
    if (host != nullptr && (focus == host || host->isAncestorOf(focus))) {
        return Responder::rowHost;
    }
    return Responder::otherView;
}

LeftPanelReturnMonitor::LeftPanelReturnMonitor(QQuickItem* parent)
    : QQuickItem(parent)
    , m_monitor(LeftPanelNavigationMonitor::defaultKeyMonitor())
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void LeftPanelReturnMonitor::setDispatch(const QJSValue& dispatch)
{
    m_dispatch = dispatch;
    emit dispatchChanged();
}

QQuickItem* LeftPanelReturnMonitor::host() const
{
    return m_host ? m_host.data() : parentItem();
}

void LeftPanelReturnMonitor::setHost(QQuickItem* host)
{
    if (m_host == host) {
        return;
    }
    m_host = host;
    emit hostChanged();
}

std::optional<LeftPanelReturnKey::Owner> LeftPanelReturnMonitor::owner() const
{
    QQuickWindow* w = window();
    if (w == nullptr) {
        return std::nullopt;
    }
    return LeftPanelReturnKey::Owner {QGuiApplication::focusWindow() == w, w->isActive(),
                                      LeftPanelReturnKey::classify(w->activeFocusItem(), w, host())};
}

bool LeftPanelReturnMonitor::handleKey(std::uint16_t keyCode, std::uint64_t flags)
{
    if (!LeftPanelReturnKey::make(keyCode, flags, owner()).claims() || !m_dispatch.isCallable()) {
        return false;
    }
    return m_dispatch.call().toBool();
}

void LeftPanelReturnMonitor::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange) {
        return;
    }
    if (value.window == nullptr) {
        m_hook.remove();
        return;
    }
    QPointer<LeftPanelReturnMonitor> self(this);
    m_hook.install(m_monitor, [self](std::uint16_t keyCode, std::uint64_t flags) {
        return self && self->handleKey(keyCode, flags);
    });
}

} // namespace brenlux
