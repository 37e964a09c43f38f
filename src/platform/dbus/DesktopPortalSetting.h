#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

namespace brenlux {

// One value of the desktop portal's settings (org.freedesktop.portal.Settings), such as
// "org.freedesktop.appearance" / "color-scheme", read over the session bus and followed
// through the portal's SettingChanged signal. The first reading is asked without blocking
// and announced through `changed` like any later one. No portal, no such setting or no bus
// leave the value invalid. Only signals from the portal's owner are heard.
class DesktopPortalSetting final : public QObject {
    Q_OBJECT

public:
    DesktopPortalSetting(QString group, QString key, QObject* parent = nullptr);
    // Reads the portal on another bus (tests).
    DesktopPortalSetting(QDBusConnection bus, QString group, QString key, QObject* parent = nullptr);

    // The current value with the portal's variant wrapping removed; invalid when unknown.
    const QVariant& value() const { return m_value; }

    // A value as the portal sends it, with its one or two layers of variants removed.
    static QVariant unwrap(QVariant value);

signals:
    void changed(const QVariant& value);

private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void apply(const QVariant& value);

    QString m_group;
    QString m_key;
    QVariant m_value;
};

} // namespace brenlux
