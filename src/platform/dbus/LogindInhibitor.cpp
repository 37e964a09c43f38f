#include "platform/dbus/LogindInhibitor.h"

#include "core/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

BRENLUX_LOG(lcLogind, "logind")

namespace brenlux {

LogindInhibitor::LogindInhibitor(QDBusConnection systemBus, QString what, QString why, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(systemBus))
    , m_what(std::move(what))
    , m_why(std::move(why))
{
}

LogindInhibitor::~LogindInhibitor()
{
    release();
}

void LogindInhibitor::take()
{
    if (m_fd >= 0 || m_asking || !m_bus.isConnected()) {
        return;
    }
    m_asking = true;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                       QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QStringLiteral("Inhibit"));
    call << m_what << QStringLiteral("Brenlux") << m_why << QStringLiteral("delay");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        m_asking = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
        if (reply.isError() || !reply.value().isValid()) {
            qCInfo(lcLogind).noquote() << "no" << m_what << "inhibitor:" << reply.error().message();
            return;
        }
        // Our own copy of the descriptor; the reply's copies go with the reply.
        const int fd = ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            return;
        }
        release();
        m_fd = fd;
    });
}

void LogindInhibitor::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace brenlux
