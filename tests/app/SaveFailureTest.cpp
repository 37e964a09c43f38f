#include "app/LibraryWiring.h"
#include "app/SaveErrorsWiring.h"
#include "core/ActiveWindowWatching.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/SaveErrorReporter.h"
#include "library/LibraryModel.h"
#include "persistence/ActivityStore.h"
#include "persistence/BrenluxStore.h"
#include "io/instance/SingleInstanceLock.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "panels/PanelErrors.h"
#include "support/TestEnvironment.h"

#include "persistence/StoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace brenlux;

namespace {

// A card's text without the places where a kept file's name may break.
QString withoutBreaks(QString text)
{
    return text.remove(QChar(0x200B));
}

// Read-only files and folders and full disks, made for real: root writes through permission
// bits, so these tests use read-only bind mounts and small tmpfs mounts instead. They are
// made in a mount namespace of this test's own (entered by its main thread, which runs every
// store), so nothing outside the test sees them and they go with the process.
QString errnoText(const char* what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

std::optional<QString> enterPrivateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        return errnoText("unshare(CLONE_NEWNS)");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return errnoText("making the mounts private");
    }
    QTemporaryDir probe;
    const QByteArray path = QFile::encodeName(probe.path());
    if (::mount("tmpfs", path.constData(), "tmpfs", 0, "size=64k") != 0) {
        return errnoText("mounting a tmpfs");
    }
    ::umount2(path.constData(), MNT_DETACH);
    return std::nullopt;
}

