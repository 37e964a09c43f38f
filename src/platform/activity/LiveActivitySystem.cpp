#include "platform/activity/LiveActivitySystem.h"

#include "core/Log.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11FrontmostApp.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <unistd.h>

BRENLUX_LOG(lcActivitySystem, "activity")

namespace brenlux {

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

LiveActivitySystem::LiveActivitySystem(X11FrontmostApp& front, QDBusConnection systemBus, QDBusConnection sessionBus,
                                       const QString& display, QObject* parent)
    : ActivitySystem(parent)
    , m_front(front)
    , m_systemBus(std::move(systemBus))
    , m_sessionBus(std::move(sessionBus))
    , m_x(std::make_unique<x11::X11Connection>(display))
    , m_inhibitor(m_systemBus, QStringLiteral("sleep"), QStringLiteral("Saving the app time of today"))
{
    if (m_x->isConnected()) {
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_x->get(), &xcb_screensaver_id);
        m_hasScreenSaverExtension = extension != nullptr && extension->present;
    }
    if (!m_hasScreenSaverExtension) {
        qCInfo(lcActivitySystem) << "no XScreenSaver extension: idle time is not known";
    }
}

LiveActivitySystem::LiveActivitySystem(X11FrontmostApp& front, QObject* parent)
    : LiveActivitySystem(front, QDBusConnection::systemBus(), QDBusConnection::sessionBus(), {}, parent)
{
}

LiveActivitySystem::~LiveActivitySystem() = default;

void LiveActivitySystem::start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    // Naming the service makes the bus deliver only what its current owner sends.
    if (m_systemBus.isConnected()) {
        m_systemBus.connect(kLogind, kLogindPath, kManager, QStringLiteral("PrepareForSleep"), this,
                            SLOT(onPrepareForSleep(bool)));
        m_inhibitor.take();
        findSession();
    }
    if (m_sessionBus.isConnected()) {
        m_sessionBus.connect(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                             QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
                             SLOT(onFreedesktopScreenSaver(bool)));
        m_sessionBus.connect(QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
                             QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
                             SLOT(onGnomeScreenSaver(bool)));
    }
}

std::optional<FrontmostApplication> LiveActivitySystem::frontmostApplication()
{
    const auto app = m_front.current();
    if (!app) {
        return std::nullopt;
    }
    return FrontmostApplication {app->id, app->name.isEmpty() ? app->id : app->name};
}

double LiveActivitySystem::secondsSinceLastInput()
{
    if (!m_hasScreenSaverExtension) {
        return 0;
    }
    xcb_screensaver_query_info_reply_t* reply = xcb_screensaver_query_info_reply(
        m_x->get(), xcb_screensaver_query_info(m_x->get(), m_x->root()), nullptr);
    if (reply == nullptr) {
        return 0;
    }
    const double seconds = static_cast<double>(reply->ms_since_user_input) / 1000.0;
    std::free(reply);
    return seconds;
}

void LiveActivitySystem::set(Reason reason, bool on)
{
    const bool wasInactive = isInactive();
    if (on) {
        m_reasons.insert(static_cast<int>(reason));
    } else {
        m_reasons.remove(static_cast<int>(reason));
    }
    if (!wasInactive && isInactive()) {
        emit becameInactive();
    } else if (wasInactive && !isInactive()) {
        emit becameActive();
    }
}

void LiveActivitySystem::onPrepareForSleep(bool starting)
{
    if (starting) {
        set(Reason::sleeping, true);
        // The receivers have saved; the machine may sleep now.
        m_inhibitor.release();
    } else {
        set(Reason::sleeping, false);
        m_inhibitor.take();
    }
}

void LiveActivitySystem::onFreedesktopScreenSaver(bool active)
{
    set(Reason::freedesktopScreenSaver, active);
}

void LiveActivitySystem::onGnomeScreenSaver(bool active)
{
    set(Reason::gnomeScreenSaver, active);
}

void LiveActivitySystem::onLock()
{
    set(Reason::locked, true);
}

void LiveActivitySystem::onUnlock()
{
    set(Reason::locked, false);
}

void LiveActivitySystem::onSessionProperties(const QString& interface, const QVariantMap& changed, const QStringList&)
{
    if (interface != kSession) {
        return;
    }
    if (const auto active = changed.constFind(QStringLiteral("Active")); active != changed.cend()) {
        set(Reason::sessionInactive, !active->toBool());
    }
    if (const auto locked = changed.constFind(QStringLiteral("LockedHint")); locked != changed.cend()) {
        set(Reason::locked, locked->toBool());
    }
}

void LiveActivitySystem::findSession()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kLogind, kLogindPath, kManager, QStringLiteral("GetSessionByPID"));
    call << static_cast<uint>(::getpid());
    auto* watcher = new QDBusPendingCallWatcher(m_systemBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError()) {
            qCInfo(lcActivitySystem).noquote() << "no login session:" << reply.error().message();
            return;
        }
        m_sessionPath = reply.value().path();
        m_systemBus.connect(kLogind, m_sessionPath, kSession, QStringLiteral("Lock"), this, SLOT(onLock()));
        m_systemBus.connect(kLogind, m_sessionPath, kSession, QStringLiteral("Unlock"), this, SLOT(onUnlock()));
        m_systemBus.connect(kLogind, m_sessionPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                            SLOT(onSessionProperties(QString, QVariantMap, QStringList)));
    });
}

} // namespace brenlux
