// The windows that draw dark whatever the desktop uses (a side panel, a companion window with
// one card, a kit window forced dark) beside a kit window that follows the desktop, on a real
// X display, with the desktop's colour scheme set through a portal on a private bus. Saves a
// screenshot per desktop appearance into the build folder (screenshots/appearance-*.png).
#include "panels/CompanionPlacement.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelContent.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"
#include "platform/dbus/DesktopPortalSetting.h"
#include "platform/x11/X11WindowShaper.h"
#include "support/FakeDesktopPortal.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "ui/DesignTokens.h"
#include "panels/ForcedAppearance.h"
#include "ui/Theme.h"
#include "ui/UiModule.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <memory>

using namespace brenlux;
using brenlux::test::waitUntil;

namespace {

const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Kit controls on the window background: the same document in the forced and the following
// window.
constexpr char kKitWindow[] = R"(
import QtQuick
import Brenlux.Ui
Rectangle {
    color: Theme.colors["Window Background"]
    Column {
        x: 20; y: 20; spacing: 14
        Text { text: Theme.dark ? "Dark" : "Light"; font: Theme.fonts.title2Bold; color: Theme.colors["Labels/Primary"] }
        PanelSearchField { width: 320; placeholder: "Search apps and tabs" }
        Row {
            spacing: 8
            FilterChip { objectName: "chip"; title: "Pinned"; isSelected: true }
            FilterChip { title: "Recent" }
        }
        PreferenceToggle { label: "Launch at login"; isOn: true }
        PanelOutlinedButton { text: "Library" }
    }
}
)";

// A side panel's content: the bare surface with a search field in it.
constexpr char kPanelContent[] = R"(
import QtQuick
import Brenlux.Panels
import Brenlux.Ui
PanelSurface {
    side: 0
    PanelSearchField { width: parent.width; placeholder: "Search apps and tabs" }
}
)";

// One notice card, as a companion window shows it.
constexpr char kCompanionCard[] = R"(
import QtQuick
import Brenlux.Panels
import Brenlux.Ui
Item {
    CompanionCard {
        x: 10; y: 10; width: 340; height: toast.height; radius: toast.radius
        NotificationToast { id: toast; objectName: "card"; width: 340; message: "Workspace saved"; actionTitle: "Undo"; progress: 0.4 }
    }
}
)";

// Where the companion hangs: beside the panel, 160 points below its top.
std::optional<QRectF> besideThePanel(const CompanionPlacement::Anchor& anchor)
{
    return QRectF(maxX(anchor.panelFrame) + 24, maxY(anchor.panelFrame) - 160 - 140, 360, 140);
}

// Writes a QML document into `folder` and answers its address.
QUrl writeDocument(const QTemporaryDir& folder, const QString& name, const char* qml)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(qml) < 0) {
        return {};
    }
    return QUrl::fromLocalFile(file.fileName());
}

QColor token(const char* name, Appearance appearance)
{
    return tokens::color(QString::fromLatin1(name), appearance);
}

