#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

namespace brenlux::test {

// The desktop portal's Settings interface on a test bus, holding the values a test puts in.
// Read answers a value inside a variant inside a variant, as the portal does; an unknown
// setting gets the portal's NotFound error.
class FakeDesktopPortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Serves the portal's name and object on `bus`; check `isServing()`.
    explicit FakeDesktopPortal(QDBusConnection bus);
    ~FakeDesktopPortal() override;

    bool isServing() const { return m_serving; }
    // Sets a value without telling anyone (as it stands before a reader starts).
    void set(const QString& group, const QString& key, const QVariant& value);
    // Sets a value and sends SettingChanged.
    void change(const QString& group, const QString& key, const QVariant& value);

public slots:
    QDBusVariant Read(const QString& group, const QString& key);

private:
    QDBusConnection m_bus;
    QHash<QPair<QString, QString>, QVariant> m_values;
    bool m_serving = false;
};

} // namespace brenlux::test
