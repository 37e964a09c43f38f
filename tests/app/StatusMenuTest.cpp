#include "app/AppWindowPresenter.h"
#include "app/StatusItemController.h"
#include "app/WindowCoordinator.h"
#include "panels/FakePresenter.h"
#include "panels/PanelCoordinator.h"
#include "RecordingPresenter.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using brenlux::test::FakePresenter;
using brenlux::test::RecordingPresenter;
using Phase = PanelCoordinator::Phase;

class RecordingDismisser final : public PanelDismissing {
public:
    void closeSidePanels() override { calls << QStringLiteral("closeSidePanels"); }
    void dismissOnboarding(std::optional<PanelSide> side) override
    {
        calls << (side ? QStringLiteral("dismissOnboarding+side") : QStringLiteral("dismissOnboarding"));
    }
    QStringList calls;
};

QStringList menuTitles(const QMenu& menu)
{
    QStringList titles;
    for (const QAction* action : menu.actions()) {
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return titles;
}

TEST(StatusMenuDispatcher, EachTagCallsItsRouteAndOthersNothing)
{
    struct Case {
        int tag;
        QString expected;
    };
    const std::vector<Case> cases {
        {1, QStringLiteral("toggle left")},       {2, QStringLiteral("toggle right")},
        {3, QStringLiteral("open settings")},     {4, QStringLiteral("open library")},
        {5, QStringLiteral("quit")},              {0, QString()},
        {6, QString()},                           {9001, QString()},
    };
    for (const Case& c : cases) {
        QString called;
        StatusMenuRoutes routes;
        routes.togglePanel = [&](PanelSide side) {
            called = QStringLiteral("toggle ") + (side == PanelSide::left ? "left" : "right");
        };
        routes.openWindow = [&](AppWindow window) { called = QStringLiteral("open ") + toText(window); };
        routes.quit = [&] { called = QStringLiteral("quit"); };
        StatusMenuDispatcher dispatcher(routes);
        dispatcher.performMenuItem(c.tag);
        EXPECT_EQ(called, c.expected) << "tag " << c.tag;
    }
}

TEST(StatusMenuRoutes, ToggleOpensAHiddenSideClosesAShownOneAndQueuesBehindOnboarding)
{
    FakePresenter left, right, onboarding;
    PanelCoordinator panels(&left, &right, &onboarding, [] { return false; });
    const StatusMenuRoutes routes = StatusMenuRoutes::make(&panels, nullptr);

    routes.togglePanel(PanelSide::left);
    EXPECT_EQ(panels.phase(PanelSide::left), Phase::showing);
    left.finishOpen();
    ASSERT_EQ(panels.phase(PanelSide::left), Phase::shown);
    routes.togglePanel(PanelSide::left);
    EXPECT_EQ(panels.phase(PanelSide::left), Phase::hiding);
    // A hiding panel opens again.
    routes.togglePanel(PanelSide::left);
    EXPECT_EQ(panels.phase(PanelSide::left), Phase::showing);

    // While onboarding is on screen the side waits for it instead of opening at once.
    panels.showOnboarding();
    routes.togglePanel(PanelSide::right);
    EXPECT_EQ(panels.phase(PanelSide::right), Phase::hidden);
}

TEST(StatusMenuRoutes, GoneCoordinatorsMakeTheRoutesDoNothing)
{
    // The presenters outlive the coordinators, so what reaches them shows.
    FakePresenter left, right;
    RecordingPresenter presenter;
    StatusMenuRoutes routes;
    {
        auto panels = std::make_unique<PanelCoordinator>(&left, &right, nullptr, [] { return false; });
        auto windows = std::make_unique<WindowCoordinator>(presenter, nullptr);
        routes = StatusMenuRoutes::make(panels.get(), windows.get());
        routes.togglePanel(PanelSide::left);
        routes.openWindow(AppWindow::library);
        ASSERT_EQ(left.calls, QStringList {QStringLiteral("open")});
        ASSERT_EQ(presenter.calls, QStringList {QStringLiteral("show library")});
    }
    routes.togglePanel(PanelSide::left);
    routes.togglePanel(PanelSide::right);
    routes.openWindow(AppWindow::settings);
    EXPECT_EQ(left.calls, QStringList {QStringLiteral("open")});
    EXPECT_TRUE(right.calls.isEmpty());
    EXPECT_EQ(presenter.calls, QStringList {QStringLiteral("show library")});
}

TEST(StatusMenuRoutes, OpenWindowGoesThroughTheWindowCoordinatorAndClosesThePanels)
{
    RecordingPresenter presenter;
    RecordingDismisser dismisser;
    WindowCoordinator windows(presenter, &dismisser);
    const StatusMenuRoutes routes = StatusMenuRoutes::make(nullptr, &windows);
    routes.openWindow(AppWindow::settings);
    EXPECT_EQ(presenter.calls, QStringList {QStringLiteral("show settings")});
    EXPECT_EQ(dismisser.calls, (QStringList {QStringLiteral("closeSidePanels"), QStringLiteral("dismissOnboarding")}));
    routes.openWindow(AppWindow::settings);
    EXPECT_EQ(presenter.calls.last(), QStringLiteral("focus settings"));
    EXPECT_EQ(dismisser.calls.size(), 2);
}

TEST(StatusItemController, MenuHasTheFixedItemsAndTheUpdateEntryComesAndGoes)
{
    StatusItemController controller(nullptr, nullptr);
    EXPECT_EQ(controller.statusItem()->toolTip(), QStringLiteral("Brenlux")) << "named while no update is offered";
    QMenu& menu = *controller.menu();
    const QStringList fixed {QStringLiteral("Toggle Left Panel"), QStringLiteral("Toggle Right Panel"),
                             QStringLiteral("-"), QStringLiteral("Settings…"), QStringLiteral("Library…"),
                             QStringLiteral("-"), QStringLiteral("Quit Brenlux")};
    EXPECT_EQ(menuTitles(menu), fixed);
    EXPECT_EQ(menu.actions().at(3)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(menu.actions().last()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    int installs = 0;
    controller.setAvailableUpdate(QStringLiteral("2.0"), [&] { ++installs; });
    QStringList expected {QStringLiteral("Update to Brenlux 2.0…"), QStringLiteral("-")};
    expected += fixed;
    EXPECT_EQ(menuTitles(menu), expected);
    EXPECT_TRUE(controller.isUpdateDotVisible());
    EXPECT_EQ(controller.statusItem()->toolTip(), QStringLiteral("Brenlux 2.0 is available"));

    controller.setAvailableUpdate(QStringLiteral("2.1"), [&] { installs += 10; });
    expected[0] = QStringLiteral("Update to Brenlux 2.1…");
    EXPECT_EQ(menuTitles(menu), expected);
    menu.actions().first()->trigger();
    EXPECT_EQ(installs, 10);

    controller.setAvailableUpdate(std::nullopt, nullptr);
    EXPECT_EQ(menuTitles(menu), fixed);
    EXPECT_FALSE(controller.isUpdateDotVisible());
    EXPECT_EQ(controller.statusItem()->toolTip(), QStringLiteral("Brenlux")) << "the icon keeps its name";
    controller.updateFromMenu(); // no action: nothing happens
}

TEST(StatusItemController, MenuItemsReachTheRoutes)
{
    FakePresenter left, right;
    PanelCoordinator panels(&left, &right, nullptr, [] { return false; });
    RecordingPresenter presenter;
    WindowCoordinator windows(presenter, &panels);
    StatusItemController controller(&panels, &windows);
    controller.menu()->actions().at(0)->trigger();
    EXPECT_EQ(panels.phase(PanelSide::left), Phase::showing);
    controller.menu()->actions().at(4)->trigger();
    EXPECT_EQ(presenter.calls, QStringList {QStringLiteral("show library")});
    // Opening a window closed the side panels.
    EXPECT_EQ(panels.phase(PanelSide::left), Phase::hiding);
}

TEST(WindowCoordinator, ReportsOpenSetsAndBringsWindowsForwardLibraryLast)
{
    RecordingPresenter presenter;
    WindowCoordinator windows(presenter, nullptr);
    std::vector<std::set<AppWindow>> reported;
    windows.onOpenWindowsChange = [&](const std::set<AppWindow>& open) { reported.push_back(open); };

    EXPECT_FALSE(windows.bringOpenWindowsForward());
    EXPECT_TRUE(presenter.calls.isEmpty());

    windows.open(AppWindow::library);
    windows.open(AppWindow::settings);
    presenter.calls.clear();
    EXPECT_TRUE(windows.bringOpenWindowsForward());
    EXPECT_EQ(presenter.calls, (QStringList {QStringLiteral("focus settings"), QStringLiteral("focus library")}));

    presenter.onClose(AppWindow::settings);
    windows.windowDidClose(AppWindow::settings); // a second close changes nothing
    const std::vector<std::set<AppWindow>> expected {
        {AppWindow::library}, {AppWindow::settings, AppWindow::library}, {AppWindow::library}};
    EXPECT_EQ(reported, expected);
}

TEST(WindowCoordinator, KeepOnboardingLeavesTheOnboardingPanel)
{
    RecordingPresenter presenter;
    RecordingDismisser dismisser;
    WindowCoordinator windows(presenter, &dismisser);
    windows.open(AppWindow::settings, true);
    EXPECT_EQ(dismisser.calls, QStringList {QStringLiteral("closeSidePanels")});
}

} // namespace
