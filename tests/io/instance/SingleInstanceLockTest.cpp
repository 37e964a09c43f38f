#include "io/instance/SingleInstanceLock.h"

#include "core/AppPaths.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

using namespace brenlux;
using Status = SingleInstanceLock::Status;

namespace {

class SingleInstanceLockTest : public ::testing::Test {
protected:
    QString lockPath() const { return m_dir.path() + QStringLiteral("/brenlux.lock"); }
    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceLockTest, OneHolderAtATime)
{
    SingleInstanceLock first(lockPath());
    SingleInstanceLock second(lockPath());
    EXPECT_EQ(first.tryAcquire(), Status::acquired);
    EXPECT_EQ(first.tryAcquire(), Status::acquired);
    EXPECT_EQ(second.tryAcquire(), Status::heldElsewhere);
    EXPECT_FALSE(second.isHeld());
    first.release();
    EXPECT_EQ(second.tryAcquire(), Status::acquired);
    {
        SingleInstanceLock third(lockPath());
        EXPECT_EQ(third.tryAcquire(), Status::heldElsewhere);
    }
    EXPECT_TRUE(second.isHeld());
}

TEST_F(SingleInstanceLockTest, AKilledHolderLeavesNoStaleLock)
{
    QProcess holder;
    // The shell takes the lock on descriptor 9 and becomes `sleep`, which then holds it alone.
    holder.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec 9>\"$0\"; flock -n 9 || exit 1; echo locked; exec sleep 30"), lockPath()});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return holder.readAllStandardOutput().contains("locked"); }))
        << holder.readAllStandardError().toStdString();
    SingleInstanceLock lock(lockPath());
    EXPECT_EQ(lock.tryAcquire(), Status::heldElsewhere);
    ::kill(pid_t(holder.processId()), SIGKILL);
    holder.waitForFinished();
    EXPECT_EQ(lock.tryAcquire(), Status::acquired);
}

TEST_F(SingleInstanceLockTest, LaunchedProgramsDoNotInheritTheLock)
{
    SingleInstanceLock lock(lockPath());
    ASSERT_EQ(lock.tryAcquire(), Status::acquired);
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("5")});
    ASSERT_TRUE(child.waitForStarted());
    lock.release();
    SingleInstanceLock next(lockPath());
    EXPECT_EQ(next.tryAcquire(), Status::acquired);
    child.kill();
    child.waitForFinished();
}

TEST_F(SingleInstanceLockTest, DefaultLockLivesInTheRuntimeFolder)
{
    EXPECT_EQ(QFileInfo(SingleInstanceLock::defaultPath()).absolutePath(), AppPaths::runtimeDir());
    SingleInstanceLock lock;
    EXPECT_EQ(lock.tryAcquire(), Status::acquired);
    EXPECT_EQ(QFileInfo(lock.path()).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther), QFileDevice::Permissions());
}

TEST_F(SingleInstanceLockTest, AnUnusableFolderIsAFailureWithAReason)
{
    SingleInstanceLock lock(QStringLiteral("/proc/brenlux-no-such-folder/brenlux.lock"));
    EXPECT_EQ(lock.tryAcquire(), Status::failed);
    EXPECT_FALSE(lock.errorText().isEmpty());
}

TEST_F(SingleInstanceLockTest, NoRuntimeFolderIsAFailureNotALockInTheRootFolder)
{
    SingleInstanceLock lock {QString()};
    EXPECT_EQ(lock.tryAcquire(), Status::failed);
    EXPECT_EQ(lock.errorText(), QStringLiteral("no private runtime folder"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/brenlux.lock")));
}

} // namespace
