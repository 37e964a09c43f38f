#include "app/AppMenuCommands.h"
#include "app/AppWindowPresenter.h"
#include "app/WorkspacesWiring.h"
#include "app/DockPresence.h"
#include "fakes/InMemoryPreferenceStore.h"
#include "panels/ReduceMotionSource.h"
#include "preferences/SettingsModel.h"
#include "preferences/SettingsServices.h"
#include "support/TestEnvironment.h"
#include "ui/DesignTokens.h"
#include "ui/Theme.h"
#include "ui/WindowAppearance.h"
#include "core/Clock.h"
#include "core/Scheduler.h"
#include "library/LibraryModel.h"
#include "workspaces/WorkspaceRemovalPrompt.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;

TEST(AppWindowPresenter, MakesEachWindowOnceAndShowsTheSameOneAfterClose)
{
    SettingsModel settings;
    AppWindowPresenter presenter(&settings, nullptr, nullptr, [] { return false; });
    std::vector<AppWindow> closed;
    presenter.onClose = [&](AppWindow window) { closed.push_back(window); };
    int made = 0;
    presenter.onWindowMade = [&](AppWindow, QQuickWindow*) { ++made; };

    EXPECT_EQ(presenter.existingWindow(AppWindow::settings), nullptr);
    presenter.showWindow(AppWindow::settings);
    QQuickWindow* first = presenter.existingWindow(AppWindow::settings);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->title(), QStringLiteral("Settings"));
    EXPECT_EQ(first->size(), AppWindowPresenter::kSettingsSize);
    EXPECT_EQ(first->minimumSize(), AppWindowPresenter::kMinimumSize);

    first->close();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(closed, std::vector<AppWindow> {AppWindow::settings});

    presenter.showWindow(AppWindow::settings);
    presenter.focusWindow(AppWindow::settings);
    EXPECT_EQ(presenter.existingWindow(AppWindow::settings), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(presenter.windowKind(first), AppWindow::settings);

    presenter.focusWindow(AppWindow::library);
    EXPECT_NE(presenter.existingWindow(AppWindow::library), nullptr);
    EXPECT_EQ(presenter.existingWindow(AppWindow::library)->title(), QStringLiteral("Library"));
    EXPECT_EQ(made, 2);
}

// A closed window keeps no views: they are let go of once it has closed and made again from
// the models when it opens next; the window itself stays the same.
TEST(AppWindowPresenter, AClosedWindowsViewsAreLetGoOfAndMadeAgainOnTheNextOpen)
{
    SettingsModel settings;
    AppWindowPresenter presenter(&settings, nullptr, nullptr, [] { return false; });
    int made = 0;
    int dropped = 0;
    QPointer<QQuickItem> view;
    std::vector<AppWindow> droppedWindows;
    presenter.onViewsDropped = [&](AppWindow window) { droppedWindows.push_back(window); };
    presenter.setViews(AppWindow::settings, {[&](QQuickWindow& window) {
                                                 ++made;
                                                 view = new QQuickItem(window.contentItem());
                                             },
                                             [&] {
                                                 ++dropped;
                                                 delete view.data();
                                             }});
    EXPECT_EQ(made, 0) << "nothing before the window opens";

    presenter.showWindow(AppWindow::settings);
    QQuickWindow* window = presenter.existingWindow(AppWindow::settings);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(view);
    EXPECT_TRUE(presenter.hasViews(AppWindow::settings));
    presenter.focusWindow(AppWindow::settings);
    EXPECT_EQ(made, 1) << "an open window keeps its views";

    window->close();
    EXPECT_EQ(dropped, 0) << "not while the close is going on";
    QCoreApplication::processEvents();
    EXPECT_EQ(dropped, 1);
    EXPECT_FALSE(view);
    EXPECT_FALSE(presenter.hasViews(AppWindow::settings));
    EXPECT_EQ(droppedWindows, std::vector<AppWindow> {AppWindow::settings});

    presenter.showWindow(AppWindow::settings);
    EXPECT_EQ(presenter.existingWindow(AppWindow::settings), window);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(view);

    // Closed and opened again before the views went: they stay.
    window->close();
    presenter.showWindow(AppWindow::settings);
    QCoreApplication::processEvents();
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(view);

    // Views given to a window that is showing already are made at once; the other window's
    // views are its own.
    presenter.showWindow(AppWindow::library);
    int libraryMade = 0;
    presenter.setViews(AppWindow::library, {[&](QQuickWindow&) { ++libraryMade; }, {}});
    EXPECT_EQ(libraryMade, 1);
    presenter.existingWindow(AppWindow::library)->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(dropped, 1);
    EXPECT_FALSE(presenter.hasViews(AppWindow::library));
    EXPECT_TRUE(presenter.hasViews(AppWindow::settings));
}

