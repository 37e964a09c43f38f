#include "app/UnixSignalQuitter.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brenlux {

BRENLUX_LOG(lcSignals, "app")

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void forwardSignal(int signalNumber)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

UnixSignalQuitter::UnixSignalQuitter(QObject* parent)
    : QObject(parent)
{
}

UnixSignalQuitter::~UnixSignalQuitter()
{
    if (m_notifier != nullptr) {
        m_notifier->setEnabled(false);
    }
}

bool UnixSignalQuitter::install(std::initializer_list<int> signalNumbers)
{
    if (g_pipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
            qCWarning(lcSignals) << "cannot create the signal socket pair:" << qt_error_string(errno);
            return false;
        }
    }
    if (m_notifier == nullptr) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalQuitter::readSignals);
    }
    bool ok = true;
    for (const int number : signalNumbers) {
        struct sigaction action {};
        action.sa_handler = forwardSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(number, &action, nullptr) != 0) {
            qCWarning(lcSignals) << "cannot handle signal" << number << qt_error_string(errno);
            ok = false;
        }
    }
    return ok;
}

void UnixSignalQuitter::readSignals()
{
    unsigned char buffer[16];
    ssize_t count = 0;
    while ((count = ::read(g_pipe[0], buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            const int number = buffer[i];
            qCInfo(lcSignals) << "quitting on signal" << number;
            emit signalReceived(number);
            if (quitsApplication) {
                QCoreApplication::quit();
            }
        }
    }
}

} // namespace brenlux
