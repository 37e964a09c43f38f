#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace brenlux {

// A focus state owned by the caller: which of its controls has the focus (or nothing).
class FocusState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)

public:
    using QObject::QObject;
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    Q_INVOKABLE void clear() { setValue(QVariant()); }

signals:
    void valueChanged();

private:
    QVariant m_value;
};

// Lets a custom control take part in keyboard focus navigation (Tab reaches it) and ties its
// focus to one value of a FocusState, without the control taking the focus on a click. The
// focus ring is meant to follow `keyboardFocus`, true only while the focus came from the keyboard.
class KeyboardOnlyFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(brenlux::FocusState* focus READ focusState WRITE setFocusState NOTIFY focusStateChanged)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool keyboardFocus READ hasKeyboardFocus NOTIFY keyboardFocusChanged)

public:
    explicit KeyboardOnlyFocus(QObject* parent = nullptr);
    ~KeyboardOnlyFocus() override;

    QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    FocusState* focusState() const { return m_focus; }
    void setFocusState(FocusState* focus);
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    bool hasKeyboardFocus() const { return m_keyboardFocus; }

signals:
    void targetChanged();
    void enabledChanged();
    void focusStateChanged();
    void valueChanged();
    void keyboardFocusChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void targetFocusChanged();
    void stateChanged();
    void setKeyboardFocus(bool on);
    bool stateMatches() const;

    QPointer<QQuickItem> m_target;
    bool m_enabled = true;
    QPointer<FocusState> m_focus;
    QVariant m_value;
    bool m_keyboardFocus = false;
    QMetaObject::Connection m_targetConnection;
    QMetaObject::Connection m_stateConnection;
};

} // namespace brenlux
