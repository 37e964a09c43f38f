#include "panels/ReduceMotionSource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace brenlux {

namespace {

constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr auto kGroup = "org.gnome.desktop.interface";
constexpr auto kKey = "enable-animations";

// The portal wraps the value in one or two variants, depending on its version.
QVariant unwrap(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

bool reduceMotionFrom(const QVariant& value)
{
    const QVariant inner = unwrap(value);
    return inner.userType() == QMetaType::Bool && !inner.toBool();
}

} // namespace

PortalReduceMotionSetting::PortalReduceMotionSetting(QObject* parent)
    : PortalReduceMotionSetting(QDBusConnection::sessionBus(), parent)
{
}

PortalReduceMotionSetting::PortalReduceMotionSetting(QDBusConnection bus, QObject* parent)
    : SystemReduceMotionSetting(parent)
{
    if (!bus.isConnected()) {
        return;
    }
    bus.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                QString::fromLatin1(kSettingsInterface), QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                                                       QString::fromLatin1(kSettingsInterface), QStringLiteral("Read"));
    call << QString::fromLatin1(kGroup) << QString::fromLatin1(kKey);
    // Asked without blocking: the setting counts as off until the answer arrives.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusMessage reply = QDBusPendingReply<>(*finished).reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            apply(reduceMotionFrom(reply.arguments().constFirst()));
        }
    });
}

void PortalReduceMotionSetting::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group != QLatin1String(kGroup) || key != QLatin1String(kKey)) {
        return;
    }
    apply(reduceMotionFrom(value.variant()));
}

void PortalReduceMotionSetting::apply(bool reduce)
{
    if (reduce != m_reduceMotion) {
        m_reduceMotion = reduce;
        emit changed();
    }
}

ReduceMotionSource::ReduceMotionSource(SystemReduceMotionSetting* system, QObject* parent)
    : QObject(parent)
    , m_system(system)
{
    m_isOn = shouldReduceMotion();
    if (system != nullptr) {
        connect(system, &SystemReduceMotionSetting::changed, this, &ReduceMotionSource::update);
    }
}

bool ReduceMotionSource::shouldReduceMotion() const
{
    return (m_system && m_system->reduceMotion()) || m_preference || m_simulated;
}

std::function<bool()> ReduceMotionSource::query() const
{
    QPointer<const ReduceMotionSource> guard(this);
    return [guard] { return guard ? guard->shouldReduceMotion() : false; };
}

void ReduceMotionSource::update()
{
    const bool value = shouldReduceMotion();
    if (value != m_isOn) {
        m_isOn = value;
        emit isOnChanged(value);
    }
}

void ReduceMotionSource::setPreference(bool on)
{
    m_preference = on;
    update();
}

void ReduceMotionSource::setSimulated(bool on)
{
    m_simulated = on;
    update();
}

} // namespace brenlux

#include <QQuickItem>
#include <QQuickWindow>

namespace brenlux {

namespace {
constexpr auto kSourceProperty = "brenluxReduceMotionSource";
QPointer<SystemReduceMotionSetting>& sharedSystemSetting()
{
    static QPointer<SystemReduceMotionSetting> setting;
    return setting;
}
} // namespace

void ReduceMotionRoot::install(QQuickWindow* window, ReduceMotionSource* source)
{
    window->setProperty(kSourceProperty, QVariant::fromValue(static_cast<QObject*>(source)));
}

ReduceMotionSource* ReduceMotionRoot::source(const QQuickWindow* window)
{
    return window != nullptr ? qobject_cast<ReduceMotionSource*>(window->property(kSourceProperty).value<QObject*>())
                             : nullptr;
}

void ReduceMotionRoot::setSystemSetting(SystemReduceMotionSetting* setting)
{
    sharedSystemSetting() = setting;
}

SystemReduceMotionSetting* ReduceMotionRoot::systemSetting()
{
    return sharedSystemSetting();
}

ReduceMotionAttached::ReduceMotionAttached(QObject* object)
    : QObject(object)
{
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        connect(item, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) { bindTo(window); });
        bindTo(item->window());
    }
}

bool ReduceMotionAttached::isOn() const
{
    if (m_source) {
        return m_source->isOn();
    }
    const SystemReduceMotionSetting* system = ReduceMotionRoot::systemSetting();
    return system != nullptr && system->reduceMotion();
}

void ReduceMotionAttached::bindTo(QQuickWindow* window)
{
    ReduceMotionSource* next = ReduceMotionRoot::source(window);
    if (next == m_source && m_connection) {
        return;
    }
    disconnect(m_connection);
    m_source = next;
    if (next != nullptr) {
        m_connection = connect(next, &ReduceMotionSource::isOnChanged, this, &ReduceMotionAttached::isOnChanged);
    } else if (SystemReduceMotionSetting* system = ReduceMotionRoot::systemSetting()) {
        m_connection = connect(system, &SystemReduceMotionSetting::changed, this, &ReduceMotionAttached::isOnChanged);
    }
    emit isOnChanged();
}

} // namespace brenlux
