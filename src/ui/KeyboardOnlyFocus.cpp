#include "ui/KeyboardOnlyFocus.h"

#include <QFocusEvent>

namespace brenlux {

void FocusState::setValue(const QVariant& value)
{
    if (value != m_value || value.isValid() != m_value.isValid()) {
        m_value = value;
        emit valueChanged();
    }
}

KeyboardOnlyFocus::KeyboardOnlyFocus(QObject* parent)
    : QObject(parent)
{
}

KeyboardOnlyFocus::~KeyboardOnlyFocus()
{
    if (m_target) {
        m_target->removeEventFilter(this);
    }
}

void KeyboardOnlyFocus::setTarget(QQuickItem* target)
{
    if (target == m_target) {
        return;
    }
    if (m_target) {
        m_target->removeEventFilter(this);
        disconnect(m_targetConnection);
    }
    m_target = target;
    if (target) {
        target->installEventFilter(this);
        m_targetConnection = connect(target, &QQuickItem::activeFocusChanged, this, [this] { targetFocusChanged(); });
    }
    apply();
    emit targetChanged();
}

void KeyboardOnlyFocus::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    apply();
    emit enabledChanged();
}

void KeyboardOnlyFocus::setFocusState(FocusState* focus)
{
    if (focus == m_focus) {
        return;
    }
    disconnect(m_stateConnection);
    m_focus = focus;
    if (focus) {
        m_stateConnection = connect(focus, &FocusState::valueChanged, this, [this] { stateChanged(); });
    }
    emit focusStateChanged();
    stateChanged();
}

void KeyboardOnlyFocus::setValue(const QVariant& value)
{
    if (value == m_value) {
        return;
    }
    m_value = value;
    emit valueChanged();
    stateChanged();
}

bool KeyboardOnlyFocus::stateMatches() const
{
    return m_focus && m_focus->value().isValid() && m_focus->value() == m_value;
}

void KeyboardOnlyFocus::apply()
{
    if (!m_target) {
        return;
    }
    m_target->setActiveFocusOnTab(m_enabled);
    if (!m_enabled) {
        if (m_target->hasActiveFocus()) {
            m_target->setFocus(false);
        }
        if (stateMatches()) {
            m_focus->clear();
        }
    }
}

void KeyboardOnlyFocus::targetFocusChanged()
{
    if (!m_target || !m_focus) {
        return;
    }
    if (m_target->hasActiveFocus()) {
        if (m_enabled) {
            m_focus->setValue(m_value);
        }
    } else {
        setKeyboardFocus(false);
        if (stateMatches()) {
            m_focus->clear();
        }
    }
}

void KeyboardOnlyFocus::stateChanged()
{
    if (!m_target) {
        return;
    }
    if (stateMatches()) {
        if (m_enabled && !m_target->hasActiveFocus()) {
            m_target->forceActiveFocus(Qt::OtherFocusReason);
        } else if (!m_enabled) {
            m_focus->clear();
        }
    } else if (m_target->hasActiveFocus()) {
        m_target->setFocus(false);
    }
}

void KeyboardOnlyFocus::setKeyboardFocus(bool on)
{
    if (on != m_keyboardFocus) {
        m_keyboardFocus = on;
        emit keyboardFocusChanged();
    }
}

bool KeyboardOnlyFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        setKeyboardFocus(reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
    } else if (watched == m_target && event->type() == QEvent::FocusOut) {
        setKeyboardFocus(false);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brenlux
