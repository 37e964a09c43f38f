// The onboarding of the real app (its AppDelegate, in this process) on the test's X display, on a
// first run while another client holds the left panel's default shortcut: what the shortcut and
// final steps say about it, and the keyboard coming back to the onboarding after the windows it
// opened (the calendar folder dialog, the settings window) go away.
#include "ui/QmlHarness.h"
#include "app/AppDelegate.h"
#include "platform/x11/X11TestClients.h"
#include "support/FakeA11yStatus.h"
#include "support/PanelDriver.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFileDialog>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

constexpr int kWaitMs = 15000;

// The app's process-wide state for the whole suite: a first start over a private session bus,
// after another client grabbed Ctrl+Alt+Space.
class OnboardingX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s = new Shared;
        ASSERT_TRUE(s->bus.isRunning());
        qputenv("DBUS_SESSION_BUS_ADDRESS", s->bus.address().toLocal8Bit());
        // Served on a thread of its own: the app asks it with blocking calls.
        s->a11y.moveToThread(&s->a11yThread);
        s->a11yThread.start();
        QDBusConnection service = s->bus.connect(QStringLiteral("a11y-service"));
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/a11y/bus"), &s->a11y,
                                           QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.a11y.Bus")));
        ASSERT_TRUE(s->probe.holdKey(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, 0x20));
        QGuiApplication::setDesktopFileName(QStringLiteral("com.dorvalmenkite.brenlux"));
        QGuiApplication::setQuitOnLastWindowClosed(false);
        s->delegate = std::make_unique<AppDelegate>();
        s->delegate->applicationDidFinishLaunching();
    }

    static void TearDownTestSuite()
    {
        if (s != nullptr && s->delegate) {
            s->delegate->applicationWillTerminate();
            s->delegate.reset();
        }
        if (s != nullptr) {
            s->a11yThread.quit();
            s->a11yThread.wait();
        }
        delete s;
        s = nullptr;
    }

    static QQuickWindow* onboarding()
    {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            auto* quick = qobject_cast<QQuickWindow*>(window);
            if (quick != nullptr && quick->title() == QLatin1String("Brenlux onboarding")) {
                return quick;
            }
        }
        return nullptr;
    }

    static bool onboardingHasKeyboard()
    {
        return waitUntil([] { return onboarding() != nullptr && QGuiApplication::focusWindow() == onboarding(); },
                         kWaitMs);
    }

    // The visible step (the measuring copies hold items of the same names).
    static QQuickItem* step()
    {
        QQuickWindow* window = onboarding();
        QQuickItem* card = window != nullptr ? QmlHarness::findIn(window->contentItem(), QStringLiteral("onboardingCard"))
                                             : nullptr;
        for (QQuickItem* view = card; view != nullptr; view = view->parentItem()) {
            if (view->metaObject()->indexOfProperty("currentStepView") >= 0) {
                return view->property("currentStepView").value<QQuickItem*>();
            }
        }
        return nullptr;
    }

    static QString stepName()
    {
        QQuickItem* current = step();
        return current != nullptr ? current->property("step").toString() : QString();
    }

    static QQuickItem* item(const QString& name)
    {
        QQuickItem* current = step();
        return current != nullptr ? QmlHarness::findIn(current, name) : nullptr;
    }

    static void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        const QPoint point = target->mapToGlobal(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
        pause(150);
    }

    // Walks to the step with Return (forward) or Back (backward).
    static bool goTo(const QString& name)
    {
        static const QStringList order {"welcome", "panelShortcuts", "grantAccess", "finalStep"};
        for (int guard = 0; guard < 8 && stepName() != name; ++guard) {
            const QString before = stepName();
            if (order.indexOf(before) < order.indexOf(name)) {
                xdotool({"key", "Return"});
            } else {
                click(item(QStringLiteral("onboardingBack")));
            }
            waitUntil([&] { return stepName() != before; }, 3000);
            pause(300);
        }
        return stepName() == name;
    }

    struct Shared {
        PrivateBus bus;
        // The desktop's accessibility switch, which stays off when the app asks to turn it on:
        // the onboarding then offers "Open Settings" for it.
        FakeA11yStatus a11y {FakeA11yStatus::Switch::refuses};
        QThread a11yThread;
        X11Probe probe {x11Session().display()};
        std::unique_ptr<AppDelegate> delegate;
    };
    static inline Shared* s = nullptr;
};

TEST_F(OnboardingX11, ATakenDefaultShortcutIsSaidSoAndNotOffered)
{
    ASSERT_TRUE(onboardingHasKeyboard());
    ASSERT_TRUE(goTo(QStringLiteral("panelShortcuts")));
    QQuickItem* left = item(QStringLiteral("leftShortcutRow"));
    QQuickItem* right = item(QStringLiteral("rightShortcutRow"));
    ASSERT_TRUE(left && right);
    QQuickItem* leftLine = QmlHarness::findIn(left, QStringLiteral("shortcutNotActive"));
    QQuickItem* rightLine = QmlHarness::findIn(right, QStringLiteral("shortcutNotActive"));
    ASSERT_TRUE(leftLine && rightLine);
    EXPECT_TRUE(waitUntil([&] { return leftLine->isVisible(); }, kWaitMs));
    EXPECT_EQ(leftLine->property("text").toString(),
              QStringLiteral("Not active: Ctrl+Alt+Space is already taken by the window manager or another app."));
    EXPECT_FALSE(rightLine->isVisible()) << "Alt+Shift+Space works";
    EXPECT_TRUE(QmlHarness::findIn(left, QStringLiteral("shortcutRecord"))->isVisible()) << "another can be recorded";
    pause(500); // the step's entrance settles
    EXPECT_TRUE(onboarding()->grabWindow().save(screenshotPath(QStringLiteral("onboarding-shortcut-taken"))));

    ASSERT_TRUE(goTo(QStringLiteral("finalStep")));
    QQuickItem* leftRow = item(QStringLiteral("leftPanelRow"));
    QQuickItem* rightRow = item(QStringLiteral("rightPanelRow"));
    ASSERT_TRUE(leftRow && rightRow);
    EXPECT_EQ(QmlHarness::findIn(leftRow, QStringLiteral("onboardingKeyChip")), nullptr)
        << "the final step offers a key that does nothing";
    EXPECT_NE(QmlHarness::findIn(rightRow, QStringLiteral("onboardingKeyChip")), nullptr);
    pause(500);
    EXPECT_TRUE(onboarding()->grabWindow().save(screenshotPath(QStringLiteral("onboarding-final-shortcut-taken"))));
}