class DesktopAppearance : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(portal.isServing());
        ui::prepareEngine(engine);
        portal.set(kGroup, kKey, QVariant::fromValue(2u));
        scheme = std::make_unique<DesktopPortalSetting>(bus.connect(QStringLiteral("reader")), kGroup, kKey);
        QObject::connect(scheme.get(), &DesktopPortalSetting::changed, &Theme::instance(), &Theme::setDesktopColorScheme);
        ASSERT_TRUE(waitUntil([&] { return scheme->value().isValid(); }));
        ASSERT_EQ(Theme::instance().appearance(), Appearance::light);
    }

    void TearDown() override
    {
        scheme.reset();
        Theme::instance().setSystemAppearance(std::nullopt);
    }

    // A window showing `qml` over its whole area at `geometry`.
    std::unique_ptr<QQuickWindow> showWindow(const char* qml, QRect geometry, Qt::WindowFlags flags, bool forcedDark)
    {
        auto window = std::make_unique<QQuickWindow>();
        window->setFlags(flags);
        if (forcedDark) {
            forceDarkAppearance(*window);
        }
        window->setGeometry(geometry);
        QQmlComponent component(&engine);
        component.setData(QByteArray(qml), QUrl(QStringLiteral("file:///appearance/Window.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (item) {
            item->setParent(window->contentItem());
            item->setParentItem(window->contentItem());
            item->setSize(geometry.size());
        }
        window->show();
        return window;
    }

    void setDesktop(Appearance appearance)
    {
        portal.change(kGroup, kKey, QVariant::fromValue(appearance == Appearance::dark ? 1u : 2u));
        ASSERT_TRUE(waitUntil([&] { return Theme::instance().appearance() == appearance; }));
        waitUntil([] { return false; }, 400); // let every window draw its new frame
    }

    // The screen's pixel at a point of a window.
    static QColor pixel(const QImage& screen, const QWindow& window, QPoint at)
    {
        return screen.pixelColor(window.mapToGlobal(at));
    }

    test::PrivateBus bus;
    test::FakeDesktopPortal portal {bus.connect(QStringLiteral("portal"))};
    std::unique_ptr<DesktopPortalSetting> scheme;
    QQmlEngine engine;
};

TEST_F(DesktopAppearance, PanelsCompanionsAndForcedWindowsStayDarkWhileOtherWindowsFollowTheDesktop)
{
    // A desktop colour, so that the dark windows stand out in the pictures.
    test::X11Probe probe(test::x11Session().display());
    ASSERT_TRUE(probe.isConnected());
    const std::uint32_t desktopColour = 0x3d6a8c;
    xcb_change_window_attributes(probe.connection(), probe.root(), XCB_CW_BACK_PIXEL, &desktopColour);
    xcb_clear_area(probe.connection(), 0, probe.root(), 0, 0, 0, 0);
    xcb_flush(probe.connection());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QUrl panelContent = writeDocument(folder, QStringLiteral("Panel.qml"), kPanelContent);
    const QUrl companionContent = writeDocument(folder, QStringLiteral("Companion.qml"), kCompanionCard);
    ASSERT_FALSE(panelContent.isEmpty() || companionContent.isEmpty());

    auto shaping = std::make_shared<X11WindowShaper>();
    PanelPresentation presentation;
    SidePanelController panel(PanelSide::left, true, &presentation, &engine, panelContent, SidePanelController::kLeftSize);
    panel.setWindowShaping(shaping);
    auto companion = std::make_unique<LeftPanelToastWindow>(LeftPanelToastWindow::KeyboardInput::never, QSize(360, 140));
    companion->setWindowShaping(shaping);
    ASSERT_EQ(companion->content().load(engine, {companionContent}), std::nullopt);
    CompanionPlacement placement(companion.get(), &panel, CompanionPlacement::Presence::withPanel, besideThePanel);
    panel.showImmediately();
    ASSERT_TRUE(waitUntil([&] { return panel.panel()->isExposed() && presentation.settled(); }));
    auto forced = showWindow(kKitWindow, QRect(760, 60, 420, 300), Qt::Window, true);
    forced->setTitle(QStringLiteral("Kit window, forced dark"));
    auto following = showWindow(kKitWindow, QRect(760, 440, 420, 300), Qt::Window, false);
    following->setTitle(QStringLiteral("Kit window, following the desktop"));
    for (QQuickWindow* window : {static_cast<QQuickWindow*>(companion.get()), forced.get(), following.get()}) {
        ASSERT_TRUE(waitUntil([window] { return window->isExposed(); }));
    }

    const QString shots = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    for (const Appearance desktop : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(toText(desktop).toStdString());
        setDesktop(desktop);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(screen.save(shots + QStringLiteral("/appearance-desktop-") + toText(desktop) + QStringLiteral(".png")));

        // The panel's fill, in the padding beside its content, is the dark surface token.
        const QWindow& panelWindow = *panel.panel();
        EXPECT_EQ(pixel(screen, panelWindow, QPoint(8, panelWindow.height() / 2)), token("color/surface/base", Appearance::dark));
        // The companion's card, and the desktop beside it.
        const QQuickItem* card = companion->content().item()->findChild<QQuickItem*>(QStringLiteral("card"));
        const QPoint onCard = card->mapToScene(QPointF(40, 30)).toPoint();
        const QPoint belowCard = card->mapToScene(QPointF(40, card->height() + 8)).toPoint();
        ASSERT_LT(belowCard.y(), companion->height());
        EXPECT_EQ(pixel(screen, *companion, onCard), token("color/surface/base", Appearance::dark));
        EXPECT_EQ(pixel(screen, *companion, belowCard), QColor(QRgb(desktopColour)));
        // The forced kit window: dark background and a dark chip.
        const QPoint chip = forced->contentItem()->childItems().first()->findChild<QQuickItem*>(QStringLiteral("chip"))
                                ->mapToScene(QPointF(6, 15)).toPoint();
        EXPECT_EQ(pixel(screen, *forced, QPoint(400, 280)), token("Window Background", Appearance::dark));
        EXPECT_EQ(pixel(screen, *forced, chip), token("color/surface/light-3", Appearance::dark));
        // The window that is not forced follows the desktop.
        EXPECT_EQ(pixel(screen, *following, QPoint(400, 280)), token("Window Background", desktop));
        EXPECT_EQ(pixel(screen, *following, chip), token("color/surface/light-3", desktop));
    }
}

} // namespace
