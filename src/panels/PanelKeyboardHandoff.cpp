#include "panels/PanelKeyboardHandoff.h"

#include "core/Clock.h"
#include "panels/SidePanelController.h"

#include <utility>

namespace brenlux {

namespace {
constexpr auto kPanelWindowProperty = "brenluxPanelWindow";
}

// ---- KeyWindowSystem

void KeyWindowSystem::markAsPanelWindow(QWindow* window)
{
    window->setProperty(kPanelWindowProperty, true);
}

bool KeyWindowSystem::isPanelOrMarkedWindow(const QWindow* window)
{
    return window != nullptr
        && (qobject_cast<const SidePanel*>(window) != nullptr || window->property(kPanelWindowProperty).toBool());
}

bool KeyWindowSystem::panelAcceptsKeyboard(const QWindow* window)
{
    const auto* panel = qobject_cast<const SidePanel*>(window);
    return panel == nullptr || panel->acceptsKeyboardInput();
}

// ---- PanelKeyboardHandoff

PanelKeyboardHandoff::PanelKeyboardHandoff(QWindow* panel, KeyWindowSystem& system)
    : m_panel(panel)
    , m_system(system)
{
}

void PanelKeyboardHandoff::takeKey(std::optional<QWindow*> prior)
{
    takeKeyRecording(prior ? *prior : m_system.keyWindow());
}

void PanelKeyboardHandoff::takeKeyRecording(QWindow* prior)
{
    if (!m_panel || !m_system.isVisible(m_panel) || m_system.isKey(m_panel)) {
        return;
    }
    m_prior = prior;
    m_tookKey = true;
    m_system.makeKey(m_panel);
}

void PanelKeyboardHandoff::adopt(QWindow* prior)
{
    m_prior = prior;
    m_tookKey = true;
}

void PanelKeyboardHandoff::returnKey(bool deactivateWhenOtherAppFrontmost)
{
    if (m_tookKey && m_panel && m_system.isKey(m_panel)) {
        m_system.clearFirstResponder(m_panel);
        QWindow* prior = m_prior;
        if (prior != nullptr && prior != m_panel && m_system.isVisible(prior) && m_system.canBecomeKey(prior)) {
            m_system.makeKey(prior);
        } else if (deactivateWhenOtherAppFrontmost && !m_system.appIsFrontmost()) {
            m_system.deactivateApp();
        }
    } else if (m_tookKey && m_panel) {
        // Another window took the key (a menu of this app's that a click opened closes the card):
        // the panel may still hold the input focus, which it lets go of now rather than when it
        // is ordered out.
        m_system.letGo(m_panel);
    }
    m_tookKey = false;
    m_prior = nullptr;
}

// ---- LeftPanelKeyboard

LeftPanelKeyboard::LeftPanelKeyboard(SidePanelController& controller, KeyWindowSystem& system, const Clock& clock,
                                     QObject* parent)
    : QObject(parent)
    , m_panel(controller.panel())
    , m_system(system)
    , m_clock(clock)
    , m_keyboard(controller.panel(), system)
{
    connect(&system, &KeyWindowSystem::keyWindowChanged, this, &LeftPanelKeyboard::onKeyWindowChanged);
    // A click into the search field: the panel becomes key, and adopts it as a click's.
    // Whether this app is frontmost is read before: a window manager may forget its active
    // window once the unmanaged panel has the focus.
    connect(controller.panel(), &SidePanel::pressNeedsKeyboard, this, [this] {
        if (m_system.isVisible(m_panel) && !m_system.isKey(m_panel)) {
            m_frontmostBeforeClick = m_system.appIsFrontmost();
            m_system.makeKey(m_panel);
        }
    });
    QPointer<LeftPanelKeyboard> guard(this);
    controller.addOpeningObserver([guard](bool) {
        if (guard) {
            guard->applyPendingShortcutFocus();
        }
    });
    controller.addPhaseObserver([guard](SidePanelController::Phase phase) {
        if (!guard) {
            return;
        }
        switch (phase) {
        case SidePanelController::Phase::opened:
            guard->applyPendingShortcutFocus();
            break;
        case SidePanelController::Phase::closing:
            guard->giveBack(QStringLiteral("closing"));
            break;
        case SidePanelController::Phase::hidden:
            guard->m_pending.reset();
            break;
        }
    });
    controller.addOrderOutObserver([guard] {
        if (guard) {
            guard->giveBack(QStringLiteral("ordered out"));
        }
    });
}

double LeftPanelKeyboard::uptime() const
{
    return static_cast<double>(m_clock.uptimeNanoseconds()) / 1e9;
}

void LeftPanelKeyboard::armShortcutFocus(const PanelCoordinator::OpeningTicket& ticket)
{
    m_pending = PendingFocus {ticket, uptime() + kPendingLapseSeconds};
    applyPendingShortcutFocus();
}

void LeftPanelKeyboard::applyPendingShortcutFocus()
{
    if (!m_pending) {
        return;
    }
    if (!m_isCurrentOpening || !m_isCurrentOpening(m_pending->ticket)) {
        m_pending.reset();
        log(QStringLiteral("shortcut focus superseded"));
        return;
    }
    if (uptime() > m_pending->deadline) {
        m_pending.reset();
        log(QStringLiteral("shortcut focus lapsed"));
        return;
    }
    if (!m_system.isVisible(m_panel)) {
        return;
    }
    m_pending.reset();
    if (!m_system.isKey(m_panel)) {
        takeKeyForLeftPanel();
        log(QStringLiteral("shortcut took key (prior %1)").arg(describe(m_keyboard.priorKeyWindow())));
    }
    if (m_requestSearchFocus) {
        m_requestSearchFocus();
    }
}

void LeftPanelKeyboard::takeKeyForLeftPanel()
{
    QWindow* prior = nullptr;
    if (m_system.appIsFrontmost()) {
        QWindow* key = m_system.keyWindow();
        if (key != m_panel && !m_system.isPanelWindow(key)) {
            prior = key;
        }
    }
    m_keyboard.takeKeyRecording(prior);
}

void LeftPanelKeyboard::focusSearchNow()
{
    if (!m_system.isVisible(m_panel)) {
        return;
    }
    if (!m_system.isKey(m_panel)) {
        takeKeyForLeftPanel();
    }
    if (m_requestSearchFocus) {
        m_requestSearchFocus();
    }
}

void LeftPanelKeyboard::adoptKeyFromClick()
{
    const std::optional<bool> frontmostBeforeClick = std::exchange(m_frontmostBeforeClick, std::nullopt);
    if (m_keyboard.tookKey()) {
        return;
    }
    const bool frontmost = frontmostBeforeClick.value_or(m_system.appIsFrontmost());
    QWindow* candidate = frontmost ? m_lastResignedKey.data() : nullptr;
    if (m_system.isKey(m_panel)) {
        m_keyboard.adopt(candidate);
    }
    log(QStringLiteral("adopted key from a click (prior %1)").arg(describe(m_keyboard.priorKeyWindow())));
}

bool LeftPanelKeyboard::holdsKey() const
{
    return m_keyboard.tookKey() && m_system.isKey(m_panel);
}

void LeftPanelKeyboard::giveBack(const QString& reason)
{
    m_pending.reset();
    if (!m_keyboard.tookKey()) {
        return;
    }
    log(QStringLiteral("panel %1: giving back (holds key %2)").arg(reason, holdsKey() ? "true" : "false"));
    m_keyboard.returnKey(true);
}

void LeftPanelKeyboard::releaseSearchFocus()
{
    m_system.clearFirstResponder(m_panel);
    log(QStringLiteral("Escape released Search (holds key %1)").arg(holdsKey() ? "true" : "false"));
    m_keyboard.returnKey(true);
}

void LeftPanelKeyboard::onKeyWindowChanged(QWindow* previous, QWindow* now)
{
    if (previous != nullptr && previous != m_panel && !m_system.isPanelWindow(previous)) {
        m_lastResignedKey = previous;
    }
    if (now != nullptr && now == m_panel) {
        adoptKeyFromClick();
    }
}

void LeftPanelKeyboard::log(const QString& text) const
{
    if (m_log) {
        m_log(text);
    }
}

QString LeftPanelKeyboard::describe(const QWindow* window) const
{
    if (window == nullptr) {
        return QStringLiteral("none");
    }
    QString type = QString::fromLatin1(window->metaObject()->className());
    type = type.mid(type.lastIndexOf(QLatin1Char(':')) + 1);
    return QStringLiteral("%1 \"%2\"").arg(type, window->title());
}

} // namespace brenlux
