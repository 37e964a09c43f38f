// The right side panel as the app makes it, on the test's X display, over a model with every
// widget filled: drawn dark on a light and on a dark desktop, with the sections' heights, gaps
// and the panel's height as laid out. Screenshots go to <build>/screenshots/.
#include "app/RightPanelWiring.h"
#include "panels/PanelMorph.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"
#include "platform/x11/X11WindowShaper.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelFixtures.h"
#include "right_panel/RightPanelModel.h"

#include "support/KitEngine.h"
#include "support/TestEnvironment.h"
#include "support/XvfbSession.h"
#include "ui/QmlHarness.h"
#include "ui/Theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QQuickItem>
#include <QScreen>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using W = SettingsWidget;

class RightPanelFilledX11 : public ::testing::TestWithParam<bool> {};

TEST_P(RightPanelFilledX11, DrawnDarkWithItsSectionsLaidOut)
{
    Theme::instance().setSystemAppearance(GetParam() ? Appearance::dark : Appearance::light);
    KitEngine engine;
    registerPanelQmlTypes();
    PanelPresentation presentation;
    SidePanelController panel(PanelSide::right, true, &presentation, &engine, QUrl(), SidePanelController::kRightSize);
    panel.setWindowShaping(std::make_shared<X11WindowShaper>());
    SettingsModel settings;
    settings.setWidgets(WidgetSettings::normalized({W::aiUsage, W::activity, W::calendar, W::music}, {}));
    RightPanelWiring wiring(settings);
    wiring.makeModel();
    wiring.attachPanel(panel, [] { return true; });
    RightPanelModel& model = *wiring.model();
    fillPanel(model);
    model.setRingDisplay({UsagePercentageMode::used, true}); // the percentage under each ring
    model.setRingFillWithoutAnimation(1);
    wiring.showViews(panel, engine);
    ASSERT_NE(panel.contentItem(), nullptr);
    panel.showImmediately();
    waitUntil([] { return false; }, 800);

    QQuickItem* root = panel.contentItem();
    const auto find = [root](const char* name) { return QmlHarness::findIn(root, QString::fromLatin1(name)); };
    EXPECT_DOUBLE_EQ(model.preferredPanelHeight(), 655);
    EXPECT_DOUBLE_EQ(find("rightPanelSurface")->height(), 655);
    struct Row {
        const char* name;
        double top;
        double height;
    };
    // The rings 12 under the title, then 18 between the widgets.
    for (const Row& row : {Row {"row-aiUsage", 12, 67}, Row {"row-activity", 97, 108}, Row {"row-calendar", 223, 120},
                           Row {"row-music", 361, 86}}) {
        SCOPED_TRACE(row.name);
        QQuickItem* item = find(row.name);
        ASSERT_NE(item, nullptr);
        EXPECT_DOUBLE_EQ(item->y(), row.top);
        EXPECT_DOUBLE_EQ(item->height(), row.height);
    }
    EXPECT_NEAR(find("ringHost-1")->x() - find("ringHost-0")->x(), 48.2, 1e-9);

    const QRect frame = panel.panel()->geometry();
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(frame);
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/right-panel-filled-") + (GetParam() ? "dark" : "light") + ".png"));
    // The surface left of the heatmap is dark on either desktop.
    const QColor surface = shot.pixelColor(8, int(frame.height() / 2));
    EXPECT_LT(surface.lightness(), 80) << qPrintable(surface.name());
    panel.hideImmediately();
    Theme::instance().followSystem();
}

INSTANTIATE_TEST_SUITE_P(Desktop, RightPanelFilledX11, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "dark" : "light"; });

} // namespace
} // namespace brenlux::test
