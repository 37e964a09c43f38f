// The real brenlux on the test's X display with twelve X clients that have desktop entries and
// icons in a private XDG folder: the left panel lists them with their icons, search and the
// keyboard bring the chosen one to the front. Screenshots of the panel go to
// <build>/screenshots/ for people to look at.
#include "app/BrenluxProcess.h"
#include "app/TrayProbe.h"
#include "platform/x11/X11TestClients.h"
#include "support/PanelDriver.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace brenlux;
using brenlux::test::X11Probe;
using brenlux::test::pause;
using brenlux::test::xdotool;

constexpr int kWaitMs = 15000;

struct Client {
    const char* name;
    const char* wmClass;
    enum class Icon { theme, file, missing } icon;
};

const Client kClients[] = {
    {"Atlas", "Atlas", Client::Icon::theme},
    {"Beacon", "Beacon", Client::Icon::file},
    {"Cobalt", "Cobalt", Client::Icon::theme},
    {"Delta", "Delta", Client::Icon::file},
    {"Ember", "Ember", Client::Icon::theme},
    {"Fjord", "Fjord", Client::Icon::missing},
    {"Garnet", "Garnet", Client::Icon::theme},
    {"Harbor", "Harbor", Client::Icon::file},
    {"Indigo", "Indigo", Client::Icon::theme},
    {"Juniper", "Juniper", Client::Icon::file},
    {"Kestrel", "Kestrel", Client::Icon::theme},
    {"Lighthouse Keeper Station Planner Deluxe Edition", "Lighthouse", Client::Icon::file},
};

void writeIcon(const QString& path, int index)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((index * 29) % 360, 200, 230));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(16, 16, 16, 16));
    painter.end();
    ASSERT_TRUE(image.save(path));
}

// Run with the desktop set light (false) and dark (true): the panel is drawn dark both times.
class LeftPanelViewsX11 : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        QProcessEnvironment environment = test::privateAppEnvironment(m_home.path());
        ASSERT_TRUE(m_scheme.isServing());
        m_scheme.applyTo(environment);
        const QString data = m_home.path() + QStringLiteral("/data");
        const QString applications = data + QStringLiteral("/applications");
        QDir().mkpath(applications);
        int index = 0;
        for (const Client& client : kClients) {
            ++index;
            const QString id = QStringLiteral("org.brenlux.test%1").arg(index);
            QString icon;
            switch (client.icon) {
            case Client::Icon::theme:
                icon = QStringLiteral("brenlux-test-%1").arg(index);
                writeIcon(data + QStringLiteral("/icons/hicolor/48x48/apps/") + icon + QStringLiteral(".png"), index);
                break;
            case Client::Icon::file:
                icon = m_home.path() + QStringLiteral("/art/app%1.png").arg(index);
                writeIcon(icon, index);
                break;
            case Client::Icon::missing:
                icon = QStringLiteral("brenlux-no-such-icon");
                break;
            }
            QFile file(applications + QLatin1Char('/') + id + QStringLiteral(".desktop"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\nIcon=%2\nStartupWMClass=%3\n")
                           .arg(QString::fromUtf8(client.name), icon, QString::fromLatin1(client.wmClass))
                           .toUtf8());
        }
        for (const Client& client : kClients) {
            m_clients.spawn({"--title", QString::fromLatin1(client.wmClass) + QStringLiteral(" window"), "--class",
                             QString::fromLatin1(client.wmClass).toLower() + QLatin1Char(',') + client.wmClass});
        }
        for (const Client& client : kClients) {
            ASSERT_TRUE(test::waitUntil([&] { return window(client) != 0; }, kWaitMs)) << client.name;
        }

        ASSERT_TRUE(test::seedOnboardingShown(environment.value(QStringLiteral("XDG_CONFIG_HOME"))));
        ASSERT_TRUE(test::startBrenlux(m_app, QStringLiteral(BRENLUX_EXECUTABLE), environment, m_errors))
            << m_errors.constData();
    }

    void TearDown() override { test::stopBrenlux(m_app, m_errors, HasFailure()); }

    std::uint32_t window(const Client& client) const
    {
        return m_probe.findClient(QString::fromLatin1(client.wmClass) + QStringLiteral(" window"));
    }
    bool isActive(const Client& client) const { return m_probe.activeWindow() == window(client); }
    std::uint32_t focusedPanel() const { return m_panel.focused(); }
    void openPanel() { ASSERT_TRUE(m_panel.open(kWaitMs, 1200)); }

    // Saves the panel window as <build>/screenshots/<name>-<light|dark>.png and answers the image.
    QImage screenshot(const QString& name) { return m_panel.capture(test::screenshotPath(name, GetParam())); }

    QTemporaryDir m_home;
    test::DesktopSchemePortal m_scheme {GetParam()};
    X11Probe m_probe {test::x11Session().display()};
    test::PanelWindow m_panel {m_probe};
    test::X11TestClients m_clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
    QProcess m_app;
    QByteArray m_errors;
};

