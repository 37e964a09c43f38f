#include "core/AppPaths.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using brenlux::AppPaths::privateRuntimeFolder;

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

uid_t ownerOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_uid : uid_t(-1);
}

// A folder in the shared place under the user's runtime name that the user must not take: the
// fallback makes the next name fresh, private and ours, and a second launch finds that one.
TEST(AppPaths, RuntimeFallbackTakesOnlyAPrivateFolderOfOurOwn)
{
    const uid_t uid = ::geteuid();
    struct Case {
        const char* name;
        // Prepares the first name in the shared folder; false when the machine can't.
        std::function<bool(const QString& first, const QString& shared)> prepare;
        bool firstIsUsed;
    };
    const std::vector<Case> cases {
        {"nothing there", [](const QString&, const QString&) { return true; }, true},
        {"our own private folder",
         [](const QString& first, const QString&) { return QDir().mkdir(first) && ::chmod(QFile::encodeName(first), 0700) == 0; },
         true},
        {"another user's folder",
         [](const QString& first, const QString&) {
             return QDir().mkdir(first) && ::chmod(QFile::encodeName(first), 0700) == 0
                 && ::chown(QFile::encodeName(first), 65534, 65534) == 0;
         },
         false},
        {"our folder open to others (0755)",
         [](const QString& first, const QString&) { return QDir().mkdir(first) && ::chmod(QFile::encodeName(first), 0755) == 0; },
         false},
        {"a symlink to a private folder of ours",
         [](const QString& first, const QString& shared) {
             const QString target = shared + QStringLiteral("/elsewhere");
             return QDir().mkdir(target) && ::chmod(QFile::encodeName(target), 0700) == 0
                 && QFile::link(target, first);
         },
         false},
        {"a plain file", [](const QString& first, const QString&) {
             QFile file(first);
             return file.open(QIODevice::WriteOnly);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir shared;
        ASSERT_TRUE(shared.isValid());
        const QString first = shared.path() + QStringLiteral("/brenlux-runtime-%1").arg(uid);
        if (!c.prepare(first, shared.path())) {
            // chown to another user needs root.
            ASSERT_NE(uid, 0u);
            continue;
        }
        const mode_t before = modeOf(first);
        const QString folder = privateRuntimeFolder(shared.path(), uid);
        const QString expected = c.firstIsUsed ? first : first + QStringLiteral("-1");
        EXPECT_EQ(folder, expected);
        EXPECT_TRUE(S_ISDIR(modeOf(folder)));
        EXPECT_EQ(modeOf(folder) & 07777, 0700u);
        EXPECT_EQ(ownerOf(folder), uid);
        if (!c.firstIsUsed) {
            EXPECT_EQ(modeOf(first), before); // left as it was
        }
        // A second launch of the same user finds the same folder.
        EXPECT_EQ(privateRuntimeFolder(shared.path(), uid), expected);
    }
}

TEST(AppPaths, RuntimeFallbackGivesUpWhenEveryNameIsTaken)
{
    const uid_t uid = ::geteuid();
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    for (int index = 0; index < brenlux::AppPaths::kRuntimeFolderNames; ++index) {
        QString name = shared.path() + QStringLiteral("/brenlux-runtime-%1").arg(uid);
        if (index > 0) {
            name += QStringLiteral("-%1").arg(index);
        }
        ASSERT_TRUE(QDir().mkdir(name));
        ASSERT_EQ(::chmod(QFile::encodeName(name), 0777), 0);
    }
    EXPECT_EQ(privateRuntimeFolder(shared.path(), uid), QString());
}

// The session's runtime folder is taken only when it is a private folder of this user; after su
// or sudo -u the variable names another user's folder, where no lock or socket can be made, and
// the private fallback takes its place.
TEST(AppPaths, SessionRuntimeFolderIsTakenOnlyWhenItIsPrivateAndOurs)
{
    const uid_t uid = ::geteuid();
    struct Case {
        const char* name;
        std::function<bool(const QString& folder)> prepare;
        bool taken;
    };
    const std::vector<Case> cases {
        {"our private folder", [](const QString& folder) { return QDir().mkdir(folder) && ::chmod(QFile::encodeName(folder), 0700) == 0; },
         true},
        {"another user's folder",
         [](const QString& folder) {
             return QDir().mkdir(folder) && ::chmod(QFile::encodeName(folder), 0700) == 0
                 && ::chown(QFile::encodeName(folder), 65534, 65534) == 0;
         },
         false},
        {"our folder open to others", [](const QString& folder) { return QDir().mkdir(folder) && ::chmod(QFile::encodeName(folder), 0755) == 0; },
         false},
        {"a symlink to our private folder",
         [](const QString& folder) {
             const QString target = folder + QStringLiteral("-target");
             return QDir().mkdir(target) && ::chmod(QFile::encodeName(target), 0700) == 0 && QFile::link(target, folder);
         },
         false},
        {"missing", [](const QString&) { return true; }, false},
    };
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir shared;
        ASSERT_TRUE(shared.isValid());
        const QString folder = shared.path() + QStringLiteral("/session");
        if (!c.prepare(folder)) {
            ASSERT_NE(uid, 0u); // chown to another user needs root
            continue;
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
        const QString chosen = brenlux::AppPaths::runtimeDir();
        if (c.taken) {
            EXPECT_EQ(chosen, folder);
        } else {
            EXPECT_NE(chosen, folder);
            ASSERT_FALSE(chosen.isEmpty());
            EXPECT_TRUE(S_ISDIR(modeOf(chosen)));
            EXPECT_EQ(modeOf(chosen) & 07777, 0700u);
            EXPECT_EQ(ownerOf(chosen), uid);
        }
    }
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(AppPaths, FollowTheXdgVariablesOfThePrivateTestHome)
{
    const QString home = brenlux::test::privateHome();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(brenlux::AppPaths::homeDir(), home);
    EXPECT_EQ(brenlux::AppPaths::configDir(), home + QStringLiteral("/.config/brenlux"));
    EXPECT_EQ(brenlux::AppPaths::dataDir(), home + QStringLiteral("/.local/share/Brenlux"));
}

TEST(AppPaths, RelativeXdgValueIsIgnored)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "relative/place");
    EXPECT_EQ(brenlux::AppPaths::dataDir(), brenlux::test::privateHome() + QStringLiteral("/.local/share/Brenlux"));
    qputenv("XDG_DATA_HOME", saved);
}

} // namespace
