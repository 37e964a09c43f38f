#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace brenlux::test {

// A private X display for tests: its own Xvfb server on a free display number, with openbox
// running the project's key-free configuration (so the tests own the keyboard). Both
// processes are ended when the session is stopped or destroyed, and also when the test
// process dies (they get SIGTERM as their parent goes).
class XvfbSession {
public:
    struct Options {
        QString screen = QStringLiteral("1920x1080x24");
        bool windowManager = true;
        // openbox configuration file; empty means the project's key-free one.
        QString openboxConfig;
        QStringList extraServerArguments;
    };

    XvfbSession() = default;
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    // Starts the server (and the window manager); answers false with errorText() on failure.
    bool start(const Options& options);
    bool start() { return start(Options {}); }
    void stop();

    // Starts or replaces the window manager with another configuration (to bind keys, say).
    bool restartWindowManager(const QString& openboxConfig);
    void stopWindowManager();

    bool isRunning() const { return m_serverPid > 0; }
    // ":N"
    QString display() const { return m_display; }
    QString errorText() const { return m_error; }

    static QString defaultOpenboxConfig();

private:
    bool startWindowManager(const QString& config);

    pid_t m_serverPid = -1;
    pid_t m_wmPid = -1;
    QString m_display;
    QString m_error;
};

// The session of an X11 test executable (started by its main before the application).
XvfbSession& x11Session();

} // namespace brenlux::test
