#include "io/proc/ProcessInfo.h"

#include <QDateTime>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace brenlux;

namespace {

TEST(ProcessInfo, StartTicksFromStat)
{
    // Field 22 comes after the command name, which may hold spaces and parentheses.
    const QByteArray tail = " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 123456 19 20";
    struct Case {
        QByteArray text;
        std::optional<qint64> ticks;
    };
    const std::vector<Case> cases {
        {"42 (bash)" + tail, 123456},
        {"42 (my (odd) name)" + tail, 123456},
        {"42 (a b) c)" + tail, 123456},
        {"42 (short) S 1 2 3", std::nullopt},
        {"no parentheses at all", std::nullopt},
        {"42 (x) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 notanumber 19", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProcessInfo::startTicksFromStat(c.text), c.ticks) << c.text.constData();
    }
}

TEST(ProcessInfo, SandboxIdsFromCgroup)
{
    const std::vector<std::pair<QByteArray, QString>> cases {
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.gnome.Maps-12345.scope\n",
         "org.gnome.Maps"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "snap.firefox.firefox.6e9c1a3d-2f0b-4c6e-9d2e-1b2a3c4d5e6f.scope\n",
         "firefox_firefox"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "snap.code.code-6e9c1a3d-2f0b-4c6e-9d2e-1b2a3c4d5e6f.scope\n",
         "code_code"},
        {"0::/user.slice/user-1000.slice/session-2.scope\n", ""},
        {"", ""},
    };
    for (const auto& [text, id] : cases) {
        EXPECT_EQ(ProcessInfo::sandboxAppIdFromCgroup(text), id) << text.constData();
    }
}

TEST(ProcessInfo, IdentityOfLiveAndGoneProcesses)
{
    const qint32 self = static_cast<qint32>(getpid());
    const auto identity = ProcessInfo::identity(self);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->pid, self);
    EXPECT_EQ(ProcessInfo::identity(self), identity); // stable
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    EXPECT_LE(identity->startSeconds, now + 1);
    EXPECT_GT(identity->startSeconds, now - 24 * 3600);
    EXPECT_GE(identity->startMicroseconds, 0);
    EXPECT_LT(identity->startMicroseconds, 1000000);
    EXPECT_FALSE(ProcessInfo::identity(0));
    EXPECT_FALSE(ProcessInfo::identity(-5));

    QProcess child;
    child.start("sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const qint32 pid = static_cast<qint32>(child.processId());
    EXPECT_TRUE(ProcessInfo::identity(pid));
    EXPECT_EQ(ProcessInfo::executableName(pid), "sleep");
    child.kill();
    child.waitForFinished();
    EXPECT_FALSE(ProcessInfo::identity(pid));
}

} // namespace
