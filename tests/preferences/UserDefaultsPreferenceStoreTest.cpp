#include "preferences/UserDefaultsPreferenceStore.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using brenlux::UserDefaultsPreferenceStore;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(UserDefaultsPreferenceStore, StandardPathIsUnderTheConfigFolder)
{
    EXPECT_TRUE(UserDefaultsPreferenceStore::standardFilePath().endsWith(QStringLiteral("/.config/brenlux/defaults.json")));
}

TEST(UserDefaultsPreferenceStore, EveryKindSurvivesASaveAndALoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nested/defaults.json"));
    const QVariantMap nested {{QStringLiteral("keyCode"), qint64(49)}, {QStringLiteral("$type"), QStringLiteral("x")}};
    const QList<std::pair<QString, QVariant>> values {
        {QStringLiteral("bool"), true},
        {QStringLiteral("false"), false},
        {QStringLiteral("integer"), qint64(-42)},
        {QStringLiteral("big"), qint64(9007199254740993LL)},
        {QStringLiteral("real"), 0.25},
        {QStringLiteral("wholeReal"), 1.0},
        {QStringLiteral("text"), QStringLiteral("caf\u00e9 \"quoted\"")},
        {QStringLiteral("list"), QVariantList {qint64(1), QStringLiteral("two"), 3.5, false}},
        {QStringLiteral("dictionary"), QVariantMap {{QStringLiteral("a"), qint64(1)}, {QStringLiteral("b"), QVariantList {}}}},
        {QStringLiteral("taggedLooking"), nested},
        {QStringLiteral("data"), QByteArray("\x00\x01\xff bytes", 10)},
        {QStringLiteral("emptyData"), QByteArray()},
    };
    {
        UserDefaultsPreferenceStore store(path);
        for (const auto& [key, value] : values) {
            store.setObject(key, value);
        }
        EXPECT_TRUE(store.lastWriteError().isEmpty());
    }
    UserDefaultsPreferenceStore reopened(path);
    for (const auto& [key, value] : values) {
        const QVariant read = reopened.object(key);
        EXPECT_EQ(read.typeId(), value.typeId()) << qPrintable(key);
        EXPECT_EQ(read, value) << qPrintable(key);
    }
    EXPECT_FALSE(reopened.object(QStringLiteral("absent")).isValid());
    // No temporary files are left beside the file.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList {QStringLiteral("defaults.json")});
}

TEST(UserDefaultsPreferenceStore, RemoveAndOverwrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.json"));
    {
        UserDefaultsPreferenceStore store(path);
        store.setObject(QStringLiteral("a"), qint64(1));
        store.setObject(QStringLiteral("a"), QStringLiteral("now text"));
        store.setObject(QStringLiteral("b"), true);
        store.removeObject(QStringLiteral("b"));
    }
    UserDefaultsPreferenceStore reopened(path);
    EXPECT_EQ(reopened.object(QStringLiteral("a")), QVariant(QStringLiteral("now text")));
    EXPECT_FALSE(reopened.contains(QStringLiteral("b")));
}

struct CorruptCase {
    const char* name;
    QByteArray content;
    QVariantMap kept; // what can still be read
};