bool mountSmallDisk(const QString& folder, const char* size)
{
    QDir().mkpath(folder);
    const QByteArray options = QByteArray("size=") + size;
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

// `path` (a file or a folder) takes no writes from now on.
bool makeReadOnly(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    return ::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) == 0
        && ::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// Fills the file system of `folder` to the last byte with a file "filler".
bool fillDisk(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/filler")).constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0) {
        return false;
    }
    const QByteArray chunk(4096, 'x');
    while (::write(fd, chunk.constData(), chunk.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    // Then the last bytes a smaller write still finds.
    while (::write(fd, chunk.constData(), 1) > 0) {
    }
    ::close(fd);
    return full;
}

class SignalledWindow final : public ActiveWindowWatching {
public:
    void change() { emit activeWindowChanged(); }
};

// Every warning of the stores and the preferences while a run lasts.
class LogCapture {
public:
    LogCapture()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            const QString category = QString::fromLatin1(context.category);
            if (category.endsWith(QLatin1String(".store")) || category.endsWith(QLatin1String(".preferences"))) {
                s_lines->append(text);
            }
        });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    int count(const QString& part) const
    {
        return int(std::count_if(m_lines.begin(), m_lines.end(), [&](const QString& line) { return line.contains(part); }));
    }
    const QStringList& lines() const { return m_lines; }

private:
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// One private home per case: the preferences in .config/brenlux, the stores in
// .local/share/Brenlux; the mounts made for the case are undone when it ends.
struct Home {
    QTemporaryDir root;
    QStringList mounts;

    QString path() const { return root.filePath(QStringLiteral("home")); }
    QString stores() const { return path() + QStringLiteral("/.local/share/Brenlux"); }
    QString store(const char* fileName) const { return stores() + QLatin1Char('/') + QString::fromLatin1(fileName); }
    QString preferences() const { return path() + QStringLiteral("/.config/brenlux/defaults.json"); }

    bool readOnly(const QString& target) { return remember(target, makeReadOnly(target)); }
    bool smallDisk(const QString& folder, const char* size) { return remember(folder, mountSmallDisk(folder, size)); }
    bool remember(const QString& target, bool made)
    {
        if (made) {
            mounts.prepend(target);
        }
        return made;
    }
    void unmountAll()
    {
        for (const QString& target : mounts) {
            ::umount2(QFile::encodeName(target).constData(), MNT_DETACH);
        }
        mounts.clear();
    }
    ~Home() { unmountAll(); }
};

// What one run of the app does with its data: start-up over the stores and the preferences,
// then the user pins an app, makes a workspace, brings an app to the front and changes a
// setting. The card is the left toast's error.
struct AppRun {
    AppRun(Home& home, const SingleInstanceLock& lock, const DesktopEntryIndex& index, ManualClock& clock,
        ManualScheduler& scheduler)
        : preferences(home.preferences())
        , wiring(lock, index, clock, scheduler)
    {
        // A card appearing; one that names more while it shows is the same card.
        QObject::connect(&errors, &PanelErrorPreviewModel::leftContentChanged, [this] {
            if (errors.leftContent() && !showing) {
                ++cardsShown;
            }
            showing = errors.leftContent().has_value();
        });
        reportPreferenceSaves(preferences, reporter);
        wiring.reportSaveErrors(reporter);
        wiring.makeLibrary();
        wiring.startRecents(window, [this] { return front; }, QStringLiteral("brenlux"));
        activity = ActivityStore::makeDefault(lock);
        reportStoreSaves(*activity, SavedData::activity, reporter);
        reporter.attach(&errors);
        atStart = errors.leftContent();
    }

    void pin(const QString& id)
    {
        wiring.library()->pin({QStringLiteral("app:") + id, id, std::nullopt, id, {}, LeftPanelResultKind::app});
    }
    void change()
    {
        pin(QStringLiteral("editor"));
        wiring.library()->setWorkspaceCandidates({{"app:editor", "Editor", {}}}, {});
        wiring.library()->createWorkspace(QStringLiteral("Writing"), {QStringLiteral("app:editor")}, {});
        front = QStringLiteral("editor");
        window.change();
        preferences.setObject(QStringLiteral("leftPanelSection"), QStringLiteral("pinned"));
    }
    QStringList pinned() const
    {
        QStringList ids;
        for (const auto& item : wiring.library()->content().pinned) {
            ids << item.id;
        }
        return ids;
    }

    UserDefaultsPreferenceStore preferences;
    SaveErrorReporter reporter;
    PanelErrorPreviewModel errors;
    LibraryWiring wiring;
    std::unique_ptr<ActivityStore> activity;
    std::optional<PanelErrorAlertContent> atStart; // the card as the start-up left it
    SignalledWindow window;
    std::optional<QString> front;
    int cardsShown = 0;
    bool showing = false;
};

struct SaveFailureTest : ::testing::Test {
    static void SetUpTestSuite() { s_noMounts = enterPrivateMounts(); }
    void SetUp() override
    {
        if (s_noMounts) {
            GTEST_SKIP() << "this machine lets the test make no mounts of its own ("
                         << s_noMounts->toStdString() << "); read-only and full disks can't be made";
        }
        ASSERT_EQ(lock.tryAcquire(), SingleInstanceLock::Status::acquired);
        m_dataHome = qgetenv("XDG_DATA_HOME");
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_dataHome); }

    static inline std::optional<QString> s_noMounts;
    QTemporaryDir runtime;
    SingleInstanceLock lock {runtime.filePath(QStringLiteral("brenlux.lock"))};
    DesktopEntryIndex index {QStringList {}};
    ManualClock clock {QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc())};
    ManualScheduler scheduler {&clock};
    QByteArray m_dataHome;
};

// A first run that leaves one pin ("app:kept") in the stores.
void seedStores(Home& home, const SingleInstanceLock& lock, const DesktopEntryIndex& index, ManualClock& clock,
                ManualScheduler& scheduler)
{
    AppRun seed(home, lock, index, clock, scheduler);
    seed.pin(QStringLiteral("kept"));
    ASSERT_EQ(seed.cardsShown, 0);
}

} // namespace

