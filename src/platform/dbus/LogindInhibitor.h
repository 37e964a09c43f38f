#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace brenlux {

// A delay inhibitor of logind (org.freedesktop.login1 on the system bus) for one kind of
// event ("sleep", "shutdown"): while it is held, logind waits before going on, so the app can
// save. Held as the file descriptor logind hands out; released by closing it.
class LogindInhibitor final : public QObject {
    Q_OBJECT
public:
    LogindInhibitor(QDBusConnection systemBus, QString what, QString why, QObject* parent = nullptr);
    ~LogindInhibitor() override;

    // Asks for the inhibitor unless it is held or asked for already; the answer comes later.
    void take();
    void release();
    bool isHeld() const { return m_fd >= 0; }

private:
    QDBusConnection m_bus;
    QString m_what;
    QString m_why;
    int m_fd = -1;
    bool m_asking = false;
};

} // namespace brenlux
