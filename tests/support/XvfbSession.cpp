#include "support/XvfbSession.h"

#include "support/X11Probe.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <xcb/xcb.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace brenlux::test {

namespace {

// fork + exec with the child bound to our lifetime. `keepFd` stays open in the child.
pid_t spawn(const QStringList& command, const QByteArray& display, int keepFd = -1)
{
    std::vector<QByteArray> storage;
    for (const auto& part : command) {
        storage.push_back(part.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (auto& part : storage) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(127);
        }
        setpgid(0, 0);
        if (!display.isEmpty()) {
            setenv("DISPLAY", display.constData(), 1);
        }
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            if (qEnvironmentVariableIsEmpty("BRENLUX_TEST_X11_VERBOSE")) {
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
            }
        }
        // Close every inherited descriptor but the standard ones and the one asked for.
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepFd) {
                close(fd);
            }
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void terminate(pid_t& pid)
{
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        QThread::msleep(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

bool exited(pid_t pid)
{
    return waitpid(pid, nullptr, WNOHANG) == pid;
}

// Openbox names itself on the root window early in its start-up; a window mapped after that but
// before it has taken in the windows already there can be left unmapped and unmanaged for good.
// So a window of our own is mapped, again each second while openbox has not listed it, until
// it is managed; then it goes.
bool managesNewWindows(const X11Probe& probe, const QDeadlineTimer& deadline)
{
    xcb_connection_t* c = probe.connection();
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, probe.root(), 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    bool managed = false;
    while (!managed && !deadline.hasExpired()) {
        xcb_unmap_window(c, window);
        xcb_map_window(c, window);
        xcb_flush(c);
        QDeadlineTimer again(1000);
        while (!managed && !again.hasExpired() && !deadline.hasExpired()) {
            managed = probe.clientList().contains(window);
            if (!managed) {
                QThread::msleep(20);
            }
        }
    }
    xcb_destroy_window(c, window);
    xcb_flush(c);
    QDeadlineTimer gone(3000);
    while (managed && probe.clientList().contains(window) && !gone.hasExpired()) {
        QThread::msleep(10);
    }
    return managed;
}

} // namespace

XvfbSession::~XvfbSession()
{
    stop();
}

QString XvfbSession::defaultOpenboxConfig()
{
    return QStringLiteral(BRENLUX_OPENBOX_CONFIG);
}

bool XvfbSession::start(const Options& options)
{
    stop();
    m_error.clear();

    // Xvfb chooses a free display number itself and writes it to this pipe.
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = QStringLiteral("pipe failed: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    QStringList command {QStringLiteral("Xvfb"), QStringLiteral("-displayfd"), QString::number(fds[1]),
                         QStringLiteral("-screen"), QStringLiteral("0"), options.screen,
                         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset"),
                         QStringLiteral("-ac")};
    command += options.extraServerArguments;
    m_serverPid = spawn(command, QByteArray(), fds[1]);
    close(fds[1]);

    QByteArray number;
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        pollfd p {fds[0], POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            number.append(buffer, n);
            if (number.contains('\n')) {
                break;
            }
        }
        if (exited(m_serverPid)) {
            m_serverPid = -1;
            break;
        }
    }
    close(fds[0]);
    number = number.trimmed();
    if (m_serverPid <= 0 || number.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not start (is it installed?)");
        terminate(m_serverPid);
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number);

    if (options.windowManager) {
        const QString config = options.openboxConfig.isEmpty() ? defaultOpenboxConfig() : options.openboxConfig;
        if (!startWindowManager(config)) {
            stop();
            return false;
        }
    }
    return true;
}

bool XvfbSession::startWindowManager(const QString& config)
{
    if (!QFile::exists(config)) {
        m_error = QStringLiteral("no openbox configuration at %1").arg(config);
        return false;
    }
    m_wmPid = spawn({QStringLiteral("openbox"), QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), config},
                    m_display.toLocal8Bit());
    X11Probe probe(m_display);
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (exited(m_wmPid)) {
            m_wmPid = -1;
            m_error = QStringLiteral("openbox exited at start");
            return false;
        }
        if (probe.isConnected() && probe.windowManagerName() == QStringLiteral("Openbox")) {
            if (managesNewWindows(probe, deadline)) {
                return true;
            }
            m_error = QStringLiteral("openbox announced itself but managed no window in time");
            return false;
        }
        QThread::msleep(20);
    }
    m_error = QStringLiteral("openbox did not announce itself in time");
    return false;
}

bool XvfbSession::restartWindowManager(const QString& openboxConfig)
{
    stopWindowManager();
    return startWindowManager(openboxConfig.isEmpty() ? defaultOpenboxConfig() : openboxConfig);
}

void XvfbSession::stopWindowManager()
{
    terminate(m_wmPid);
    // Wait until the old manager's check window is gone, so a restart is not mistaken for it.
    if (!m_display.isEmpty() && m_serverPid > 0) {
        X11Probe probe(m_display);
        QDeadlineTimer deadline(3000);
        while (probe.isConnected() && !probe.windowManagerName().isEmpty() && !deadline.hasExpired()) {
            QThread::msleep(10);
        }
    }
}

void XvfbSession::stop()
{
    terminate(m_wmPid);
    terminate(m_serverPid);
    m_display.clear();
}

XvfbSession& x11Session()
{
    static XvfbSession session;
    return session;
}

} // namespace brenlux::test