// The file as it was is kept aside, never overwritten; what could be read of it goes to a new
// file at once, and new values join it.
TEST(UserDefaultsPreferenceStore, UnreadableFileIsSetAsideNeverOverwritten)
{
    const CorruptCase cases[] = {
        {"not JSON", "{\"screenEdge\": \"left\", oops", {{QStringLiteral("screenEdge"), QStringLiteral("left")}}},
        {"cut off inside a value",
         "{\"screenEdge\": \"left\", \"closeDelay\": 30",
         {{QStringLiteral("screenEdge"), QStringLiteral("left")}}},
        {"top level is a list", "[1, 2, 3]", {}},
        {"binary junk", QByteArray("\xff\xfe\x00garbage", 10), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("defaults.json"));
        writeAll(path, c.content);
        UserDefaultsPreferenceStore store(path);
        EXPECT_FALSE(store.object(QStringLiteral("a")).isValid());
        for (auto it = c.kept.begin(); it != c.kept.end(); ++it) {
            EXPECT_EQ(store.object(it.key()), it.value());
        }
        EXPECT_FALSE(store.object(QStringLiteral("closeDelay")).isValid());
        ASSERT_FALSE(store.setAsidePath().isEmpty());
        EXPECT_EQ(store.setAside().readBack, c.kept.size());
        EXPECT_FALSE(store.setAside().lost) << "how much the broken file held is unknown";
        EXPECT_EQ(readAll(store.setAsidePath()), c.content);
        EXPECT_EQ(QFile::exists(path), !c.kept.isEmpty());

        // New values go to the new file; the kept copy is untouched.
        store.setObject(QStringLiteral("fresh"), true);
        UserDefaultsPreferenceStore next(path);
        EXPECT_EQ(next.object(QStringLiteral("fresh")), QVariant(true));
        for (auto it = c.kept.begin(); it != c.kept.end(); ++it) {
            EXPECT_EQ(next.object(it.key()), it.value());
        }
        EXPECT_EQ(readAll(store.setAsidePath()), c.content);
    }
}

// A value this version cannot decode (one a later version may write) costs that key only: the
// other settings stay, the file stays as it is until a change is saved, and the value is written
// back as it was. A value the JSON parser refuses, so that it refuses the whole file, costs no
// more: the file is set aside as it was, what can be read of it is kept and written at once.
TEST(UserDefaultsPreferenceStore, AValueThatCannotBeDecodedCostsOnlyItsKey)
{
    const QVariant absent;
    const struct {
        const char* name;
        QByteArray value;
        bool setAside = false;
        QVariant read; // what "odd" reads as
    } cases[] = {
        {"null", "null"},
        {"unknown tag", R"({"$type": "mystery", "value": 1})"},
        {"data tag with bad base64", R"({"$type": "data", "value": "***"})"},
        {"real tag holding text", R"({"$type": "real", "value": "1"})"},
        {"tag with a third member", R"({"$type": "real", "value": 1, "unit": "s"})"},
        {"null inside a list", "[1, null]"},
        {"unknown tag inside a dictionary", R"({"inner": {"$type": "date", "value": "2030-01-01"}})"},
        // What an editor saving in Latin-1 writes for "\u00e9": read as the Latin-1 it is.
        {"text with invalid UTF-8", "\"caf\xe9\"", true, QStringLiteral("caf\u00e9")},
        {"number beyond the range of a double", "1e400", true, absent},
        {"value nested 3000 deep", QByteArray(3000, '[') + QByteArray(3000, ']'), true, absent},
        {"dictionary nested 3000 deep", QByteArray("{\"a\": ").repeated(3000) + "1" + QByteArray(3000, '}'), true,
         absent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("defaults.json"));
        const QByteArray content = R"({"calendarFolder": "/home/someone/calendars", "screenEdge": "left", "odd": )"
            + c.value + R"(, "onboardingCompleted": true})";
        writeAll(path, content);
        brenlux::test::LogCapture log;
        UserDefaultsPreferenceStore store(path);
        EXPECT_TRUE(store.lastWriteError().isEmpty());
        EXPECT_EQ(store.object(QStringLiteral("calendarFolder")), QVariant(QStringLiteral("/home/someone/calendars")));
        EXPECT_EQ(store.object(QStringLiteral("screenEdge")), QVariant(QStringLiteral("left")));
        EXPECT_EQ(store.object(QStringLiteral("onboardingCompleted")), QVariant(true));
        EXPECT_EQ(store.object(QStringLiteral("odd")), c.read);
        EXPECT_EQ(log.count(QtWarningMsg, "preferences"), 1);
        if (c.setAside) {
            // The file as it was is kept aside; what was read is in a new file, which the next
            // start reads without setting anything aside.
            ASSERT_FALSE(store.setAsidePath().isEmpty());
            EXPECT_EQ(readAll(store.setAsidePath()), content);
            EXPECT_EQ(store.setAside().readBack, c.read.isValid() ? 4 : 3);
            EXPECT_EQ(store.setAside().lost, c.read.isValid() ? 0 : 1);
            EXPECT_EQ(log.contains(QStringLiteral("\"odd\"")), !c.read.isValid());
            UserDefaultsPreferenceStore next(path);
            EXPECT_TRUE(next.setAsidePath().isEmpty());
            EXPECT_EQ(next.object(QStringLiteral("calendarFolder")),
                      QVariant(QStringLiteral("/home/someone/calendars")));
            EXPECT_EQ(next.object(QStringLiteral("onboardingCompleted")), QVariant(true));
            EXPECT_EQ(next.object(QStringLiteral("odd")), c.read);
            continue;
        }
        EXPECT_TRUE(store.setAsidePath().isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("\"odd\"")));
        EXPECT_FALSE(log.contains(QStringLiteral("could not be read")));
        EXPECT_EQ(readAll(path), content) << "the file stays as it is until a change is saved";

        store.setObject(QStringLiteral("screenEdge"), QStringLiteral("right"));
        const QJsonObject written = QJsonDocument::fromJson(readAll(path)).object();
        EXPECT_EQ(written.value(QStringLiteral("odd")), QJsonDocument::fromJson("[" + c.value + "]").array().at(0));
        EXPECT_EQ(written.value(QStringLiteral("screenEdge")), QJsonValue(QStringLiteral("right")));
        EXPECT_EQ(written.value(QStringLiteral("calendarFolder")), QJsonValue(QStringLiteral("/home/someone/calendars")));
        EXPECT_EQ(log.count(QtWarningMsg, "preferences"), 1);

        // A value set under the key replaces the kept one.
        store.setObject(QStringLiteral("odd"), qint64(3));
        EXPECT_EQ(UserDefaultsPreferenceStore(path).object(QStringLiteral("odd")), QVariant(qint64(3)));
    }
}

