#include "support/FakeDesktopPortal.h"

#include <QDBusMessage>

namespace brenlux::test {

namespace {
constexpr auto kPath = "/org/freedesktop/portal/desktop";
constexpr auto kInterface = "org.freedesktop.portal.Settings";
} // namespace

FakeDesktopPortal::FakeDesktopPortal(QDBusConnection bus)
    : m_bus(std::move(bus))
{
    m_serving = m_bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportAllSlots)
        && m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

FakeDesktopPortal::~FakeDesktopPortal()
{
    m_bus.unregisterObject(QString::fromLatin1(kPath));
}

void FakeDesktopPortal::set(const QString& group, const QString& key, const QVariant& value)
{
    m_values.insert({group, key}, value);
}

void FakeDesktopPortal::change(const QString& group, const QString& key, const QVariant& value)
{
    set(group, key, value);
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                                     QStringLiteral("SettingChanged"));
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    m_bus.send(signal);
}

QDBusVariant FakeDesktopPortal::Read(const QString& group, const QString& key)
{
    const auto found = m_values.constFind({group, key});
    if (found == m_values.constEnd()) {
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
        return {};
    }
    return QDBusVariant(QVariant::fromValue(QDBusVariant(*found)));
}

} // namespace brenlux::test
