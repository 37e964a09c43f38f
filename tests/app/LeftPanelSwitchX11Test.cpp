// The quick switch over real parts on the test's X display: two client processes, the running
// apps inventory, the hot-key registrar with its keyboard grab, the side panels and the app's
// own left panel wiring.
#include "app/LeftPanelWiring.h"
#include "left_panel/LeftPanelModel.h"
#include "left_panel/LeftPanelQuickSwitch.h"
#include "panels/PanelCoordinator.h"
#include "panels/PanelKeyboardHandoff.h"
#include "panels/PanelPresentation.h"
#include "panels/PanelShortcutController.h"
#include "panels/SidePanelController.h"
#include "platform/x11/X11HotKeyRegistrar.h"
#include "platform/x11/X11KeyCapture.h"
#include "platform/x11/X11KeyWindowSystem.h"
#include "platform/x11/X11TestClients.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "preferences/SettingsModel.h"
#include "core/Clock.h"
#include "support/KitEngine.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QProcess>
#include <QQmlEngine>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using namespace brenlux::test;

constexpr int kWaitMs = 15000;

void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

class LeftPanelSwitchX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        clients.spawn({"--title", "Client one", "--class", "one,ClientOne"});
        ASSERT_TRUE(waitUntil([&] { return probe.findClient("Client one") != 0; }, kWaitMs));
        pause(1100);
        clients.spawn({"--title", "Client two", "--class", "two,ClientTwo"});
        ASSERT_TRUE(waitUntil([&] { return probe.findClient("Client two") != 0; }, kWaitMs));

        left = std::make_unique<SidePanelController>(PanelSide::left, true, &leftPresentation, &engine, QUrl(),
                                                     SidePanelController::kLeftSize);
        right = std::make_unique<SidePanelController>(PanelSide::right, true, &rightPresentation, &engine, QUrl(),
                                                      SidePanelController::kRightSize);
        coordinator = std::make_unique<PanelCoordinator>(left.get(), right.get(), nullptr, [] { return false; });
        keeper = std::make_unique<LeftPanelKeyboard>(*left, X11KeyWindowSystem::shared(), SystemClock::shared());
        PanelCoordinator* c = coordinator.get();
        keeper->setIsCurrentOpening([c](const PanelCoordinator::OpeningTicket& ticket) { return c->isCurrent(ticket); });
        registrar = std::make_unique<X11HotKeyRegistrar>();
        ASSERT_TRUE(registrar->isConnected());
        shortcuts = std::make_unique<PanelShortcutController>(*registrar, &SystemShortcuts::read);
        shortcuts->connect(c, {});
        ShortcutSettings on = settings.shortcuts();
        on.quickSwitch = true;
        on.selectOnKeyRelease = true;
        settings.setShortcuts(on);

        wiring.makeModel();
        wiring.attachPanel(*left, [] { return true; }, keys);
        wiring.wireKeyboard(*keeper, *coordinator, *right);
        wiring.wireQuickSwitch(*shortcuts, registrar.get(), settings);
        wiring.wireRunningApps(index, *coordinator, *keeper);
        ASSERT_TRUE(registrar->isRegistered(HotKeyId::quickSwitch));
        ASSERT_TRUE(waitUntil([&] { return rowName(0) == "ClientOne" && rowName(1) == "ClientTwo"; }, kWaitMs))
            << qPrintable(rowName(0)) << " " << qPrintable(rowName(1));
        xdotool({"windowactivate", "--sync", QString::number(probe.findClient("Client one"))});
        ASSERT_TRUE(waitUntil([&] { return isActive("Client one"); }, kWaitMs));
    }

    void TearDown() override { xdotool({"keyup", "alt"}); }

    QString rowName(int index) const
    {
        const auto& rows = wiring.model()->content().apps;
        return index < rows.size() ? rows[index].name : QString();
    }
    QString selectedName() const
    {
        const auto id = wiring.model()->selectedRowID();
        for (const AppListItem& row : wiring.model()->content().apps) {
            if (id && row.id == *id) {
                return row.name;
            }
        }
        return QString();
    }
    bool isActive(const char* title) const { return probe.activeWindow() == probe.findClient(QString::fromLatin1(title)); }

    X11Probe probe {x11Session().display()};
    X11TestClients clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
    brenlux::test::KitEngine engine;
    PanelPresentation leftPresentation;
    PanelPresentation rightPresentation;
    std::unique_ptr<SidePanelController> left;
    std::unique_ptr<SidePanelController> right;
    std::unique_ptr<PanelCoordinator> coordinator;
    std::unique_ptr<LeftPanelKeyboard> keeper;
    std::unique_ptr<X11HotKeyRegistrar> registrar;
    std::unique_ptr<PanelShortcutController> shortcuts;
    SettingsModel settings;
    X11KeyCapture keys;
    DesktopEntryIndex index;
    LeftPanelWiring wiring;
};

