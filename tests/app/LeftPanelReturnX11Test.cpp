// The whole app in this process on the test's X display with two running clients, Atlas and
// Beacon, that have desktop entries: Tab to a row of the search results, the Pinned section or
// Recents and press Return, and the row opens (Atlas comes to the front). A window that retitles
// itself in the background while a row holds the focus doesn't take the focus away.
#include "app/AppDelegate.h"
#include "app/LeftPanelWiring.h"
#include "app/LibraryWiring.h"
#include "io/instance/SingleInstanceLock.h"
#include "left_panel/LeftPanelModel.h"
#include "library/LibraryModel.h"
#include "persistence/RecentVisits.h"
#include "platform/x11/X11TestClients.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "support/PanelDriver.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using brenlux::test::pause;
using brenlux::test::waitUntil;
using brenlux::test::xdotool;

constexpr int kWaitMs = 20000;

enum class Place { results, pinned, recents };

struct ReturnCase {
    const char* name;
    Place place;
};

std::ostream& operator<<(std::ostream& out, const ReturnCase& c)
{
    return out << c.name;
}

class LeftPanelReturnX11 : public ::testing::TestWithParam<ReturnCase> {
protected:
    void SetUp() override
    {
        const QString applications = test::applicationsFolder();
        ASSERT_TRUE(QDir().mkpath(applications));
        for (const char* name : {"Atlas", "Beacon"}) {
            const QString id = QString::fromLatin1(name).toLower();
            QFile entry(applications + QStringLiteral("/%1.desktop").arg(id));
            ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
            entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\nStartupWMClass=%1\n")
                            .arg(QString::fromLatin1(name))
                            .toUtf8());
        }
        {
            // The onboarding was shown before: no panel of its own opens at start.
            UserDefaultsPreferenceStore store;
            store.setBool(QStringLiteral("onboardingCompleted"), true);
            store.setBool(QStringLiteral("accessSetupShown"), true);
        }
        for (const char* name : {"Atlas", "Beacon"}) {
            m_clients.spawn({QStringLiteral("--title"), QString::fromLatin1(name) + QStringLiteral(" window"),
                             QStringLiteral("--class"),
                             QString::fromLatin1(name).toLower() + QLatin1Char(',') + QString::fromLatin1(name)});
        }
        ASSERT_TRUE(waitUntil([&] { return (m_atlas = m_probe.findClient(QStringLiteral("Atlas window"))) != 0; },
                              kWaitMs));
        ASSERT_TRUE(waitUntil([&] { return (m_beacon = m_probe.findClient(QStringLiteral("Beacon window"))) != 0; },
                              kWaitMs));
        ASSERT_EQ(m_lock.tryAcquire(), SingleInstanceLock::Status::acquired) << m_lock.errorText().toStdString();
        m_app = std::make_unique<AppDelegate>();
        m_app->useInstanceLock(m_lock);
        m_app->applicationDidFinishLaunching();
        ASSERT_TRUE(m_app->leftPanel() && m_app->leftPanel()->model());
        ASSERT_TRUE(m_app->library() && m_app->library()->library());

        // Atlas, then Beacon, in front: both are recent visits, and Beacon stays in front. Each
        // waits for the app's own visit, so a slow start can't miss Atlas's turn in front; Beacon
        // comes first, since a window already in front when the app starts is no new visit.
        xdotool({QStringLiteral("windowactivate"), QString::number(m_beacon)});
        ASSERT_TRUE(waitUntil([&] { return m_probe.activeWindow() == m_beacon; }, kWaitMs));
        const auto visited = [&](const QString& id) {
            const auto visits = m_app->library()->recents()->visits();
            return std::any_of(visits.cbegin(), visits.cend(), [&](const auto& visit) { return visit.bundleIdentifier == id; });
        };
        for (const auto& [window, id] : {std::pair {m_atlas, QStringLiteral("atlas")}, std::pair {m_beacon, QStringLiteral("beacon")}}) {
            xdotool({QStringLiteral("windowactivate"), QString::number(window)});
            ASSERT_TRUE(waitUntil([&] { return m_probe.activeWindow() == window; }, kWaitMs));
            ASSERT_TRUE(waitUntil([&] { return visited(id); }, kWaitMs)) << id.toStdString();
        }
        m_app->library()->library()->pin(
            {QStringLiteral("app:atlas"), QStringLiteral("Atlas"), std::nullopt, QStringLiteral("Atlas"), {},
             LeftPanelResultKind::app});
    }

    void TearDown() override
    {
        if (m_app) {
            m_app->applicationWillTerminate();
        }
    }

    LeftPanelModel& model() const { return *m_app->leftPanel()->model(); }

    // Whether the keyboard focus is on a row that opens Atlas.
    bool atlasRowFocused() const
    {
        const auto target = model().keyboardTarget();
        if (!target || target->row.kind != LeftPanelKeyboardRow::Kind::result) {
            return false;
        }
        const QString& id = target->row.id;
        if (model().pinnedAppBundleID(id) == QStringLiteral("atlas")) {
            return true;
        }
        const auto running = model().runningAppItem(id);
        return running && running->name == QStringLiteral("Atlas");
    }

    // Opens the panel on the case's place and moves the keyboard focus with Tab to Atlas's row.
    void focusAtlasRow(Place place)
    {
        ASSERT_TRUE(m_panel.open(kWaitMs, 800));
        switch (place) {
        case Place::results:
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("Atl")});
            break;
        case Place::pinned:
            model().showSection(LeftPanelSection::pinned);
            break;
        case Place::recents:
            model().showSection(LeftPanelSection::recents);
            break;
        }
        pause(600);
        for (int press = 0; press < 30 && !atlasRowFocused(); ++press) {
            xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
            pause(120);
        }
        ASSERT_TRUE(atlasRowFocused()) << "Tab reaches Atlas's row";
    }

    SingleInstanceLock m_lock;
    test::X11Probe m_probe {test::x11Session().display()};
    test::PanelWindow m_panel {m_probe};
    test::X11TestClients m_clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
    std::unique_ptr<AppDelegate> m_app;
    std::uint32_t m_atlas = 0;
    std::uint32_t m_beacon = 0;
};

TEST_P(LeftPanelReturnX11, ReturnOpensTheFocusedRow)
{
    focusAtlasRow(GetParam().place);
    ASSERT_NE(m_probe.activeWindow(), m_atlas);
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitUntil([&] { return m_probe.activeWindow() == m_atlas; }, kWaitMs)) << "Atlas comes to the front";
}

TEST_P(LeftPanelReturnX11, ABackgroundWindowRetitledKeepsTheFocusOnTheRow)
{
    focusAtlasRow(GetParam().place);
    const qint64 generation = model().panelGeneration();
    for (int title = 1; title <= 3; ++title) {
        xdotool({QStringLiteral("set_window"), QStringLiteral("--name"),
                 QStringLiteral("Beacon window, retitled %1").arg(title), QString::number(m_beacon)});
        pause(250);
    }
    EXPECT_EQ(model().panelGeneration(), generation) << "nothing the panel shows changed";
    EXPECT_TRUE(atlasRowFocused());
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(waitUntil([&] { return m_probe.activeWindow() == m_atlas; }, kWaitMs)) << "Atlas comes to the front";
}

INSTANTIATE_TEST_SUITE_P(Lists, LeftPanelReturnX11,
                         ::testing::Values(ReturnCase {"results", Place::results},
                                           ReturnCase {"pinned", Place::pinned},
                                           ReturnCase {"recents", Place::recents}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