// Another application's window that comes to the front while the onboarding is on screen (the
// browser its extension steps send the user to) stands beside the panel, not under it; the
// keyboard then goes back to the onboarding for the tests after this one.
TEST_F(OnboardingX11, AWindowBroughtForwardStandsBesideThePanel)
{
    ASSERT_TRUE(onboardingHasKeyboard());
    ASSERT_TRUE(goTo(QStringLiteral("grantAccess")));
    const QRect panel = s->probe.rootGeometry(static_cast<std::uint32_t>(onboarding()->winId()));
    {
        X11TestClients clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
        clients.spawn({"--title", "Web browser"});
        std::uint32_t browser = 0;
        ASSERT_TRUE(waitUntil(
            [&] {
                browser = s->probe.findClient(QStringLiteral("Web browser"));
                return browser != 0 && s->probe.activeWindow() == browser;
            },
            kWaitMs));
        EXPECT_TRUE(waitUntil([&] { return s->probe.rootGeometry(browser).left() > panel.right(); }, kWaitMs))
            << "the window's left edge at " << s->probe.rootGeometry(browser).left() << ", the panel's right at "
            << panel.right();
        pause(300);
        QProcess::execute(QStringLiteral("import"),
                          {"-window", "root", screenshotPath(QStringLiteral("onboarding-beside-browser"))});
    }
    onboarding()->requestActivate();
}

// The folder dialog that "Allow All" opens while the calendar folder is not chosen, once it has
// the keyboard.
QFileDialog* folderDialogWithKeyboard()
{
    QFileDialog* dialog = nullptr;
    waitUntil(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<QFileDialog*>(widget); found != nullptr && found->isVisible()) {
                    dialog = found;
                }
            }
            return dialog != nullptr && QGuiApplication::focusWindow() == dialog->windowHandle();
        },
        kWaitMs);
    return dialog != nullptr && QGuiApplication::focusWindow() == dialog->windowHandle() ? dialog : nullptr;
}

TEST_F(OnboardingX11, TheKeyboardComesBackAfterTheFolderDialogAndTheSettingsWindow)
{
    ASSERT_TRUE(onboardingHasKeyboard());
    ASSERT_TRUE(goTo(QStringLiteral("grantAccess")));

    // "Allow All" asks for the calendar folder: a dialog of the onboarding's window.
    click(item(QStringLiteral("accessAskAll")));
    QFileDialog* dialog = folderDialogWithKeyboard();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), onboarding());
    // It stands clear of the always-on-top panel, its path and Name column in view.
    const QRect panel = s->probe.rootGeometry(static_cast<std::uint32_t>(onboarding()->winId()));
    const QRect placed = s->probe.rootGeometry(static_cast<std::uint32_t>(dialog->winId()));
    QProcess::execute(QStringLiteral("import"),
                      {"-window", "root", screenshotPath(QStringLiteral("onboarding-folder-dialog"))});
    EXPECT_FALSE(placed.intersects(panel))
        << "the dialog at " << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height()
        << ", the panel to x " << panel.right();
    EXPECT_TRUE(QRect(QPoint(0, 0), onboarding()->screen()->size()).contains(placed)) << "on the screen";
    QPointer<QWindow> dialogWindow(dialog->windowHandle());
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() != dialogWindow; }, kWaitMs));
    EXPECT_TRUE(onboardingHasKeyboard());
    EXPECT_EQ(stepName(), QStringLiteral("grantAccess")) << "the dialog's Escape closed only the dialog";
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitUntil([] { return stepName() == QLatin1String("finalStep"); }, kWaitMs)) << "Return continues";

    // The refused accessibility row's "Open Settings": the settings window over the onboarding,
    // then minimised.
    ASSERT_TRUE(goTo(QStringLiteral("grantAccess")));
    QQuickItem* openSettings = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            openSettings = item(QStringLiteral("accessOpenSettings"));
            return openSettings != nullptr && openSettings->isVisible();
        },
        kWaitMs));
    click(openSettings);
    QWindow* settings = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            settings = QGuiApplication::focusWindow();
            return settings != nullptr && settings->title() == QLatin1String("Settings");
        },
        kWaitMs));
    xdotool({"windowminimize", QString::number(settings->winId())});
    EXPECT_TRUE(onboardingHasKeyboard());
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitUntil([] { return stepName() == QLatin1String("finalStep"); }, kWaitMs)) << "Return continues";

    ASSERT_TRUE(goTo(QStringLiteral("grantAccess")));
    xdotool({"key", "Escape"});
    EXPECT_TRUE(waitUntil([] { return onboarding() == nullptr || !onboarding()->isVisible(); }, kWaitMs))
        << "Escape closes";
}

} // namespace
} // namespace brenlux::test