TEST(AppWindowPresenter, ClosingTheSettingsWindowStopsShortcutRecording)
{
    test::InMemoryPreferenceStore store;
    AppPreferences preferences(store);
    ShortcutRecorder recorder;
    SettingsServices services(preferences, nullptr, recorder);
    SettingsModel settings;
    AppWindowPresenter presenter(&settings, nullptr, &services, [] { return false; });
    presenter.showWindow(AppWindow::settings);
    recorder.startRecording(PanelSide::left);
    ASSERT_TRUE(recorder.isRecording());
    presenter.existingWindow(AppWindow::settings)->close();
    EXPECT_FALSE(recorder.isRecording());
}

TEST(AppWindowPresenter, BothWindowsReadTheAppsReduceMotion)
{
    SettingsModel settings;
    ReduceMotionSource source(nullptr);
    AppWindowPresenter presenter(&settings, &source, nullptr, [] { return false; });
    for (const AppWindow kind : {AppWindow::settings, AppWindow::library}) {
        EXPECT_EQ(ReduceMotionRoot::source(presenter.makeWindow(kind)), &source) << toText(kind).toStdString();
    }
    AppWindowPresenter without(&settings, nullptr, nullptr, [] { return false; });
    EXPECT_EQ(ReduceMotionRoot::source(without.makeWindow(AppWindow::settings)), nullptr);
}

TEST(AppWindowPresenter, BothWindowsDrawDarkOnTheWindowBackgroundColourWhateverTheDesktopUses)
{
    SettingsModel settings;
    AppWindowPresenter presenter(&settings, nullptr, nullptr, [] { return false; });
    const QColor darkBackground = tokens::color(QStringLiteral("Window Background"), Appearance::dark);
    for (const Appearance desktop : {Appearance::light, Appearance::dark}) {
        Theme::instance().setSystemAppearance(desktop);
        for (const AppWindow kind : {AppWindow::settings, AppWindow::library}) {
            QQuickWindow* window = presenter.makeWindow(kind);
            EXPECT_TRUE(WindowAppearance::of(window)->isDark()) << windowTitle(kind).toStdString();
            EXPECT_EQ(window->color(), darkBackground) << windowTitle(kind).toStdString();
        }
    }
    Theme::instance().setSystemAppearance(std::nullopt);
}

TEST(AppWindowPresenter, KeepsTheWorkspaceRemovalPromptOnTheLibraryWindow)
{
    SettingsModel settings;
    AppWindowPresenter presenter(&settings, nullptr, nullptr, [] { return false; });
    ManualClock clock;
    ManualScheduler scheduler(&clock);
    LibraryModel library({}, {}, clock, scheduler);
    QQmlEngine engine;
    WorkspacesWiring workspaces(engine, library, [] { return true; }, presenter);
    WorkspaceRemovalPrompt* prompt = presenter.libraryRemovalPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->window, nullptr) << "no library window yet";
    QQuickWindow* window = presenter.makeWindow(AppWindow::library);
    EXPECT_EQ(prompt->window, window);
    EXPECT_NE(workspaceOptionsEnvironment().alerts, nullptr) << "the left panel's workspace menu asks through it";
}

TEST(AppWindowPresenter, LibrarySizeFollowsTheScreenWithinItsLimits)
{
    struct Case {
        std::optional<QSize> available;
        QSize expected;
    };
    const std::vector<Case> cases {
        {QSize(1280, 700), QSize(840, 700)},
        {QSize(600, 400), QSize(700, 420)},
        {QSize(2560, 1400), QSize(840, 795)},
        {std::nullopt, QSize(840, 795)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppWindowPresenter::librarySize(c.available), c.expected);
    }
}

