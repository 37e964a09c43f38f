// The installed program, end to end, as a person meets it on a desktop with a tray: the build
// installed into a temporary prefix, and the tree of the build's Debian package, each run with a
// home of the test's own whose menu holds an X client's entry and whose Claude folder holds a
// usage report. Ctrl+Alt+Space and the client's name
// bring the client to the front; Alt+Shift+Space shows the right panel, whose Claude ring tells
// assistive technology the report's percentage; SIGTERM ends it cleanly: no helper left, the
// day's activity stored, the hot key free for other programs.
#include "app/InstalledPrefix.h"
#include "app/TrayProbe.h"
#include "ai_usage/ClaudeCodeSetup.h"
#include "ai_usage/UsageFolders.h"
#include "panels/ShortcutValidation.h"
#include "persistence/ActivityStore.h"
#include "platform/atspi/AtSpiAccessibleTree.h"
#include "io/proc/ProcessInfo.h"
#include "platform/x11/X11HotKeyRegistrar.h"
#include "platform/x11/X11TestClients.h"
#include "preferences/AppPreferences.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "app/BrenluxProcess.h"
#include "support/PanelDriver.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>

namespace {

using namespace brenlux;
using brenlux::test::X11Probe;
using brenlux::test::pause;
using brenlux::test::xdotool;

constexpr int kWaitMs = 20000;
constexpr std::uint32_t kSpaceKey = 49;
const QString kClientName = QStringLiteral("Quillfeather Notes");

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
}

// Processes running `program` (compared by their resolved executables).
int processesRunning(const QString& program)
{
    const QString wanted = QFileInfo(program).canonicalFilePath();
    int count = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == wanted) {
            ++count;
        }
    }
    return count;
}

// The first element, depth first, whose accessible name satisfies `matches`.
std::optional<AccessibleElement> findNamed(AtSpiAccessibleTree& tree, const AccessibleElement& element,
                                           const std::function<bool(const QString&)>& matches, int depth = 0)
{
    if (matches(tree.name(element))) {
        return element;
    }
    if (depth > 40) {
        return std::nullopt;
    }
    for (const AccessibleElement& child : tree.children(element)) {
        if (auto found = findNamed(tree, child, matches, depth + 1)) {
            return found;
        }
    }
    return std::nullopt;
}

// Where the program under test comes from.
enum class Tree { installedPrefix, debianPackage };

class EndToEndX11 : public ::testing::TestWithParam<Tree> {
protected:
    static void TearDownTestSuite()
    {
        s_installed.reset();
        s_packaged.reset();
    }

    // The prefix the program of `tree` runs from, made the first time it is asked for; empty
    // when it could not be made.
    static QString prefixOf(Tree tree)
    {
        if (tree == Tree::installedPrefix) {
            if (!s_installed) {
                s_installed = std::make_unique<test::InstalledPrefix>(QStringLiteral(BRENLUX_CMAKE),
                                                                      QStringLiteral(BRENLUX_BUILD_TREE));
            }
            return s_installed->isInstalled() ? s_installed->prefix() : QString();
        }
        if (!s_packaged) {
            s_packaged = std::make_unique<test::PackagedTree>(QStringLiteral(BRENLUX_CPACK),
                                                              QStringLiteral(BRENLUX_BUILD_TREE));
        }
        return s_packaged->isMade() ? s_packaged->prefix() : QString();
    }

    void SetUp() override
    {
        m_prefix = prefixOf(GetParam());
        ASSERT_FALSE(m_prefix.isEmpty());
        if (!test::AccessibilityBus::isAvailable()) {
            GTEST_SKIP() << "at-spi-bus-launcher is missing (scripts/setup installs at-spi2-core)";
        }
        ASSERT_TRUE(m_accessibility.isReady());
        ASSERT_TRUE(test::x11Session().restartWindowManager(QStringLiteral(BRENLUX_TRAY_OPENBOX_CONFIG)));
        ASSERT_TRUE(m_home.isValid());
        m_environment = test::privateAppEnvironment(m_home.path());
        m_accessibility.applyTo(m_environment);

        m_tray.setProcessEnvironment(m_environment);
        m_tray.setProgram(QStringLiteral("trayer"));
        m_tray.setArguments({QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                             QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                             QStringLiteral("--width"), QStringLiteral("120"), QStringLiteral("--heighttype"),
                             QStringLiteral("pixel"), QStringLiteral("--height"), QStringLiteral("28")});
        m_tray.start();
        ASSERT_TRUE(m_tray.waitForStarted(5000)) << "trayer is missing (scripts/setup installs it)";
        ASSERT_TRUE(
            test::waitUntil([&] { return test::selectionOwner(m_probe, "_NET_SYSTEM_TRAY_S0") != 0; }, kWaitMs));
    }

