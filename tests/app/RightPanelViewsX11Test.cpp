// The real brenlux on the test's X display in an empty home: Alt+Shift+Space opens the right
// panel with its set-up cards, the activity heatmap and the empty media card; a press held on a
// widget and dragged moves it, Alt+Down moves the selected widget on, both into the settings;
// the customize popover opens from the footer and an outside click closes it. In a home whose
// Claude Code folder holds a usage report, resting on the ring or on a day of the heatmap shows
// its details card beside the panel; with a player on the session bus the music card's output
// button pops its menu up at the pointer. Screenshots go to <build>/screenshots/ for people to look at.
#include "ai_usage/ClaudeCodeSetup.h"
#include "ai_usage/UsageFolders.h"
#include "app/BrenluxProcess.h"
#include "platform/x11/X11TestClients.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "services/FakeMprisPlayer.h"
#include "support/PanelDriver.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QDBusObjectPath>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace brenlux;
using brenlux::test::pause;
using brenlux::test::xdotool;

constexpr int kWaitMs = 15000;

// Run with the desktop set light (false) and dark (true): the panel is drawn dark both times.
class RightPanelViewsX11 : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        QProcessEnvironment environment = test::privateAppEnvironment(m_home.path());
        seedHome();
        ASSERT_TRUE(m_scheme.isServing());
        m_scheme.applyTo(environment);
        ASSERT_TRUE(test::seedOnboardingShown(environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
        ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), environment, m_errors))
            << m_errors.constData();
    }

    void TearDown() override { test::stopBrenlux(m_app, m_errors, HasFailure()); }

    // Puts what the test needs into the home before brenlux starts; the home stays empty here.
    virtual void seedHome() {}

    // The right panel does not take the keyboard when it opens: shown is enough.
    void openPanel()
    {
        ASSERT_TRUE(test::waitUntil([&] { return !m_panel.isShown(); }, kWaitMs));
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            xdotool({"key", "alt+shift+space"});
            shown = test::waitUntil([&] { return m_panel.isShown(); }, kWaitMs / 3);
        }
        ASSERT_TRUE(shown);
        pause(1200);
    }

    // A point of the panel window on the screen.
    QStringList at(int x, int y) const
    {
        const QRect frame = m_panel.frame().value_or(QRect());
        return {"mousemove", QString::number(frame.x() + x), QString::number(frame.y() + y)};
    }

    // The widget order saved in the preferences file.
    QString savedOrder() const
    {
        QFile file(m_home.path() + QStringLiteral("/config/brenlux/defaults.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray text = file.readAll();
        const int at = text.indexOf("\"order\"");
        if (at < 0) {
            return {};
        }
        const int open = text.indexOf('[', at);
        const int close = text.indexOf(']', open);
        return QString::fromUtf8(text.mid(open + 1, close - open - 1)).remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
    }

    QImage screenshot(const QString& name) { return m_panel.capture(test::screenshotPath(name, GetParam())); }

    QTemporaryDir m_home;
    test::DesktopSchemePortal m_scheme {GetParam()};
    test::X11Probe m_probe {test::x11Session().display()};
    test::PanelWindow m_panel {m_probe, QStringLiteral("Brenlux right panel"), QStringLiteral("alt+shift+space")};
    QProcess m_app;
    QByteArray m_errors;
};

TEST_P(RightPanelViewsX11, SetUpCardsReorderingAndThePopover)
{
    openPanel();
    const QImage panel = screenshot(QStringLiteral("right-panel-empty-home"));
    ASSERT_FALSE(panel.isNull());
    EXPECT_EQ(panel.width(), 317);
    // Drawn dark whatever the desktop says: the surface beside the first card.
    const QColor surface = panel.pixelColor(8, 200);
    EXPECT_LT(surface.lightness(), 80) << qPrintable(surface.name());
    // The Claude set-up card (100 tall, 12 below the title) is lighter than the surface.
    const QColor card = panel.pixelColor(250, 150);
    EXPECT_GT(card.lightness(), surface.lightness()) << qPrintable(card.name());

    // Held on the set-up card's surface, lifted, dragged 140 down and let go: it lands under
    // the activity heatmap.
    xdotool(at(250, 130));
    xdotool({"mousedown", "1"});
    pause(700);
    for (int step = 1; step <= 7; ++step) {
        xdotool(at(250, 130 + step * 20));
        pause(60);
    }
    screenshot(QStringLiteral("right-panel-lifted"));
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(test::waitUntil([&] { return savedOrder().startsWith(QStringLiteral("\"activity\",\"aiUsage\"")); }, kWaitMs))
        << savedOrder().toStdString();

    // The widget that landed is selected: Alt+Down moves it one further.
    pause(500);
    xdotool({"key", "alt+Down"});
    EXPECT_TRUE(test::waitUntil(
        [&] { return savedOrder().startsWith(QStringLiteral("\"activity\",\"calendar\",\"aiUsage\"")); }, kWaitMs))
        << savedOrder().toStdString();
    pause(800);

    // The footer's add button opens the popover; a click outside it closes it.
    const QImage before = screenshot(QStringLiteral("right-panel-before-popover"));
    xdotool(at(317 - 16 - 17, 675 - 64 - 17));
    xdotool({"click", "1"});
    pause(900);
    const QImage open = screenshot(QStringLiteral("right-panel-popover"));
    // The popover's place above the footer's trailing end.
    const QRect popover(317 - 16 - 180, 675 - 64 - 34 - 18 - 180, 170, 170);
    const auto changed = [&popover, &before](const QImage& image) {
        int count = 0;
        for (int y = popover.top(); y <= popover.bottom(); ++y) {
            for (int x = popover.left(); x <= popover.right(); ++x) {
                count += image.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(changed(open), popover.width() * popover.height() / 3) << "the popover shows";
    xdotool(at(60, 120));
    xdotool({"click", "1"});
    pause(900);
    const QImage closed = screenshot(QStringLiteral("right-panel-popover-closed"));
    EXPECT_LT(changed(closed), popover.width() * popover.height() / 20) << "the popover is gone";
}

// Alt+Shift+Space shows the right panel over the window the user works in and leaves that
// window the keyboard: the panel's hot key only opens it. The panel takes the keyboard when a
// widget is lifted from it, so Alt+Down then moves that widget on, and gives it back when it
// closes.
TEST_P(RightPanelViewsX11, TheHotKeyLeavesTheKeyboardWithTheFrontWindowUntilAWidgetIsLifted)
{
    test::X11TestClients clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
    clients.spawn({"--title", "Front window"});
    std::uint32_t front = 0;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            front = m_probe.findClient(QStringLiteral("Front window"));
            return front != 0 && m_probe.activeWindow() == front && m_probe.inputFocus() == front;
        },
        kWaitMs))
        << "the new window is in front with the keyboard";

    openPanel();
    EXPECT_EQ(m_panel.focused(), 0u) << "the hot key does not give the panel the keyboard";
    EXPECT_EQ(m_probe.inputFocus(), front);
    EXPECT_EQ(m_probe.activeWindow(), front);

    // Held on the Claude set-up card until it lifts, and let go where it was: it stays selected.
    xdotool(at(250, 130));
    xdotool({"mousedown", "1"});
    EXPECT_TRUE(test::waitUntil([&] { return m_panel.focused() != 0; }, kWaitMs)) << "the lifted widget takes the keyboard";
    pause(300);
    xdotool({"mouseup", "1"});
    pause(500);
    xdotool({"key", "alt+Down"});
    EXPECT_TRUE(test::waitUntil([&] { return savedOrder().startsWith(QStringLiteral("\"activity\",\"aiUsage\"")); }, kWaitMs))
        << savedOrder().toStdString();

    // Closed with its hot key, the panel leaves the keyboard to the front window again.
    xdotool({"key", "alt+shift+space"});
    ASSERT_TRUE(test::waitUntil([&] { return !m_panel.isShown(); }, kWaitMs));
    EXPECT_TRUE(test::waitUntil([&] { return m_probe.inputFocus() == front; }, kWaitMs));
    // The window manager marks the window active after the focus moves: wait for it as well.
    EXPECT_TRUE(test::waitUntil([&] { return m_probe.activeWindow() == front; }, kWaitMs))
        << "active window " << m_probe.activeWindow() << ", front window " << front;
}

INSTANTIATE_TEST_SUITE_P(Desktop, RightPanelViewsX11, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

// A home whose preferences connect a Claude Code folder holding a fresh usage report.
class RightPanelClaudeX11 : public RightPanelViewsX11 {
protected:
    void seedHome() override
    {
        const QString folder = m_home.path() + QStringLiteral("/.claude");
        ASSERT_TRUE(QDir().mkpath(folder));
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QFile report(folder + QLatin1Char('/') + QLatin1StringView(ClaudeCodeSetup::kReportFile));
        ASSERT_TRUE(report.open(QIODevice::WriteOnly));
        report.write(QStringLiteral(R"({"written_at": %1, "rate_limits": {"five_hour": {"used_percentage": 42, "resets_at": %2},)"
                                    R"( "seven_day": {"used_percentage": 17, "resets_at": %3}}})")
                         .arg(now)
                         .arg(now + 3 * 3600)
                         .arg(now + 4 * 86400)
                         .toUtf8());
        report.close();
        UserDefaultsPreferenceStore store(m_home.path() + QStringLiteral("/config/brenlux/defaults.json"));
        store.setObject(QString::fromLatin1(FolderBookmarkStore::kClaudeKey), *makeFolderBookmark(folder));
        ASSERT_TRUE(store.lastWriteError().isEmpty()) << store.lastWriteError().toStdString();
    }

    // The details window beside the panel (211 wide, on screen with the panel) while it shows a
    // card: its input shape is the card, empty while no card shows.
    std::optional<QRect> detailsWindow() const
    {
        for (const std::uint32_t window : m_probe.stackingOrder()) {
            if (m_probe.windowTitle(window) == QStringLiteral("Brenlux companion") && m_probe.isViewable(window)) {
                const QRect frame = m_probe.rootGeometry(window);
                if (frame.width() == 211 && !m_probe.inputShape(window).isEmpty()) {
                    return frame;
                }
            }
        }
        return std::nullopt;
    }

    // The top of the Claude ring's column in the panel window: below the surface's top corner,
    // the rows holding something other than the surface (left of where a second ring would
    // stand) come in runs; the title's is the first, the ring's the second. The answer's x is
    // the middle of the ring.
    static std::optional<QPoint> ringTop(const QImage& panel)
    {
        const auto differs = [&panel](int x, int y) {
            const QColor a = panel.pixelColor(x, y);
            const QColor b = panel.pixelColor(250, y);
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24;
        };
        // Below the transparent band over the surface and its rounded corner.
        int y = 0;
        while (y < panel.height() / 2 && panel.pixelColor(160, y).lightness() < 10) {
            ++y;
        }
        while (y < panel.height() / 2 && differs(14, y)) {
            ++y;
        }
        int runs = 0;
        bool inRun = false;
        for (; y < panel.height() / 2; ++y) {
            int left = -1;
            int right = -1;
            for (int x = 14; x < 120; ++x) {
                if (differs(x, y)) {
                    left = left < 0 ? x : left;
                    right = x;
                }
            }
            if (left >= 0 && !inRun && ++runs == 2) {
                return QPoint((left + right) / 2, y);
            }
            inRun = left >= 0;
        }
        return std::nullopt;
    }

    // Milliseconds until `shown` is what detailsWindow() says, or -1.
    int waitForDetails(bool shown, const QElapsedTimer& since)
    {
        if (!test::waitUntil([&] { return detailsWindow().has_value() == shown; }, kWaitMs)) {
            return -1;
        }
        return static_cast<int>(since.elapsed());
    }
};

TEST_P(RightPanelClaudeX11, RestingOnTheRingAndADayShowsTheirDetailsBesideThePanel)
{
    openPanel();
    const QImage panel = screenshot(QStringLiteral("right-panel-claude"));
    ASSERT_FALSE(panel.isNull());
    const auto top = ringTop(panel);
    ASSERT_TRUE(top) << "the Claude ring stands where the set-up card was";
    const QRect frame = *m_panel.frame();
    // The pointer away from every ring and day first.
    xdotool(at(290, 640));
    ASSERT_TRUE(test::waitUntil([&] { return !detailsWindow(); }, kWaitMs));

    // Resting on the ring: after 0.3 s the card's window stands 8 left of the panel, its top 16
    // above the ring row.
    QElapsedTimer resting;
    resting.start();
    xdotool(at(top->x(), top->y() + 22));
    const int shownAfter = waitForDetails(true, resting);
    ASSERT_GE(shownAfter, 0) << "the ring's details show";
    EXPECT_GE(shownAfter, 280);
    pause(400);
    const QRect details = *detailsWindow();
    EXPECT_EQ(details.right() + 1, frame.left() - 8);
    EXPECT_NEAR(details.top(), frame.top() + top->y() - 16, 2);
    const QRect both = details.united(frame);
    const QImage screen = m_panel.capture(test::screenshotPath(QStringLiteral("right-panel-claude-screen"), GetParam()), true);
    const QImage beside = screen.copy(both);
    EXPECT_TRUE(beside.save(test::screenshotPath(QStringLiteral("right-panel-claude-details"), GetParam())));
    // Drawn dark whatever the desktop says: the card's middle.
    const QColor card = screen.pixelColor(details.center().x(), details.top() + 40);
    EXPECT_LT(card.lightness(), 90) << qPrintable(card.name());

    // Leaving the ring hides the card 0.35 s later.
    QElapsedTimer leaving;
    leaving.start();
    xdotool(at(290, top->y() + 22));
    const int hiddenAfter = waitForDetails(false, leaving);
    ASSERT_GE(hiddenAfter, 0) << "the ring's details hide";
    EXPECT_GE(hiddenAfter, 330);

    // Resting on a day of the heatmap (its section 85 below the ring row) shows that day's card,
    // 42 above the activity section.
    const int activityTop = top->y() + 67 + 18;
    std::optional<QRect> dayDetails;
    for (int dy : {30, 45, 60}) {
        for (int x : {120, 160, 200}) {
            xdotool(at(x, activityTop + dy));
            if (test::waitUntil([&] { return detailsWindow().has_value(); }, 1500)) {
                pause(400);
                dayDetails = detailsWindow();
                break;
            }
        }
        if (dayDetails) {
            break;
        }
    }
    ASSERT_TRUE(dayDetails) << "a day's details show";
    EXPECT_EQ(dayDetails->right() + 1, frame.left() - 8);
    EXPECT_NEAR(dayDetails->top(), frame.top() + activityTop - 42, 2);
    const QImage dayScreen = m_panel.capture(test::screenshotPath(QStringLiteral("right-panel-day-screen"), GetParam()), true);
    EXPECT_TRUE(dayScreen.copy(dayDetails->united(frame))
                    .save(test::screenshotPath(QStringLiteral("right-panel-day-details"), GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Desktop, RightPanelClaudeX11, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

} // namespace

namespace {

// With the media services in, a player on the session bus fills the music card. Its output
// button pops the sound-output menu up at the pointer, and the panel stays open while it is up.
TEST_P(RightPanelViewsX11, TheOutputButtonPopsItsMenuUpAtThePointer)
{
    test::FakeMprisPlayer player(m_scheme.busAddress(), QStringLiteral("org.mpris.MediaPlayer2.vlc"), QStringLiteral("vlc"));
    ASSERT_TRUE(player.isRegistered());
    player.setStatus(QStringLiteral("Playing"));
    player.setMetadata({{QStringLiteral("xesam:title"), QStringLiteral("Song")},
                        {QStringLiteral("xesam:artist"), QStringList {QStringLiteral("Band")}},
                        {QStringLiteral("mpris:length"), qlonglong(180'000'000)},
                        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath("/org/mpris/track/1"))}});
    openPanel();
    // The playing card is the last section: the panel of the two set-up cards (100), the
    // heatmap (108) and the card is 668 tall, centred in the 675 window, and its sections begin
    // 104.5 below the surface's top, under the title, 18 apart.
    const double surfaceTop = (675 - 668) / 2.0;
    const double cardTop = surfaceTop + 104.5 + 100 + 18 + 108 + 18 + 100 + 18;
    QImage panel;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            panel = screenshot(QStringLiteral("right-panel-playing"));
            // The card's lighter tile against the dark surface under the empty card's text.
            return !panel.isNull() && panel.pixelColor(40, int(cardTop) + 30) != panel.pixelColor(8, int(cardTop) + 30);
        },
        kWaitMs));

    const auto windows = [this] {
        QSet<std::uint32_t> shown;
        for (const std::uint32_t window : m_probe.stackingOrder()) {
            if (m_probe.isViewable(window)) {
                shown.insert(window);
            }
        }
        return shown;
    };
    const QSet<std::uint32_t> before = windows();
    const QRect frame = *m_panel.frame();
    const QPoint pointer(frame.x() + 317 - 16 - 9 - 10, frame.y() + int(cardTop) + 9 + 21);
    xdotool({"mousemove", QString::number(pointer.x()), QString::number(pointer.y())});
    pause(200);
    xdotool({"click", "1"});
    std::optional<QRect> menu;
    std::uint32_t menuWindow = 0;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            for (const std::uint32_t window : windows() - before) {
                const QRect geometry = m_probe.rootGeometry(window);
                if (geometry.width() > 20 && geometry.height() > 10) {
                    menu = geometry;
                    menuWindow = window;
                    return true;
                }
            }
            return false;
        },
        kWaitMs))
        << "the sound-output menu pops up";
    // Its top-left corner at the pointer, moved left only as far as the screen's edge needs.
    EXPECT_NEAR(menu->top(), pointer.y(), 2);
    EXPECT_TRUE(std::abs(menu->left() - pointer.x()) <= 2 || (menu->left() < pointer.x() && menu->right() == frame.right()))
        << menu->x() << "," << menu->y() << " " << menu->width() << " for the pointer at " << pointer.x() << "," << pointer.y();
    pause(1500);
    m_panel.capture(test::screenshotPath(QStringLiteral("right-panel-output-menu"), GetParam()), true);
    EXPECT_TRUE(m_panel.isShown()) << "the panel stays open under the menu";
    xdotool({"key", "Escape"});
    EXPECT_TRUE(test::waitUntil([&] { return !m_probe.isViewable(menuWindow); }, kWaitMs)) << "Escape closes the menu";
}

} // namespace