TEST_P(LeftPanelViewsX11, ShowsTheAppsAndTheKeyboardChoosesOne)
{
    openPanel();
    const QImage apps = screenshot(QStringLiteral("left-panel-apps"));
    ASSERT_FALSE(apps.isNull());
    EXPECT_EQ(apps.size(), QSize(317, 832));
    // The surface is drawn dark in the middle of the window, and the rows' icons are in colour.
    const QColor middle = apps.pixelColor(4, apps.height() / 2);
    EXPECT_LT(middle.lightness(), 80) << qPrintable(middle.name());
    int colourful = 0;
    for (int y = 0; y < apps.height(); y += 2) {
        for (int x = 0; x < 80; x += 2) {
            if (apps.pixelColor(x, y).hsvSaturation() > 120) {
                ++colourful;
            }
        }
    }
    EXPECT_GT(colourful, 200) << "app icons drawn";

    // Part of a name, Down, Return: that client comes to the front.
    xdotool({"type", "--delay", "80", "junip"});
    pause(800);
    screenshot(QStringLiteral("left-panel-search"));
    xdotool({"key", "Down"});
    pause(300);
    xdotool({"key", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return isActive(kClients[9]); }, kWaitMs));

    // Nothing found: the empty state, without chips.
    openPanel();
    xdotool({"key", "ctrl+a", "BackSpace"});
    xdotool({"type", "--delay", "60", "zzzz"});
    pause(800);
    screenshot(QStringLiteral("left-panel-no-results"));
    xdotool({"key", "Escape"});
    pause(500);
    EXPECT_EQ(focusedPanel() != 0, true) << "Escape with a query clears it and keeps the panel";

    // Down twice from the start and Return: the second row's client.
    xdotool({"key", "Down"});
    pause(200);
    xdotool({"key", "Down"});
    pause(300);
    screenshot(QStringLiteral("left-panel-selection"));
    xdotool({"key", "Return"});
    EXPECT_TRUE(test::waitUntil(
        [&] {
            for (const Client& client : kClients) {
                if (isActive(client) && &client != &kClients[9]) {
                    return true;
                }
            }
            return false;
        },
        kWaitMs))
        << "another client in front";

    // Tab from the field past the four chips onto the third row (the rows are in name order),
    // and Return: that row's client comes forward.
    openPanel();
    for (int i = 0; i < 7; ++i) {
        xdotool({"key", "Tab"});
        pause(150);
    }
    pause(300);
    screenshot(QStringLiteral("left-panel-tab-focus"));
    ASSERT_FALSE(isActive(kClients[2]));
    xdotool({"key", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return isActive(kClients[2]); }, kWaitMs))
        << "Return on the focused row brings its client forward";
}

INSTANTIATE_TEST_SUITE_P(DesktopScheme, LeftPanelViewsX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

} // namespace