TEST_F(LeftPanelSwitchX11, TabsStepTheRowsAndTheReleaseActivates)
{
    xdotool({"keydown", "alt", "key", "Tab"});
    ASSERT_TRUE(waitUntil([&] { return selectedName() == "ClientOne"; }, kWaitMs));
    EXPECT_TRUE(registrar->isKeyboardGrabbed());
    xdotool({"key", "Tab"});
    EXPECT_TRUE(waitUntil([&] { return selectedName() == "ClientTwo"; }, kWaitMs));
    xdotool({"key", "Tab"});
    EXPECT_TRUE(waitUntil([&] { return selectedName() == "ClientOne"; }, kWaitMs));
    xdotool({"key", "Tab"});
    ASSERT_TRUE(waitUntil([&] { return selectedName() == "ClientTwo"; }, kWaitMs));

    xdotool({"keyup", "alt"});
    EXPECT_TRUE(waitUntil([&] { return !wiring.quickSwitch()->isActive(); }, kWaitMs));
    EXPECT_TRUE(waitUntil([&] { return isActive("Client two"); }, kWaitMs));
    EXPECT_TRUE(waitUntil([&] { return coordinator->phase(PanelSide::left) == PanelCoordinator::Phase::hidden; }, kWaitMs));
    pause(500);
    EXPECT_TRUE(isActive("Client two")) << "the panel's keyboard hand-back leaves the chosen client in front";
    EXPECT_TRUE(probe.keyboardIsFree());

    // A quick tap while the panel still slides in chooses the first row.
    xdotool({"keydown", "alt", "key", "Tab", "keyup", "alt"});
    EXPECT_TRUE(waitUntil([&] { return isActive("Client one"); }, kWaitMs));
    EXPECT_TRUE(waitUntil([&] { return coordinator->phase(PanelSide::left) == PanelCoordinator::Phase::hidden; }, kWaitMs));
}

TEST_F(LeftPanelSwitchX11, TheGrabEndsWithTheSwitch)
{
    LeftPanelQuickSwitch& quick = *wiring.quickSwitch();

    // Ended from code while Alt is still held.
    xdotool({"keydown", "alt", "key", "Tab"});
    ASSERT_TRUE(waitUntil([&] { return quick.isActive() && registrar->isKeyboardGrabbed(); }, kWaitMs));
    EXPECT_FALSE(probe.keyboardIsFree());
    quick.end();
    EXPECT_TRUE(probe.keyboardIsFree());
    xdotool({"keyup", "alt"});
    coordinator->close(PanelSide::left);
    ASSERT_TRUE(waitUntil([&] { return coordinator->phase(PanelSide::left) == PanelCoordinator::Phase::hidden; }, kWaitMs));

    // Ended by the poll: the switch lives on while Alt is held and ends once it is let go.
    quick.selectOnKeyRelease = [] { return false; };
    xdotool({"keydown", "alt", "key", "Tab"});
    ASSERT_TRUE(waitUntil([&] { return quick.isActive(); }, kWaitMs));
    registrar->releaseKeyboard(); // as if the grab had been refused
    pause(300);
    EXPECT_TRUE(quick.isActive());
    xdotool({"keyup", "alt"});
    EXPECT_TRUE(waitUntil([&] { return !quick.isActive(); }, kWaitMs));
    EXPECT_TRUE(probe.keyboardIsFree());
}

} // namespace
