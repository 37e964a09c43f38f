#include "io/instance/SingleInstance.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brenlux;

namespace {

// A listener at `path` in a child process running as `uid` (the caller's own, or another user's
// when the test runs as root). It takes one connection and writes what it read to `report`.
pid_t startListener(const QByteArray& path, uid_t uid, int report)
{
    const pid_t child = ::fork();
    if (child != 0) {
        return child;
    }
    // Only async-signal-safe calls from here on: the parent may have threads.
    if (uid != ::geteuid() && (::setgid(gid_t(uid)) != 0 || ::setuid(uid) != 0)) {
        ::_exit(2);
    }
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(server, 1) != 0) {
        ::_exit(3);
    }
    ::chmod(path.constData(), 0777);
    [[maybe_unused]] const ssize_t ready = ::write(report, "L", 1);
    pollfd waiting {server, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) != 1) {
        ::_exit(4);
    }
    const int connection = ::accept(server, nullptr, nullptr);
    char buffer[64];
    ssize_t total = 0;
    pollfd reading {connection, POLLIN, 0};
    while (::poll(&reading, 1, 1000) == 1) {
        const ssize_t got = ::read(connection, buffer + total, sizeof buffer - size_t(total));
        if (got <= 0) {
            break;
        }
        total += got;
    }
    [[maybe_unused]] const ssize_t written = ::write(report, buffer, size_t(total));
    ::_exit(0);
}

// The reopen request goes only to a listener of this user: a socket that another user put at the
// name hears nothing, and the sender says it was not delivered.
TEST(SingleInstancePeer, ReopenIsSentOnlyToAListenerOfThisUser)
{
    const struct {
        const char* name;
        uid_t listener;
        bool delivered;
    } cases[] = {
        {"this user's listener", ::geteuid(), true},
        {"another user's listener", 65534, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.listener != ::geteuid() && ::geteuid() != 0) {
            continue; // only root can start a listener as another user
        }
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        const QString name = folder.filePath(QStringLiteral("brenlux.socket"));
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = startListener(QFile::encodeName(name), c.listener, pipe[1]);
        ASSERT_GT(child, 0);
        ::close(pipe[1]);
        char ready = 0;
        ASSERT_EQ(::read(pipe[0], &ready, 1), 1);

        EXPECT_EQ(SingleInstance::sendReopen(name, 2000), c.delivered);

        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        QByteArray heard;
        char buffer[64];
        for (ssize_t got = 0; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
            heard.append(buffer, got);
        }
        ::close(pipe[0]);
        EXPECT_EQ(heard, c.delivered ? QByteArray("reopen\n") : QByteArray());
    }
}

} // namespace
