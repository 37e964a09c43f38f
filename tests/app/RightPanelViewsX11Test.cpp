// The real brenlux on the test's X display in an empty home: Alt+Shift+Space opens the right
// panel with its set-up cards, the activity heatmap and the empty media card; a press held on a
// widget and dragged moves it, Alt+Down moves the selected widget on, both into the settings;
// the customize popover opens from the footer and an outside click closes it. Screenshots of
// the panel go to <build>/screenshots/ for people to look at.
#include "app/BrenluxProcess.h"
#include "support/PanelDriver.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        ASSERT_TRUE(m_scheme.isServing());
        m_scheme.applyTo(environment);
        ASSERT_TRUE(test::seedOnboardingShown(environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
        ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), environment, m_errors))
            << m_errors.constData();
    }

    void TearDown() override { test::stopBrenlux(m_app, m_errors, HasFailure()); }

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

INSTANTIATE_TEST_SUITE_P(Desktop, RightPanelViewsX11, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

} // namespace
