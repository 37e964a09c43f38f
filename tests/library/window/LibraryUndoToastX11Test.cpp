// The undo cards of the library window on a real X display, drawn dark as the library window
// is: saves <build>/screenshots/library-undo-toast.png for people to look at.
#include "LibraryUndoToastViews.h"

#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "panels/ForcedAppearance.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace std::chrono_literals;
using brenlux::test::waitUntil;

namespace {

// An unpin at the panels' width and a recents clear at the library's wider one, on the window
// background.
constexpr char kCards[] = R"(
import QtQuick
import Brenlux.Ui
import Brenlux.LibraryWindow
Rectangle {
    width: 380; height: 200
    color: Theme.colors["Window Background"]
    Column {
        x: 20; y: 20; spacing: 16
        LibraryUndoToast { objectName: "unpin"; undoToast: toasts[0] }
        LibraryUndoToast { objectName: "clear"; undoToast: toasts[1] }
    }
}
)";

TEST(LibraryUndoToastX11, CardsOnTheDarkLibraryBackground)
{
    test::X11Probe probe {test::x11Session().display()};
    ASSERT_TRUE(probe.isConnected());
    test::UndoToastViews views;
    views.add("Text Editor unpinned", "Text Editor unpinned", 266, 10);
    views.add("Today's recents cleared from the history of this machine",
              "Today's recents cleared from the history of this machine", 323, 10);
    views.scheduler.advance(5500ms);
    QQuickItem* root = views.load(QString::fromLatin1(kCards), QSize(380, 200),
                                  [](QQuickWindow& window) { forceDarkAppearance(window); });
    ASSERT_NE(root, nullptr) << views.harness.lastError().toStdString();
    QQuickWindow* window = views.harness.window();
    const auto id = static_cast<std::uint32_t>(window->winId());
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(id); }));

    QQuickItem* unpin = views.harness.find(QStringLiteral("unpin"));
    QQuickItem* clear = views.harness.find(QStringLiteral("clear"));
    ASSERT_NE(unpin, nullptr);
    ASSERT_NE(clear, nullptr);
    EXPECT_DOUBLE_EQ(unpin->width(), 266);
    EXPECT_DOUBLE_EQ(clear->width(), 323);
    EXPECT_DOUBLE_EQ(unpin->property("radius").toDouble(), 24);

    // What the X server shows, once a frame with the unpin's blue bar has been drawn.
    QQuickItem* fill = test::QmlHarness::findIn(unpin, QStringLiteral("toastTrackFill"));
    ASSERT_NE(fill, nullptr);
    EXPECT_NEAR(fill->width() / test::QmlHarness::findIn(unpin, QStringLiteral("toastTrack"))->width(), 0.45, 0.01);
    const QPoint onBar = test::QmlHarness::centreOf(fill);
    QImage shot;
    ASSERT_TRUE(waitUntil([&] {
        const QRect area = probe.rootGeometry(id);
        shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        const QColor bar = shot.isNull() ? QColor() : shot.pixelColor(onBar);
        return bar.isValid() && bar.blue() > bar.red() + 60;
    }));
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/library-undo-toast.png")));

    // Dark: the window background and the card are dark, the message light.
    EXPECT_LT(shot.pixelColor(4, 4).lightnessF(), 0.3);
    const QPoint inCard = unpin->mapToScene(QPointF(8, unpin->height() / 2)).toPoint();
    EXPECT_LT(shot.pixelColor(inCard).lightnessF(), 0.35);
}

} // namespace
