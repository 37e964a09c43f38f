#include "left_panel/LeftPanelNavigationMonitor.h"

#include "left_panel/LeftPanelModel.h"
#include "panels/ShortcutValidation.h"

#include <QQuickWindow>

namespace brenlux {

namespace {

LeftPanelNavigationMonitor::KeyMonitor& defaultMonitor()
{
    static LeftPanelNavigationMonitor::KeyMonitor monitor;
    return monitor;
}

// Shift, Control, Alt and Super; Caps Lock, the function and keypad flags do not count.
constexpr std::uint64_t kModifierKeys = KeyEventFlag::shift | KeyEventFlag::control | KeyEventFlag::option
    | KeyEventFlag::command;

constexpr std::uint16_t kKeypadEnter = 76;
constexpr std::uint16_t kRightArrow = 124;
constexpr std::uint16_t kDownArrow = 125;
constexpr std::uint16_t kUpArrow = 126;

} // namespace

LeftPanelNavigationMonitor::LeftPanelNavigationMonitor(QQuickItem* parent)
    : QQuickItem(parent)
    , m_monitor(defaultMonitor())
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

LeftPanelNavigationMonitor::~LeftPanelNavigationMonitor() = default;

void LeftPanelNavigationMonitor::KeyMonitorHook::install(const KeyMonitor& monitor, KeyHandler handler)
{
    if (m_token || !monitor.install) {
        return;
    }
    m_monitor = monitor;
    m_token = m_monitor.install(std::move(handler));
}

void LeftPanelNavigationMonitor::KeyMonitorHook::remove()
{
    if (m_token && m_monitor.remove) {
        m_monitor.remove(*m_token);
    }
    m_token.reset();
}

void LeftPanelNavigationMonitor::setDefaultKeyMonitor(KeyMonitor monitor)
{
    defaultMonitor() = std::move(monitor);
}

bool LeftPanelNavigationMonitor::handleKey(std::uint16_t keyCode, std::uint64_t modifierFlags, LeftPanelModel& model)
{
    if ((modifierFlags & kModifierKeys) != 0) {
        return false;
    }
    switch (keyCode) {
    case KeyCode::returnKey:
    case kKeypadEnter:
        return model.activateSelection();
    case kRightArrow:
        if (model.query().isEmpty() && model.moveToRightPanel) {
            model.moveToRightPanel();
            return true;
        }
        return false;
    case kDownArrow:
    case kUpArrow: {
        const bool hasRows = !model.navigationRows().isEmpty();
        model.moveSelection(keyCode == kDownArrow ? 1 : -1);
        return hasRows;
    }
    default:
        return false;
    }
}

const LeftPanelNavigationMonitor::KeyMonitor& LeftPanelNavigationMonitor::defaultKeyMonitor()
{
    return defaultMonitor();
}

LeftPanelModel* LeftPanelNavigationMonitor::model() const
{
    return m_model.data();
}

void LeftPanelNavigationMonitor::setModel(LeftPanelModel* model)
{
    if (m_model == model) {
        return;
    }
    m_model = model;
    emit modelChanged();
}

QObject* LeftPanelNavigationMonitor::modelObject() const
{
    return m_model.data();
}

void LeftPanelNavigationMonitor::setModelObject(QObject* model)
{
    setModel(qobject_cast<LeftPanelModel*>(model));
}

void LeftPanelNavigationMonitor::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        if (value.window != nullptr) {
            installMonitor();
        } else {
            m_hook.remove();
        }
    }
}

void LeftPanelNavigationMonitor::installMonitor()
{
    QPointer<LeftPanelNavigationMonitor> self(this);
    m_hook.install(m_monitor, [self](std::uint16_t keyCode, std::uint64_t flags) {
        if (!self || !self->m_model) {
            return false;
        }
        QQuickWindow* window = self->window();
        if (window == nullptr || !window->isActive() || !self->m_model->isPresented()) {
            return false;
        }
        return handleKey(keyCode, flags, *self->m_model);
    });
}

} // namespace brenlux