TEST(DockPresence, HandsTheFocusBackToTheLastRegularAppWhenTheLastWindowCloses)
{
    bool active = true;
    std::vector<qint64> activated;
    DockPresence presence([&] { return active; }, [&](qint64 pid) { activated.push_back(pid); }, 100);

    presence.applicationActivated(200, true);  // a browser
    presence.applicationActivated(300, false); // a panel or dock: never remembered
    presence.applicationActivated(100, true);  // this app itself: never remembered
    EXPECT_EQ(presence.previousApp(), 200);

    presence.openWindowsChanged({AppWindow::settings});
    EXPECT_TRUE(presence.isShown());
    presence.openWindowsChanged({AppWindow::settings, AppWindow::library});
    presence.openWindowsChanged({AppWindow::library});
    EXPECT_TRUE(activated.empty());
    // The user switched to a file manager while the window was open.
    presence.applicationActivated(400, true);
    presence.openWindowsChanged({});
    EXPECT_FALSE(presence.isShown());
    EXPECT_EQ(activated, std::vector<qint64> {400});

    // Not active when the last window closes: nothing is activated.
    presence.openWindowsChanged({AppWindow::library});
    active = false;
    presence.openWindowsChanged({});
    EXPECT_EQ(activated.size(), 1u);
}

TEST(DockPresence, NoPreviousAppActivatesNothing)
{
    int calls = 0;
    DockPresence presence([] { return true; }, [&](qint64) { ++calls; }, 100);
    presence.openWindowsChanged({AppWindow::settings});
    presence.openWindowsChanged({});
    EXPECT_EQ(calls, 0);
}

TEST(AppMenuCommands, CommandsActOnlyWhileShownAndWindowCommandsNeedAnAppWindow)
{
    AppMenuCommands commands;
    int settingsOpened = 0;
    int quits = 0;
    commands.openSettings = [&] { ++settingsOpened; };
    commands.quit = [&] { ++quits; };
    bool shown = false;
    commands.isAvailable = [&] { return shown; };

    EXPECT_FALSE(commands.perform(AppMenuCommands::Command::showSettings));
    EXPECT_FALSE(commands.perform(AppMenuCommands::Command::quitApp));
    EXPECT_EQ(settingsOpened + quits, 0);

    shown = true;
    EXPECT_TRUE(commands.perform(AppMenuCommands::Command::showSettings));
    EXPECT_TRUE(commands.perform(AppMenuCommands::Command::quitApp));
    EXPECT_FALSE(commands.validate(AppMenuCommands::Command::closeWindow));
    QWindow window;
    commands.appWindow = [&] { return &window; };
    EXPECT_TRUE(commands.validate(AppMenuCommands::Command::minimizeWindow));
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(quits, 1);
}

} // namespace

#include "app/PanelGuards.h"

namespace {

TEST(PanelGuards, TheSpanIsTheEstimateCentredOnTheVisibleFrame)
{
    const auto tall = brenlux::PanelGuards::centredSpan(443, QRectF(0, 0, 1440, 900));
    EXPECT_DOUBLE_EQ(tall.lower, 228.5);
    EXPECT_DOUBLE_EQ(tall.upper, 671.5);
    const auto low = brenlux::PanelGuards::centredSpan(443, QRectF(0, 100, 1440, 400));
    EXPECT_DOUBLE_EQ(low.lower, 100);
    EXPECT_DOUBLE_EQ(low.upper, 500);
}

TEST(PanelGuards, GoneObjectsMakeTheAnswersCareful)
{
    brenlux::PanelGuards guards(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(guards.pointerInside(brenlux::PanelSide::left, QPointF(900, 500)));
    EXPECT_FALSE(guards.panelSpan(brenlux::PanelSide::right, QRectF(0, 0, 100, 100)).has_value());
    const auto protection = guards.protection(brenlux::PanelSide::left);
    EXPECT_EQ(protection.kind, brenlux::ScreenEdgeProtection::Kind::uncertain);
    EXPECT_EQ(protection.reason, QStringLiteral("a panel, companion or the menu tracker is gone"));
}

} // namespace
