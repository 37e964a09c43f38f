#pragma once

#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace brenlux::test {

// logind's manager as far as the app uses it, for a private bus. Each inhibitor handed out is
// the write end of a pipe; its read end shows when the app lets the inhibitor go.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~FakeLogind() override
    {
        for (int fd : readEnds) {
            ::close(fd);
        }
    }

    QStringList calls;
    QList<int> readEnds;
    QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/_37");

    // Whether the inhibitor handed out as number `index` is still held by someone.
    bool isHeld(int index) const
    {
        pollfd poll {readEnds.at(index), POLLIN, 0};
        return ::poll(&poll, 1, 0) == 0;
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        calls << QStringList {what, who, why, mode}.join(QLatin1Char('|'));
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            return {};
        }
        readEnds << ends[0];
        QDBusUnixFileDescriptor handed(ends[1]); // copies the descriptor
        ::close(ends[1]);
        return handed;
    }
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(sessionPath); }

signals:
    void PrepareForShutdown(bool start);
    void PrepareForSleep(bool start);
};

} // namespace brenlux::test
