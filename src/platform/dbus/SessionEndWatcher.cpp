#include "platform/dbus/SessionEndWatcher.h"

#include "core/Log.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>


BRENLUX_LOG(lcSessionEnd, "session-end")

namespace brenlux {

namespace {

const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindInterface = QStringLiteral("org.freedesktop.login1.Manager");

const QString kSessionManagerService = QStringLiteral("org.gnome.SessionManager");
const QString kSessionManagerPath = QStringLiteral("/org/gnome/SessionManager");
const QString kSessionManagerInterface = QStringLiteral("org.gnome.SessionManager");
const QString kClientInterface = QStringLiteral("org.gnome.SessionManager.ClientPrivate");

} // namespace

SessionEndWatcher::SessionEndWatcher(QDBusConnection systemBus, QDBusConnection sessionBus, QString appId, QObject* parent)
    : SessionEndNotifying(parent)
    , m_systemBus(std::move(systemBus))
    , m_sessionBus(std::move(sessionBus))
    , m_appId(std::move(appId))
    , m_inhibitor(m_systemBus, QStringLiteral("shutdown"), QStringLiteral("Saving the open apps for the next login"))
{
}

SessionEndWatcher::SessionEndWatcher(QString appId, QObject* parent)
    : SessionEndWatcher(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), std::move(appId), parent)
{
}

SessionEndWatcher::~SessionEndWatcher() = default;

void SessionEndWatcher::start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    if (m_systemBus.isConnected()) {
        // Naming the service makes the bus deliver only what its owner sends.
        m_systemBus.connect(kLogindService, kLogindPath, kLogindInterface, QStringLiteral("PrepareForShutdown"), this,
                            SLOT(onPrepareForShutdown(bool)));
        m_inhibitor.take();
    } else {
        qCInfo(lcSessionEnd) << "no system bus: power-off is not watched";
    }
    if (m_sessionBus.isConnected()) {
        registerClient();
    } else {
        qCInfo(lcSessionEnd) << "no session bus: logout is not watched";
    }
}

void SessionEndWatcher::registerClient()
{
    QString startupId = qEnvironmentVariable("DESKTOP_AUTOSTART_ID");
    qunsetenv("DESKTOP_AUTOSTART_ID"); // meant for this process only, not for apps it launches
    QDBusMessage call = QDBusMessage::createMethodCall(kSessionManagerService, kSessionManagerPath, kSessionManagerInterface,
                                                       QStringLiteral("RegisterClient"));
    call << m_appId << startupId;
    auto* watcher = new QDBusPendingCallWatcher(m_sessionBus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError()) {
            qCInfo(lcSessionEnd).noquote() << "not registered with a session manager:" << reply.error().message();
            return;
        }
        m_clientPath = reply.value().path();
        const auto listen = [this](const char* name, const char* slot) {
            m_sessionBus.connect(kSessionManagerService, m_clientPath, kClientInterface, QString::fromLatin1(name), this, slot);
        };
        listen("QueryEndSession", SLOT(onQueryEndSession(uint)));
        listen("EndSession", SLOT(onEndSession(uint)));
        listen("CancelEndSession", SLOT(onCancelEndSession()));
        listen("Stop", SLOT(onStop()));
    });
}

void SessionEndWatcher::answerSessionManager()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kSessionManagerService, m_clientPath, kClientInterface,
                                                       QStringLiteral("EndSessionResponse"));
    call << true << QString();
    m_sessionBus.asyncCall(call);
}

void SessionEndWatcher::reportEnding()
{
    if (m_ending) {
        return;
    }
    m_ending = true;
    emit sessionEnding();
}

void SessionEndWatcher::onQueryEndSession(uint)
{
    reportEnding();
    answerSessionManager();
}

void SessionEndWatcher::onEndSession(uint)
{
    reportEnding();
    answerSessionManager();
}

void SessionEndWatcher::onCancelEndSession()
{
    m_ending = false;
}

void SessionEndWatcher::onStop()
{
    emit stopRequested();
}

void SessionEndWatcher::onPrepareForShutdown(bool starting)
{
    if (starting) {
        reportEnding();
        m_inhibitor.release();
    } else {
        m_ending = false;
        m_inhibitor.take();
    }
}

} // namespace brenlux