// What is at the path is read only when it is a regular file of a sane size: a pipe or a device
// is neither read nor written, a file too large to be the preferences is set aside unread.
TEST(UserDefaultsPreferenceStore, OnlyARegularFileOfASaneSizeIsRead)
{
    {
        SCOPED_TRACE("a pipe");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("defaults.json"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        UserDefaultsPreferenceStore store(path); // returns at once: no writer ever comes
        EXPECT_FALSE(store.lastWriteError().isEmpty());
        EXPECT_TRUE(store.setAsidePath().isEmpty());
        store.setObject(QStringLiteral("fresh"), true);
        EXPECT_EQ(store.object(QStringLiteral("fresh")), QVariant(true));
        EXPECT_EQ(QFileInfo(path).isFile(), false) << "the pipe stays";
        EXPECT_TRUE(QFileInfo(path).exists());
    }
    {
        SCOPED_TRACE("a link to the zero device");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("defaults.json"));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        UserDefaultsPreferenceStore store(path);
        EXPECT_FALSE(store.lastWriteError().isEmpty());
        EXPECT_TRUE(store.setAsidePath().isEmpty());
        EXPECT_TRUE(QFileInfo(path).isSymLink());
    }
    {
        SCOPED_TRACE("a file of 20 MiB");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("defaults.json"));
        writeAll(path, "{\"a\": \"" + QByteArray(20 * 1024 * 1024, 'x') + "\"}");
        UserDefaultsPreferenceStore store(path);
        EXPECT_TRUE(store.lastWriteError().isEmpty());
        ASSERT_FALSE(store.setAsidePath().isEmpty());
        EXPECT_EQ(QFileInfo(store.setAsidePath()).size(), 20 * 1024 * 1024 + 9);
        EXPECT_FALSE(store.object(QStringLiteral("a")).isValid());
    }
}