    void TearDown() override
    {
        test::stopBrenlux(m_app, m_errors, HasFailure());
        if (m_tray.state() != QProcess::NotRunning) {
            m_tray.kill();
            m_tray.waitForFinished(3000);
        }
        test::x11Session().restartWindowManager(QString());
    }

    QString home(const QString& relative) const { return m_home.path() + QLatin1Char('/') + relative; }
    QString installed(const QString& relative) const { return m_prefix + QLatin1Char('/') + relative; }
    QString screenshot(const QString& name) const
    {
        return test::screenshotPath(GetParam() == Tree::debianPackage ? QStringLiteral("end-to-end-deb-") + name
                                                                      : QStringLiteral("end-to-end-") + name);
    }

    // The menu entry of the helper X client, a Claude folder with a report and the preferences
    // of a user who went through the onboarding and connected that folder.
    void writeFixtureHome(int fiveHourPercent)
    {
        writeFile(home(QStringLiteral("data/applications/org.brenlux.quillfeather.desktop")),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\" --title \"%1\" --class "
                                 "quillfeather,Quillfeather\nStartupWMClass=Quillfeather\n")
                      .arg(kClientName, QStringLiteral(BRENLUX_X11_TEST_CLIENT))
                      .toUtf8());
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        writeFile(home(QStringLiteral(".claude/") + QLatin1String(ClaudeCodeSetup::kReportFile)),
                  QStringLiteral(R"({"rate_limits":{"five_hour":{"used_percentage":%1,"resets_at":%2},)"
                                 R"("seven_day":{"used_percentage":12,"resets_at":%3}},"written_at":%4})")
                      .arg(fiveHourPercent)
                      .arg(now + 7200)
                      .arg(now + 86400 * 3)
                      .arg(now)
                      .toUtf8());
        const QString folder = QDir::cleanPath(home(QStringLiteral(".claude")));
        writeFile(home(QStringLiteral("config/brenlux/defaults.json")),
                  UserDefaultsPreferenceStore::encode({
                      {PreferenceKey::onboardingCompleted, true},
                      {PreferenceKey::accessSetupShown, true},
                      {QString::fromLatin1(FolderBookmarkStore::kClaudeKey), folder.toUtf8()},
                  }));
    }

    static std::unique_ptr<test::InstalledPrefix> s_installed;
    static std::unique_ptr<test::PackagedTree> s_packaged;
    QString m_prefix;
    test::AccessibilityBus m_accessibility;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    X11Probe m_probe {test::x11Session().display()};
    test::PanelWindow m_left {m_probe};
    test::PanelWindow m_right {m_probe, QStringLiteral("Brenlux right panel"), QStringLiteral("alt+shift+space")};
    test::X11TestClients m_clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
    QProcess m_tray;
    QProcess m_app;
    QByteArray m_errors;
};

std::unique_ptr<test::InstalledPrefix> EndToEndX11::s_installed;
std::unique_ptr<test::PackagedTree> EndToEndX11::s_packaged;