// Each case: what is wrong with the disk (before the run or while it runs), what the log and
// the card say, and what the next run finds. A store that can't be written is said once, in
// one card naming everything that can't be saved; nothing already stored is overwritten.
TEST_F(SaveFailureTest, WhatCannotBeSavedIsLoggedAndToldOnce)
{
    struct Case {
        const char* name;
        std::function<bool(Home&)> before; // after the seeding run, before the run under test
        std::function<bool(Home&)> during; // after start-up, before the user's changes
        QString told;                      // the card's first sentence; empty: no card
        QString cause;                     // what the card and the log name as the cause
        int loadFailuresLogged;
        QStringList pinnedAtStart;         // what the run under test shows
        bool roomAgain = false;            // the disk gets room again during the run
        // After the mounts are undone (or with room again): the seeded pin, the pins made in
        // the run, or none.
        enum { seeded, madeInRun, none } pinnedNextRun = none;
        int cardsNextRun = 0;
        bool savesFail = true; // the run's changes are not saved
        QString toldAtStart; // the card's first sentence before the user changes anything
    };
    const QStringList kept {QStringLiteral("app:kept")};
    const Case cases[] = {
        {"pins file read-only",
         [](Home& home) { return home.readOnly(home.store(BrenluxStore::fileName)); },
         {},
         {"Brenlux can't save your pins."},
         QStringLiteral("Read-only file system"),
         0,
         kept,
         false,
         Case::seeded,
         0,
         true,
         {"Brenlux can't save your pins."}},
        // The stores keep their log files between runs, so a read-only folder still reads them:
        // what was saved shows, and only saving fails.
        {"stores folder read-only",
         [](Home& home) { return home.readOnly(home.stores()); },
         {},
         {"Brenlux can't save your pins, workspaces, recents and activity records."},
         QStringLiteral("Read-only file system"),
         0,
         kept,
         false,
         Case::seeded,
         0,
         true,
         {"Brenlux can't save your pins, workspaces, recents and activity records."}},
        // Without the log files, which a read-only folder can't take, the files are read as
        // they are: what was saved shows all the same.
        {"stores folder read-only, without log files",
         [](Home& home) {
             for (const QString& name : QDir(home.stores()).entryList({QStringLiteral("*-wal"), QStringLiteral("*-shm")}, QDir::Files)) {
                 if (!QFile::remove(home.stores() + QLatin1Char('/') + name)) {
                     return false;
                 }
             }
             return home.readOnly(home.stores());
         },
         {},
         {"Brenlux can't save your pins, workspaces, recents and activity records."},
         QStringLiteral("Read-only file system"),
         0,
         kept,
         false,
         Case::seeded},
        {"home read-only",
         [](Home& home) {
             QDir(home.path()).removeRecursively();
             QDir().mkpath(home.path());
             return home.readOnly(home.path());
         },
         {},
         {"Brenlux can't save any of your data."},
         QStringLiteral("Read-only file system"),
         5,
         {},
         false,
         Case::none},
        {"disk full at start",
         [](Home& home) {
             QDir(home.stores()).removeRecursively();
             return home.smallDisk(home.stores(), "256k") && fillDisk(home.stores());
         },
         {},
         {"Brenlux can't save your pins, workspaces, recents and activity records."},
         QStringLiteral("database or disk is full"),
         5,
         {},
         false,
         Case::none},
        {"disk full while running",
         [](Home& home) {
             QDir(home.stores()).removeRecursively();
             return home.smallDisk(home.stores(), "1m");
         },
         [](Home& home) { return fillDisk(home.stores()); },
         {"Brenlux can't save your pins, workspaces and recents."},
         QStringLiteral("database or disk is full"),
         0,
         {},
         true,
         Case::madeInRun},
        {"store from a newer schema",
         [](Home& home) {
             test::RawDatabase raw(home.store(BrenluxStore::fileName));
             return raw.exec(QStringLiteral("UPDATE Z_METADATA SET value = 'BrenluxModelV2' WHERE key = 'modelVersion'"));
         },
         {},
         {"Brenlux can't save your pins."},
         QStringLiteral("BrenluxModelV2"),
         1,
         {},
         false,
         Case::none,
         1},
        {"damaged pins file",
         [](Home& home) {
             QFile file(home.store(BrenluxStore::fileName));
             return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                 && file.write(QByteArray("not a database\n").repeated(300)) > 0;
         },
         // Said once, naming the file kept aside; the run saves into a fresh file.
         {},
         {"Pins damaged, nothing read back: kept as"},
         QStringLiteral("Brenlux.sqlite.damaged-"),
         0,
         {},
         false,
         Case::madeInRun,
         0,
         false},
        // A preferences file the parser refuses: what could be read of it is kept, the file is
        // set aside and the card says so; the next run reads the new file without a card.
        {"preferences file the parser refuses",
         [](Home& home) {
             QDir().mkpath(QFileInfo(home.preferences()).absolutePath());
             QFile file(home.preferences());
             return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                 && file.write(
                        R"({"leftPanelSection": "recents", "calendarFolder": "/home/someone/calendars", "odd": 1e400})")
                 > 0;
         },
         {},
         {"Settings damaged, 1 of 3 values lost: kept as"},
         QStringLiteral("defaults.json.unreadable-"),
         0,
         kept,
         false,
         Case::madeInRun,
         0,
         false,
         {"Settings damaged, 1 of 3 values lost: kept as"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        ASSERT_TRUE(home.root.isValid());
        QDir().mkpath(home.path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
        seedStores(home, lock, index, clock, scheduler);
        ASSERT_TRUE(c.before(home));

        LogCapture log;
        QStringList madeInRun;
        {
            AppRun run(home, lock, index, clock, scheduler);
            EXPECT_EQ(run.pinned(), c.pinnedAtStart);
            if (!c.toldAtStart.isEmpty()) {
                ASSERT_TRUE(run.atStart);
                EXPECT_TRUE(withoutBreaks(run.atStart->message).startsWith(c.toldAtStart + QLatin1Char(' ')))
                    << run.atStart->message.toStdString();
            }
            if (c.during) {
                ASSERT_TRUE(c.during(home));
            }
            run.change();
            run.change(); // a second round of changes says nothing more
            run.pin(QStringLiteral("other"));

            if (c.told.isEmpty()) {
                EXPECT_EQ(run.cardsShown, 0);
                EXPECT_FALSE(run.errors.leftContent());
            } else {
                EXPECT_EQ(run.cardsShown, 1);
                ASSERT_TRUE(run.errors.leftContent());
                const QString message = withoutBreaks(run.errors.leftContent()->message);
                EXPECT_TRUE(message.startsWith(c.told + QLatin1Char(' '))) << message.toStdString();
                EXPECT_TRUE(message.contains(c.cause, Qt::CaseInsensitive)) << message.toStdString();
            }
            // The data a store can't take is still there for the rest of the run.
            EXPECT_TRUE(run.pinned().contains(QStringLiteral("app:editor")));
            if (c.roomAgain) {
                // With room again, the next change of each saves its whole list, and the card
                // goes once all three are saved.
                ASSERT_TRUE(QFile::remove(home.stores() + QStringLiteral("/filler")));
                run.pin(QStringLiteral("later"));
                EXPECT_TRUE(run.errors.leftContent());
                run.front = QStringLiteral("other");
                run.window.change();
                EXPECT_FALSE(run.errors.leftContent());
            }
            madeInRun = run.pinned();
        }
        EXPECT_EQ(log.count(QStringLiteral("can't be used in this run")), c.loadFailuresLogged) << log.lines().join('\n').toStdString();
        // Each store's load failure once, with its cause.
        const auto loadFailures = std::count_if(log.lines().begin(), log.lines().end(), [&](const QString& line) {
            return line.contains(QStringLiteral("can't be used in this run")) && line.contains(c.cause, Qt::CaseInsensitive);
        });
        EXPECT_EQ(loadFailures, c.loadFailuresLogged) << log.lines().join('\n').toStdString();
        // The preferences' failure once, with the real cause.
        const bool settingsTold
            = c.told.contains(QStringLiteral("settings")) || c.told.contains(QStringLiteral("any of your data"));
        EXPECT_EQ(log.count(QStringLiteral("the preferences could not be saved")), settingsTold ? 1 : 0)
            << log.lines().join('\n').toStdString();
        if (settingsTold) {
            EXPECT_EQ(log.count(QStringLiteral("/.config/brenlux could not be made: Read-only file system")), 1)
                << log.lines().join('\n').toStdString();
        }
        // Each failed save: two rounds of changes to pins, workspaces and recents at least.
        if (!c.savesFail) {
            EXPECT_EQ(log.count(QStringLiteral("was not saved: ")), 0) << log.lines().join('\n').toStdString();
        } else {
            EXPECT_GE(log.count(QStringLiteral("was not saved: ")), 6) << log.lines().join('\n').toStdString();
        }

        if (!c.roomAgain) {
            home.unmountAll();
        }
        AppRun next(home, lock, index, clock, scheduler);
        const QStringList expected = c.pinnedNextRun == Case::seeded ? kept
            : c.pinnedNextRun == Case::madeInRun                       ? madeInRun
                                                                       : QStringList();
        EXPECT_EQ(next.pinned(), expected);
        EXPECT_EQ(next.cardsShown, c.cardsNextRun);
    }
}

// The store from a newer schema is left as it was: its model and its rows.
TEST_F(SaveFailureTest, AStoreFromANewerSchemaIsNeverOverwritten)
{
    Home home;
    QDir().mkpath(home.path());
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
    seedStores(home, lock, index, clock, scheduler);
    {
        test::RawDatabase raw(home.store(BrenluxStore::fileName));
        ASSERT_TRUE(raw.exec(QStringLiteral("UPDATE Z_METADATA SET value = 'BrenluxModelV2' WHERE key = 'modelVersion'")));
    }
    {
        AppRun run(home, lock, index, clock, scheduler);
        run.change();
    }
    test::RawDatabase raw(home.store(BrenluxStore::fileName));
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT value FROM Z_METADATA WHERE key = 'modelVersion'")),
              QList<QVariantList>({{QStringLiteral("BrenluxModelV2")}}));
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT bundleIdentifier FROM PinnedApp")),
              QList<QVariantList>({{QStringLiteral("kept")}}));
}

// A file found damaged at start-up is said on the card, before what can't be saved, one
// sentence for each file: how much of it was read back and the name it is kept by (its folder is
// the data's own). It stays said when the saves succeed again and goes with the card. A card
// that has gone does not say the damage again.
TEST(SaveErrorReporterTest, SaysWhatWasFoundDamaged)
{
    const struct {
        SavedData data;
        SetAsideFile file;
        const char* sentence;
    } rows[] = {
        {SavedData::pins,
         {"/home/someone/.local/share/Brenlux/Brenlux.sqlite.damaged-1766052000", 101, 217, true},
         "Pins damaged, about 217 of 318 rows lost: kept as Brenlux.sqlite.damaged-1766052000."},
        {SavedData::recents,
         {"/data/Recents.sqlite.damaged-1", 300, 0, false},
         "Recents damaged, nothing lost: kept as Recents.sqlite.damaged-1."},
        {SavedData::workspaces,
         {"/data/Workspaces.sqlite.damaged-1", 1, 2, false},
         "Workspaces damaged, 2 of 3 rows lost: kept as Workspaces.sqlite.damaged-1."},
        {SavedData::activity,
         {"/data/Activity.sqlite.damaged-1", 0, std::nullopt, false},
         "Activity records damaged, nothing read back: kept as Activity.sqlite.damaged-1."},
        {SavedData::settings,
         {"/home/someone/.config/brenlux/defaults.json.unreadable-20261218T104500", 3, 1, false},
         "Settings damaged, 1 of 4 values lost: kept as defaults.json.unreadable-20261218T104500."},
        {SavedData::settings,
         {"/c/defaults.json.unreadable-1", 1, std::nullopt, false},
         "Settings damaged, only 1 read back: kept as defaults.json.unreadable-1."},
    };
    for (const auto& row : rows) {
        // The kept name may break after its dots and dashes, at no other place.
        const QString message = SaveErrorReporter::damageMessage(row.data, row.file);
        EXPECT_EQ(withoutBreaks(message).toStdString(), row.sentence);
        EXPECT_TRUE(message.contains(QStringLiteral(".\u200Bsqlite"))
                    || message.contains(QStringLiteral(".\u200Bjson")));
    }

    SaveErrorReporter reporter;
    PanelErrorPreviewModel errors;
    reporter.damaged(SavedData::recents, {QStringLiteral("/data/Recents.sqlite.damaged-1"), 3, 0});
    reporter.damaged(SavedData::pins, {QStringLiteral("/data/Brenlux.sqlite.damaged-1"), 2, 1});
    reporter.damaged(SavedData::recents, {QStringLiteral("/data/RecentTabs.sqlite.damaged-1"), 0, std::nullopt});
    EXPECT_FALSE(errors.leftContent());
    reporter.attach(&errors);
    const QString damage = QStringLiteral("Pins damaged, 1 of 3 rows lost: kept as Brenlux.sqlite.damaged-1. "
                                          "Recents damaged, nothing lost: kept as Recents.sqlite.damaged-1. "
                                          "Recents damaged, nothing read back: kept as RecentTabs.sqlite.damaged-1.");
    ASSERT_TRUE(errors.leftContent());
    EXPECT_EQ(withoutBreaks(errors.leftContent()->message), damage);

    reporter.failed(SavedData::workspaces, QStringLiteral("Workspaces.sqlite"), QStringLiteral("disk full"));
    EXPECT_EQ(withoutBreaks(errors.leftContent()->message),
              damage + QStringLiteral(" Brenlux can't save your workspaces. Disk full."));
    reporter.saved(QStringLiteral("Workspaces.sqlite"));
    ASSERT_TRUE(errors.leftContent());
    EXPECT_EQ(withoutBreaks(errors.leftContent()->message), damage);

    // Closed by the user: a failure after it is a card of its own, without the damage.
    SaveErrorReporter second;
    PanelErrorPreviewModel secondErrors;
    second.attach(&secondErrors);
    second.damaged(SavedData::workspaces, {QStringLiteral("/data/Workspaces.sqlite.damaged-7"), 4, 0});
    EXPECT_EQ(withoutBreaks(secondErrors.leftContent()->message),
              QStringLiteral("Workspaces damaged, nothing lost: kept as Workspaces.sqlite.damaged-7."));
    secondErrors.setLeftContent(std::nullopt);
    second.failed(SavedData::pins, QStringLiteral("Brenlux.sqlite"), QStringLiteral("disk full"));
    ASSERT_TRUE(secondErrors.leftContent());
    EXPECT_EQ(secondErrors.leftContent()->message, QStringLiteral("Brenlux can't save your pins. Disk full."));
}

// The card's life in one run: gathered before it can show, grown while it shows, taken back
// when everything it names is saved again (never someone else's error), never shown twice.
TEST(SaveErrorReporterTest, TellsOncePerRun)
{
    SaveErrorReporter reporter;
    PanelErrorPreviewModel errors;
    reporter.failed(SavedData::recents, QStringLiteral("Recents.sqlite"), QStringLiteral("database or disk is full"));
    reporter.failed(SavedData::pins, QStringLiteral("Brenlux.sqlite"), QStringLiteral("another cause"));
    EXPECT_FALSE(reporter.hasTold());
    reporter.attach(&errors);
    ASSERT_TRUE(errors.leftContent());
    EXPECT_EQ(errors.leftContent()->message, QStringLiteral("Brenlux can't save your pins and recents. Database or disk is full."));
    EXPECT_FALSE(errors.leftContent()->destination);

    reporter.failed(SavedData::settings, QStringLiteral("defaults.json"), QStringLiteral("read-only file system"));
    EXPECT_EQ(errors.leftContent()->message,
              QStringLiteral("Brenlux can't save your settings, pins and recents. Database or disk is full."));
    reporter.saved(QStringLiteral("Brenlux.sqlite"));
    reporter.saved(QStringLiteral("defaults.json"));
    EXPECT_TRUE(errors.leftContent());
    reporter.saved(QStringLiteral("Recents.sqlite"));
    EXPECT_FALSE(errors.leftContent());

    // Gone once: a later failure says nothing.
    reporter.failed(SavedData::workspaces, QStringLiteral("Workspaces.sqlite"), QStringLiteral("database or disk is full"));
    EXPECT_FALSE(errors.leftContent());

    // A card replaced by another error is not taken back over it.
    SaveErrorReporter second;
    second.attach(&errors);
    second.failed(SavedData::pins, QStringLiteral("Brenlux.sqlite"), QStringLiteral("disk full"));
    const PanelErrorAlertContent other {QStringLiteral("Editor could not be opened."), std::nullopt};
    errors.setLeftContent(other);
    second.failed(SavedData::recents, QStringLiteral("Recents.sqlite"), QStringLiteral("disk full"));
    second.saved(QStringLiteral("Brenlux.sqlite"));
    EXPECT_EQ(errors.leftContent(), std::optional(other));
}