TEST(UserDefaultsPreferenceStore, AFileThatCannotBeOpenedStaysWhereItIsAndIsNotWritten)
{
    // A folder where the file should be cannot be opened by anyone, root included; a file
    // without read permission cannot be opened by anyone but root.
    for (const bool folder : {true, false}) {
        if (!folder && ::geteuid() == 0) {
            continue;
        }
        SCOPED_TRACE(folder ? "a folder at the path" : "a file without read permission");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("defaults.json"));
        const QByteArray content = R"({"a": true})";
        if (folder) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            writeAll(path, content);
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        UserDefaultsPreferenceStore store(path);
        EXPECT_TRUE(store.setAsidePath().isEmpty());
        EXPECT_FALSE(store.object(QStringLiteral("a")).isValid()) << "the run starts on the defaults";
        EXPECT_FALSE(store.lastWriteError().isEmpty());
        store.setObject(QStringLiteral("fresh"), true);
        EXPECT_EQ(store.object(QStringLiteral("fresh")), QVariant(true));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {QStringLiteral("defaults.json")});
        EXPECT_EQ(QFileInfo(path).isDir(), folder);
        if (!folder) {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            EXPECT_EQ(readAll(path), content);
        }
    }
}

TEST(UserDefaultsPreferenceStore, NonFiniteRealsAreWrittenSoTheFileStaysReadable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.json"));
    const double infinity = std::numeric_limits<double>::infinity();
    {
        UserDefaultsPreferenceStore store(path);
        store.setObject(QStringLiteral("kept"), QStringLiteral("text"));
        store.setObject(QStringLiteral("nan"), std::numeric_limits<double>::quiet_NaN());
        store.setObject(QStringLiteral("inf"), infinity);
        store.setObject(QStringLiteral("list"), QVariantList {-infinity, 0.5});
    }
    UserDefaultsPreferenceStore reopened(path);
    EXPECT_TRUE(reopened.setAsidePath().isEmpty());
    EXPECT_EQ(reopened.object(QStringLiteral("kept")), QVariant(QStringLiteral("text")));
    EXPECT_EQ(reopened.object(QStringLiteral("nan")).typeId(), QMetaType::Double);
    EXPECT_TRUE(std::isnan(reopened.object(QStringLiteral("nan")).toDouble()));
    EXPECT_EQ(reopened.object(QStringLiteral("inf")), QVariant(infinity));
    EXPECT_EQ(reopened.object(QStringLiteral("list")), QVariant(QVariantList {-infinity, 0.5}));
}

TEST(UserDefaultsPreferenceStore, ValueOfTheWrongKindIsKeptAsStored)
{
    // A value readers cannot use is the readers' business: the file stays as it is.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.json"));
    writeAll(path, R"({"screenEdgeActivationDelay": true, "closeDelay": "soon"})");
    UserDefaultsPreferenceStore store(path);
    EXPECT_TRUE(store.setAsidePath().isEmpty());
    EXPECT_EQ(store.object(QStringLiteral("screenEdgeActivationDelay")), QVariant(true));
    EXPECT_EQ(store.object(QStringLiteral("closeDelay")), QVariant(QStringLiteral("soon")));
}

TEST(UserDefaultsPreferenceStore, WriteFailureIsReportedAndValueKeptInMemory)
{
    QTemporaryDir dir;
    // The parent "folder" is a file, so the store cannot write.
    writeAll(dir.filePath(QStringLiteral("blocker")), "x");
    UserDefaultsPreferenceStore store(dir.filePath(QStringLiteral("blocker/defaults.json")));
    store.setObject(QStringLiteral("a"), true);
    EXPECT_FALSE(store.lastWriteError().isEmpty());
    EXPECT_EQ(store.object(QStringLiteral("a")), QVariant(true));
}

} // namespace