TEST_P(EndToEndX11, TheInstalledProgramServesBothPanelsAndEndsCleanlyOnSigterm)
{
    writeFixtureHome(42);
    // The client runs, behind another window that has the focus.
    m_clients.spawn({"--title", kClientName, "--class", "quillfeather,Quillfeather"});
    ASSERT_TRUE(test::waitUntil([&] { return m_probe.findClient(kClientName) != 0; }, kWaitMs));
    test::OtherClientWindow other(m_probe, QRect(300, 200, 200, 150), "Other window");
    ASSERT_TRUE(test::waitUntil([&] { return m_probe.findClient(QStringLiteral("Other window")) != 0; }, kWaitMs));
    xdotool({"windowactivate", "--sync", QString::number(other.id)});
    const std::uint32_t client = m_probe.findClient(kClientName);
    ASSERT_TRUE(test::waitUntil([&] { return m_probe.activeWindow() == other.id; }, kWaitMs));

    ASSERT_TRUE(test::startBrenlux(m_app, installed(QStringLiteral("bin/brenlux")), m_environment, m_errors, kWaitMs))
        << m_errors.constData();
    EXPECT_TRUE(test::waitUntil([&] { return test::trayHoldsIconOf(m_probe, m_tray.processId(), m_app.processId()); },
                                kWaitMs))
        << "the tray icon";
    const QString helper = installed(QStringLiteral("libexec/brenlux/brenlux-now-playing"));
    EXPECT_TRUE(test::waitUntil([&] { return processesRunning(helper) > 0; }, kWaitMs)) << "the now-playing helper";

    // Ctrl+Alt+Space, the client's name, Down, Return: the client in front, the panel closed.
    ASSERT_TRUE(m_left.open(kWaitMs, 1200));
    xdotool({"type", "--delay", "60", kClientName});
    pause(800);
    m_left.capture(screenshot(QStringLiteral("left-panel")));
    xdotool({"key", "Down"});
    pause(300);
    xdotool({"key", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return m_probe.activeWindow() == client; }, kWaitMs));
    EXPECT_TRUE(test::waitUntil([&] { return !m_left.isShown(); }, kWaitMs));

    // Alt+Shift+Space: the right panel, whose Claude ring speaks the report's percentage.
    // (Shown is enough here: the ring is read over the accessibility bus, not with keys.)
    xdotool({"key", "alt+shift+space"});
    ASSERT_TRUE(test::waitUntil([&] { return m_right.isShown(); }, kWaitMs));
    pause(1500);
    const auto identity = ProcessInfo::identity(static_cast<qint32>(m_app.processId()));
    ASSERT_TRUE(identity.has_value());
    AtSpiAccessibleTree tree(m_accessibility.session());
    QString ringName;
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const auto application = tree.application(*identity);
            const auto ring = application ? findNamed(tree, *application,
                                                      [](const QString& name) {
                                                          return name.contains(QLatin1String("42% used"));
                                                      })
                                          : std::nullopt;
            if (ring) {
                ringName = tree.name(*ring);
            }
            return ring.has_value();
        },
        kWaitMs))
        << "no element named for Claude's 42%";
    std::printf("the Claude ring's accessible name: %s\n", qPrintable(ringName));
    m_right.capture(screenshot(QStringLiteral("right-panel")));
    m_right.capture(screenshot(QStringLiteral("desktop")), true);

    // SIGTERM: a clean exit, no helper left, today's activity stored, Ctrl+Alt+Space free.
    ::kill(static_cast<pid_t>(m_app.processId()), SIGTERM);
    ASSERT_TRUE(m_app.waitForFinished(kWaitMs * test::timeScale()));
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_app.exitCode(), 0);
    EXPECT_TRUE(test::waitUntil([&] { return processesRunning(helper) == 0; }, kWaitMs)) << "the helper ended";

    const ActivityStore store(StoreLocation::file(home(QStringLiteral("data/Brenlux/") +
                                                       QLatin1String(ActivityStore::fileName))));
    const ActivityDays days = store.loadAll();
    const QString today = activityDayKey(QDate::currentDate());
    ASSERT_TRUE(days.contains(today)) << qPrintable(QStringList(days.keys()).join(QLatin1Char(' ')));
    double seconds = 0;
    for (const AppDayUsage& usage : days.value(today)) {
        seconds += usage.seconds;
    }
    EXPECT_GT(seconds, 0.0);

    X11HotKeyRegistrar nextProgram(test::x11Session().display());
    EXPECT_EQ(nextProgram.registerHotKey(kSpaceKey, CarbonModifier::control | CarbonModifier::option, 1), 0)
        << "Ctrl+Alt+Space is free";
    nextProgram.unregisterHotKey(1);
}

INSTANTIATE_TEST_SUITE_P(Trees, EndToEndX11, ::testing::Values(Tree::installedPrefix, Tree::debianPackage),
                         [](const ::testing::TestParamInfo<Tree>& info) {
                             return std::string(info.param == Tree::installedPrefix ? "InstalledPrefix" : "DebianPackage");
                         });

} // namespace
