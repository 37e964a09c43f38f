// The settings window of the real app (its AppDelegate, in this process) on the test's X
// display: what its controls change in the running app, recording a shortcut with real key
// presses, and screenshots of every page with the desktop light and dark (the window stays
// dark) into <build>/screenshots/ for people to look at.
#include "ui/QmlHarness.h"
#include "app/AppDelegate.h"
#include "app/AppearanceMotion.h"
#include "app/AppWindowPresenter.h"
#include "app/StatusItemController.h"
#include "app/TrayProbe.h"
#include "app/WindowCoordinator.h"
#include "panels/PanelAppearance.h"
#include "panels/PanelMorph.h"
#include "panels/ScreenEdgeController.h"
#include "preferences/SettingsModel.h"
#include "platform/x11/X11TestClients.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "support/FakeDesktopPortal.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace brenlux::test {
namespace {

constexpr int kWaitMs = 15000;

void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The app's process-wide state for the whole suite: the delegate starts once over a private
// session bus with a fake portal, beside a tray host, with fixtures in the private home.
class SettingsX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s = new Shared;
        ASSERT_TRUE(x11Session().restartWindowManager(QStringLiteral(BRENLUX_TRAY_OPENBOX_CONFIG)));
        ASSERT_TRUE(s->bus.isRunning());
        qputenv("DBUS_SESSION_BUS_ADDRESS", s->bus.address().toLocal8Bit());
        s->portal = std::make_unique<FakeDesktopPortal>(s->bus.connect(QStringLiteral("portal")));
        s->portal->set(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), QVariant::fromValue(2u));

        s->tray.setProgram(QStringLiteral("trayer"));
        s->tray.setArguments({"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
                              "--heighttype", "pixel", "--height", "28"});
        s->tray.start();
        ASSERT_TRUE(s->tray.waitForStarted(5000));
        ASSERT_TRUE(waitUntil([] { return selectionOwner(s->probe, "_NET_SYSTEM_TRAY_S0") != 0; }, 10000));

        // Installed apps, one of them with an icon; calendars of two accounts in a chosen folder.
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        // Besides two ordinary apps: an AI tool's desktop app and a browser with a sidebar at the
        // screen edge.
        for (const auto& [id, name] : {std::pair {"org.example.Arcade", "Arcade Browser"},
                                       std::pair {"org.example.Notes", "Notes"}, std::pair {"cursor", "Cursor"},
                                       std::pair {"vivaldi-stable", "Vivaldi"}}) {
            writeFile(data + QStringLiteral("/applications/%1.desktop").arg(QLatin1String(id)),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\nIcon=%2\n")
                          .arg(QLatin1String(name), QLatin1String(id))
                          .toUtf8());
        }
        QImage icon(48, 48, QImage::Format_ARGB32);
        icon.fill(QColor("#3b82f6"));
        QDir().mkpath(data + QStringLiteral("/icons/hicolor/48x48/apps"));
        icon.save(data + QStringLiteral("/icons/hicolor/48x48/apps/org.example.Arcade.png"));
        const QString calendars = privateHome() + QStringLiteral("/calendars");
        for (const auto& [path, name, color] : {std::tuple {"work/meetings", "Meetings", "#e5484d"},
                                                std::tuple {"work/releases", "Releases", "#30a46c"},
                                                std::tuple {"family/home", "Home", "#f5a524"}}) {
            writeFile(calendars + QLatin1Char('/') + QLatin1String(path) + QStringLiteral("/displayname"), name);
            writeFile(calendars + QLatin1Char('/') + QLatin1String(path) + QStringLiteral("/color"), color);
        }
        // The onboarding was shown before: no panel of its own covers the settings window.
        writeFile(defaultsPath(),
                  QStringLiteral(R"({"calendarFolder": "%1", "onboardingCompleted": true, "accessSetupShown": true})")
                      .arg(calendars)
                      .toUtf8());

        // Another client holds Alt+Shift+Space, the right panel's shortcut.
        ASSERT_TRUE(s->probe.holdKey(XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT, 0x20));

        QGuiApplication::setDesktopFileName(QStringLiteral("com.dorvalmenkite.brenlux"));
        QGuiApplication::setQuitOnLastWindowClosed(false);
        // What the start-up logs, for the tests that read it.
        s->previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (s != nullptr) {
                s->logged << text;
            }
            if (s != nullptr && s->previousHandler != nullptr) {
                s->previousHandler(type, context, text);
            }
        });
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
            s->tray.kill();
            s->tray.waitForFinished(3000);
            qInstallMessageHandler(s->previousHandler);
        }
        delete s;
        s = nullptr;
        x11Session().restartWindowManager(QString());
    }

    static QString defaultsPath()
    {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/brenlux/defaults.json");
    }

    static QVariantMap stored()
    {
        QFile file(defaultsPath());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return UserDefaultsPreferenceStore::decode(file.readAll()).value_or(QVariantMap());
    }

    // The settings window, opened as a second launch opens it.
    static QQuickWindow* openSettings()
    {
        s->delegate->applicationShouldHandleReopen();
        QQuickWindow* found = nullptr;
        waitUntil([&] {
            for (QWindow* window : QGuiApplication::topLevelWindows()) {
                auto* quick = qobject_cast<QQuickWindow*>(window);
                if (quick != nullptr && quick->title() == QLatin1String("Settings") && quick->isExposed()) {
                    found = quick;
                }
            }
            return found != nullptr && test::QmlHarness::findIn(found->contentItem(), QStringLiteral("settingsSidebar")) != nullptr;
        });
        if (found != nullptr) {
            waitUntil([&] { return s->probe.activeWindow() == static_cast<std::uint32_t>(found->winId()); }, 5000);
        }
        return found;
    }

    // The library window, opened and in front with the keyboard; none if it did not come.
    static QQuickWindow* openLibrary()
    {
        s->delegate->windowCoordinator()->open(AppWindow::library, false);
        QQuickWindow* library = nullptr;
        const bool shown = waitUntil([&] {
            for (QWindow* window : QGuiApplication::topLevelWindows()) {
                if (s->delegate->windowPresenter()->windowKind(window) == AppWindow::library && window->isExposed()) {
                    library = qobject_cast<QQuickWindow*>(window);
                }
            }
            return library != nullptr && s->probe.activeWindow() == static_cast<std::uint32_t>(library->winId());
        }, kWaitMs);
        return shown ? library : nullptr;
    }

    static QQuickItem* item(QQuickWindow* window, const QString& name)
    {
        return test::QmlHarness::findIn(window->contentItem(), name);
    }

    // Scrolls the page to the item and clicks it with the pointer, at `at` (a fraction of its
    // width and height; its centre unless told).
    static void click(QQuickWindow* window, QQuickItem* target, QPointF at = {0.5, 0.5})
    {
        ASSERT_NE(target, nullptr);
        if (QQuickItem* scroller = item(window, QStringLiteral("settingsScroller"))) {
            auto* content = scroller->property("contentItem").value<QQuickItem*>();
            if (content != nullptr && content->isAncestorOf(target)) {
                const qreal top = target->mapToItem(content, QPointF(0, 0)).y();
                const qreal maximum = std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
                scroller->setProperty("contentY", std::clamp(top - 120, 0.0, maximum));
                pause(100);
            }
        }
        const QPoint point = target->mapToGlobal(QPointF(target->width() * at.x(), target->height() * at.y())).toPoint();
        xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
        pause(150);
    }

    static bool showPage(QQuickWindow* window, const QString& page)
    {
        click(window, item(window, QStringLiteral("sidebar-") + page));
        return waitUntil([&] {
            QQuickItem* loader = item(window, QStringLiteral("settingsPage"));
            return loader != nullptr && loader->property("item").value<QQuickItem*>() != nullptr
                && shownPageName(window) == page;
        });
    }

    // The page whose sidebar item is selected.
    static QString shownPageName(QQuickWindow* window)
    {
        for (const char* name : {"general", "shortcuts", "appearance", "widgets", "aiUsage", "activity", "calendar",
                                 "appsAndPermissions", "about"}) {
            const QString page = QString::fromLatin1(name);
            QQuickItem* button = item(window, QStringLiteral("sidebar-") + page);
            auto* content = button != nullptr ? button->property("contentItem").value<QQuickItem*>() : nullptr;
            if (content != nullptr && content->property("isSelected").toBool()) {
                return page;
            }
        }
        return {};
    }

    static QImage screenshot(QQuickWindow* window, const QString& name)
    {
        pause(400);
        const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        QFile::remove(path);
        QProcess::execute(QStringLiteral("import"), {"-window", QString::number(window->winId()), path});
        return QImage(path);
    }

    static bool leftPanelShown()
    {
        return viewableWindow(s->probe, QStringLiteral("Brenlux left panel")).has_value();
    }

    static bool rightPanelShown()
    {
        return viewableWindow(s->probe, QStringLiteral("Brenlux right panel")).has_value();
    }

    // The morph of a side panel's window, as the app made it.
    static PanelPresentation* presentation(PanelSide side)
    {
        const QString title = side == PanelSide::left ? QStringLiteral("Brenlux left panel")
                                                      : QStringLiteral("Brenlux right panel");
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            auto* quick = qobject_cast<QQuickWindow*>(window);
            if (quick != nullptr && quick->title() == title) {
                return PanelMorphAttached::presentation(quick);
            }
        }
        return nullptr;
    }

    // Brings the pointer to rest at a screen edge at mid height, as a mouse does: a warp near the
    // edge, then a small relative move onto it (a warp alone makes no raw pointer event). It
    // first moves away from both edges, which arms them again.
    static void restAtEdge(PanelSide side)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const int y = screen.center().y();
        xdotool({"mousemove", QString::number(screen.center().x()), QString::number(y)});
        xdotool({"mousemove_relative", "--", "3", "0"});
        pause(80);
        const int edge = side == PanelSide::left ? screen.left() : screen.right();
        const int step = side == PanelSide::left ? -2 : 2;
        xdotool({"mousemove", QString::number(edge - step), QString::number(y)});
        xdotool({"mousemove_relative", "--", QString::number(step), "0"});
    }

    // Closes a side panel and waits until it is off the screen.
    static void closePanel(PanelSide side)
    {
        xdotool({"mousemove", "600", "300"});
        s->delegate->panelCoordinator()->close(side);
        waitUntil([side] { return !(side == PanelSide::left ? leftPanelShown() : rightPanelShown()); }, kWaitMs);
        waitUntil([side] { return s->delegate->panelCoordinator()->phase(side) == PanelCoordinator::Phase::hidden; },
                  kWaitMs);
    }

    // Types a number into a delay field and leaves the field.
    static void typeDelay(QQuickWindow* window, const QString& field, int milliseconds)
    {
        QQuickItem* input = test::QmlHarness::findIn(item(window, field), QStringLiteral("stepperInput"));
        ASSERT_NE(input, nullptr);
        click(window, input);
        ASSERT_TRUE(waitUntil([&] { return input->hasActiveFocus(); }));
        xdotool({"key", "ctrl+a"});
        xdotool({"type", QString::number(milliseconds)});
        xdotool({"key", "Tab"});
    }

    struct Shared {
        PrivateBus bus;
        std::unique_ptr<FakeDesktopPortal> portal;
        X11Probe probe {x11Session().display()};
        QProcess tray;
        std::unique_ptr<AppDelegate> delegate;
        QtMessageHandler previousHandler = nullptr;
        QStringList logged;
    };
    static Shared* s;
};

SettingsX11::Shared* SettingsX11::s = nullptr;

TEST_F(SettingsX11, EveryPageDrawnDarkWithTheDesktopLightAndDark)
{
    QQuickWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(870, 586));
    EXPECT_EQ(item(window, "settingsSidebar")->width(), 240);
    for (const bool dark : {false, true}) {
        s->portal->change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                          QVariant::fromValue(dark ? 1u : 2u));
        pause(300);
        const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const char* name : {"general", "shortcuts", "appearance", "widgets", "activity", "calendar",
                                 "appsAndPermissions", "about"}) {
            const QString page = QString::fromLatin1(name);
            ASSERT_TRUE(showPage(window, page)) << page.toStdString();
            const QImage shot = screenshot(window, QStringLiteral("settings-%1-%2").arg(page, scheme));
            ASSERT_FALSE(shot.isNull()) << page.toStdString();
            EXPECT_LT(shot.pixelColor(120, 560).lightness(), 80) << page.toStdString() << " sidebar, " << scheme.toStdString();
            EXPECT_LT(shot.pixelColor(860, 300).lightness(), 80) << page.toStdString() << " page, " << scheme.toStdString();
            if (page == QLatin1String("calendar")) {
                click(window, item(window, "calendarsRow"));
                ASSERT_TRUE(waitUntil([&] { return item(window, "calendarGroups") != nullptr; }));
                screenshot(window, QStringLiteral("settings-calendar-list-%1").arg(scheme));
            }
        }
    }
}

// The window manager draws no title bar over the view's own "Settings" strip; the window keeps
// its title for task bars; the view's close button closes it, and it opens again.
TEST_F(SettingsX11, TheWindowKeepsItsTitleButDrawsItsOwnTitleStrip)
{
    QQuickWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(showPage(window, "general"));
    EXPECT_EQ(s->probe.windowTitle(static_cast<std::uint32_t>(window->winId())), "Settings");
    EXPECT_EQ(window->frameMargins(), QMargins()) << "no title bar or border of the window manager's";
    QQuickItem* close = item(window, "window-close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    EXPECT_TRUE(item(window, "window-minimize")->isVisible());
    // The view resizes the window from its edges; the scroll bar stays clear of the right one.
    QQuickItem* bar = item(window, "settingsScrollBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_LE(bar->mapRectToScene(bar->boundingRect()).right(), window->width() - 4);

    // The whole screen, as a person sees the window.
    pause(300);
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QProcess::execute(QStringLiteral("import"), {"-window", "root", folder + QStringLiteral("/settings-window-on-screen.png")});

    click(window, close);
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(openSettings(), window) << "the same window opens again";
}

// Reach Shortcuts by keyboard, click the left panel's keys box and press Ctrl+Alt+K: it is
// stored, Ctrl+Alt+Space no longer opens the panel and Ctrl+Alt+K does; Escape in a second
// recording changes nothing.
TEST_F(SettingsX11, RecordsAShortcutWithRealKeys)
{
    QQuickWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(showPage(window, "general"));
    window->contentItem()->forceActiveFocus();
    xdotool({"key", "Tab"});
    ASSERT_TRUE(waitUntil([&] { return item(window, "sidebar-general")->hasActiveFocus(); }));
    xdotool({"key", "Down", "Return"});
    ASSERT_TRUE(waitUntil([&] { return shownPageName(window) == QLatin1String("shortcuts"); }));

    QQuickItem* keys = item(window, "shortcutKeys-left");
    ASSERT_NE(keys, nullptr);
    QQuickItem* chip = test::QmlHarness::findIn(keys, "shortcutChip");
    // A keys box is 84 by 24 points, wider only when its text needs it: Alt+/ fits the 84, and
    // Ctrl+Alt+Space and Alt+Shift+Space get their text's width and 8 points on each side.
    for (const auto& [row, shown] : {std::pair {"search", "Alt+/"}, std::pair {"left", "Ctrl+Alt+Space"},
                                     std::pair {"right", "Alt+Shift+Space"}}) {
        SCOPED_TRACE(row);
        QQuickItem* box = test::QmlHarness::findIn(item(window, QStringLiteral("shortcutKeys-") + QLatin1String(row)),
                                                   "shortcutChip");
        ASSERT_NE(box, nullptr);
        auto* text = box->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->property("text").toString(), QLatin1String(shown));
        EXPECT_FALSE(text->property("truncated").toBool()) << "the keys text is cut";
        EXPECT_EQ(box->height(), 24);
        EXPECT_EQ(box->width(), std::max(84.0, text->implicitWidth() + 16));
        EXPECT_GE(text->width(), text->implicitWidth());
    }
    EXPECT_EQ(test::QmlHarness::findIn(item(window, "shortcutKeys-search"), "shortcutChip")->width(), 84);
    // The right panel's Alt+Shift+Space is held by another client: its row says so.
    ASSERT_TRUE(waitUntil([&] { return item(window, "shortcutMessage-right")->isVisible(); }));
    screenshot(window, QStringLiteral("settings-shortcuts-held"));

    click(window, chip);
    ASSERT_TRUE(waitUntil([&] { return keys->property("isRecording").toBool(); }));
    xdotool({"key", "ctrl+alt+k"});
    ASSERT_TRUE(waitUntil([&] { return !keys->property("isRecording").toBool(); }));
    const QVariantMap combo = stored().value("shortcutOpenLeftPanel").toMap();
    EXPECT_EQ(combo.value("keyCode").toInt(), 40);
    EXPECT_EQ(combo.value("modifiers").toInt(), 0x1800);
    EXPECT_EQ(keys->property("keys").toString(), "Ctrl+Alt+K");

    xdotool({"key", "ctrl+alt+space"});
    pause(1500);
    EXPECT_FALSE(leftPanelShown()) << "Ctrl+Alt+Space no longer opens the panel";
    xdotool({"key", "ctrl+alt+k"});
    ASSERT_TRUE(waitUntil([] { return leftPanelShown(); }, kWaitMs)) << "Ctrl+Alt+K does";
    pause(600);
    xdotool({"key", "ctrl+alt+k"});
    ASSERT_TRUE(waitUntil([] { return !leftPanelShown(); }, kWaitMs)) << "and closes it again";

    // Escape while recording ends it and stores nothing.
    window->requestActivate();
    waitUntil([&] { return window->isActive(); }, 5000);
    click(window, chip);
    ASSERT_TRUE(waitUntil([&] { return keys->property("isRecording").toBool(); }));
    const QVariantMap before = stored();
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return !keys->property("isRecording").toBool(); }));
    EXPECT_EQ(stored(), before);
    xdotool({"key", "ctrl+alt+k"});
    ASSERT_TRUE(waitUntil([] { return leftPanelShown(); }, kWaitMs)) << "registered again after the recording";
    pause(600);
    xdotool({"key", "ctrl+alt+k"});
    EXPECT_TRUE(waitUntil([] { return !leftPanelShown(); }, kWaitMs));
}

// The controls act on the running app: the panels' opacity, the tray icon, the autostart entry.
TEST_F(SettingsX11, TheControlsChangeTheRunningApp)
{
    QQuickWindow* window = openSettings();
    ASSERT_NE(window, nullptr);

    // Transparency: the panels' surface opacity.
    ASSERT_TRUE(showPage(window, "appearance"));
    const double opaque = PanelAppearance::shared().surfaceOpacity();
    click(window, item(window, "transparency"));
    EXPECT_LT(PanelAppearance::shared().surfaceOpacity(), opaque);

    // The tray switch: the icon leaves the tray after the confirmation and comes back.
    ASSERT_TRUE(showPage(window, "general"));
    const qint64 own = QCoreApplication::applicationPid();
    ASSERT_TRUE(waitUntil([&] { return trayHoldsIconOf(s->probe, s->tray.processId(), own); }, kWaitMs));
    click(window, item(window, "showMenuBarIcon"));
    ASSERT_TRUE(waitUntil([&] { return item(window, "alertAction") && item(window, "alertAction")->isVisible(); }));
    click(window, item(window, "alertAction"));
    EXPECT_TRUE(waitUntil([&] { return !trayHoldsIconOf(s->probe, s->tray.processId(), own); }, kWaitMs));
    click(window, item(window, "showMenuBarIcon"));
    EXPECT_TRUE(waitUntil([&] { return trayHoldsIconOf(s->probe, s->tray.processId(), own); }, kWaitMs));

    // Launch at Login writes the autostart entry, and removes it again.
    const QString entry = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/com.dorvalmenkite.brenlux.desktop");
    QQuickItem* launch = item(window, "launchAtLoginSwitch");
    ASSERT_TRUE(waitUntil([&] { return launch->isEnabled(); }));
    click(window, launch);
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(entry); }));
    ASSERT_TRUE(waitUntil([&] { return launch->isEnabled() && launch->property("isOn").toBool(); }));
    click(window, launch);
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(entry); }));
}

// Animation Speed sets the spring of both panels' morph: faster at the slider's right end,
// slower at its left end; a panel opened afterwards settles with that spring.
TEST_F(SettingsX11, AnimationSpeedChangesThePanelsSpring)
{
    QQuickWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(showPage(window, "appearance"));
    PanelPresentation* left = presentation(PanelSide::left);
    PanelPresentation* right = presentation(PanelSide::right);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    SettingsModel* model = s->delegate->settingsModel();

    struct Case {
        const char* name;
        double at; // where the slider is clicked, as a fraction of its width
        double speed;
    };
    for (const Case& c : {Case {"fast", 0.99, 1.0}, Case {"slow", 0.0, 0.0}}) {
        SCOPED_TRACE(c.name);
        click(window, item(window, "animationSpeed"), {c.at, 0.25});
        ASSERT_TRUE(waitUntil([&] { return model->appearance().animationSpeed == c.speed; }))
            << model->appearance().animationSpeed;
        const double response = AppearanceMotion::panelSpringResponse(c.speed);
        EXPECT_TRUE(waitUntil([&] { return left->springResponse() == response && right->springResponse() == response; }))
            << left->springResponse() << " " << right->springResponse() << ", wanted " << response;
        EXPECT_EQ(stored().value("settingsAppearance").toMap().value("animationSpeed").toDouble(), c.speed);
    }
    EXPECT_GT(AppearanceMotion::panelSpringResponse(0.0), AppearanceMotion::panelSpringResponse(1.0))
        << "a slower speed is a longer spring";
}

// The edge rows reach the running app's screen-edge controller, and a pointer resting at the
// edge does what they say: nothing while off; the chosen edge only; not before the delay; a
// patient app in front holds the panel back for a second, until it leaves the list.
TEST_F(SettingsX11, EdgeRowsAndPatientAppsReachTheScreenEdges)
{
    using Kind = ScreenEdgeController::Status::Kind;
    constexpr qint64 kSlackMs = 20;
    QQuickWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(showPage(window, "general"));
    ScreenEdgeController* edges = s->delegate->screenEdges();
    ASSERT_NE(edges, nullptr);

    // Off: resting at the edge opens nothing.
    ASSERT_FALSE(edges->isEnabled());
    restAtEdge(PanelSide::left);
    pause(900);
    EXPECT_FALSE(leftPanelShown());

    // On, with a 300 ms delay: the left edge opens the left panel, not before the delay.
    click(window, item(window, "enableScreenEdge"));
    ASSERT_TRUE(waitUntil([&] { return edges->isEnabled() && edges->status().kind == Kind::watching; }))
        << qPrintable(toText(edges->status()));
    typeDelay(window, "activationDelay", 300);
    ASSERT_TRUE(waitUntil([&] { return edges->configuration().dwellNs == 300'000'000ULL; }))
        << edges->configuration().dwellNs;
    QElapsedTimer resting;
    resting.start();
    restAtEdge(PanelSide::left);
    ASSERT_TRUE(waitUntil([] { return leftPanelShown(); }, kWaitMs)) << "the left edge opens the left panel";
    EXPECT_GE(resting.elapsed(), 300 - kSlackMs) << "opened before the delay";
    closePanel(PanelSide::left);

    // Screen Edge "Right": the left edge opens nothing, the right edge the right panel.
    window->requestActivate();
    click(window, item(window, "screenEdge"));
    ASSERT_TRUE(waitUntil([&] { return item(window, "popUpEntry1") != nullptr && item(window, "popUpEntry1")->isVisible(); }));
    click(window, item(window, "popUpEntry1"));
    ASSERT_TRUE(waitUntil([&] { return edges->configuration().sides == std::set<PanelSide> {PanelSide::right}; }));
    restAtEdge(PanelSide::left);
    pause(900);
    EXPECT_FALSE(leftPanelShown()) << "the left edge is not watched";
    restAtEdge(PanelSide::right);
    ASSERT_TRUE(waitUntil([] { return rightPanelShown(); }, kWaitMs)) << "the right edge opens the right panel";
    closePanel(PanelSide::right);

    // "Wait Longer In": an app added through the picker reaches the controller.
    const QString arcade = QStringLiteral("org.example.Arcade");
    window->requestActivate();
    click(window, item(window, "addPatientApp"));
    ASSERT_TRUE(waitUntil([&] { return item(window, "patientChoice-" + arcade) != nullptr; }));
    click(window, item(window, "patientChoice-" + arcade));
    ASSERT_TRUE(waitUntil([&] { return item(window, "patientAppsAdd")->isEnabled(); }));
    click(window, item(window, "patientAppsAdd"));
    ASSERT_TRUE(waitUntil([&] { return edges->configuration().patientApps.count(arcade) == 1; }));
    ASSERT_TRUE(waitUntil([&] { return item(window, "patientApp-" + arcade) != nullptr; }));

    // With that app in front the panel waits a whole second at the edge.
    X11TestClients clients {QStringLiteral(BRENLUX_X11_TEST_CLIENT)};
    clients.spawn({"--title", "Arcade window", "--gtk-id", arcade});
    ASSERT_TRUE(waitUntil([&] { return s->probe.findClient("Arcade window") != 0; }, kWaitMs));
    const std::uint32_t arcadeWindow = s->probe.findClient("Arcade window");
    xdotool({"windowactivate", "--sync", QString::number(arcadeWindow)});
    ASSERT_TRUE(waitUntil([&] { return s->probe.activeWindow() == arcadeWindow; }, kWaitMs));
    resting.restart();
    restAtEdge(PanelSide::right);
    ASSERT_TRUE(waitUntil([] { return rightPanelShown(); }, kWaitMs));
    EXPECT_GE(resting.elapsed(), 1000 - kSlackMs) << "opened before the patient app's second";
    ASSERT_TRUE(edges->rules().has_value());
    EXPECT_EQ(edges->rules()->dwellNs, 1'000'000'000ULL);
    closePanel(PanelSide::right);

    // Removed from the list, the same app in front waits only the delay.
    window->requestActivate();
    ASSERT_TRUE(waitUntil([&] { return s->probe.activeWindow() == static_cast<std::uint32_t>(window->winId()); }));
    click(window, test::QmlHarness::findIn(item(window, "patientApp-" + arcade), "removePatientApp"));
    ASSERT_TRUE(waitUntil([&] { return edges->configuration().patientApps.count(arcade) == 0; }));
    xdotool({"windowactivate", "--sync", QString::number(arcadeWindow)});
    ASSERT_TRUE(waitUntil([&] { return s->probe.activeWindow() == arcadeWindow; }, kWaitMs));
    restAtEdge(PanelSide::right);
    ASSERT_TRUE(waitUntil([] { return rightPanelShown(); }, kWaitMs));
    EXPECT_EQ(edges->rules()->dwellNs, 300'000'000ULL);
    closePanel(PanelSide::right);

    // Off again: the controller stops watching.
    window->requestActivate();
    ASSERT_TRUE(waitUntil([&] { return s->probe.activeWindow() == static_cast<std::uint32_t>(window->winId()); }));
    click(window, item(window, "enableScreenEdge"));
    EXPECT_TRUE(waitUntil([&] { return !edges->isEnabled(); }));
}

// What the start-up derived from the fixtures' desktop entries and the held hot key: the AI
// tool's app counts as installed, the first "Wait Longer In" list is the installed sidebar
// browser (stored), the tray icon is named, and the refused hot key is logged once with its keys
// and said in Settings without an X error number or a pointer to the page it is on.
TEST_F(SettingsX11, StartUpReportsWhatItFound)
{
    SettingsModel* model = s->delegate->settingsModel();
    EXPECT_EQ(model->installedAIApps, std::set<AIService> {AIService::cursor});
    EXPECT_EQ(model->connectionStatus(AIService::cursor), AIServiceStatus::installed);
    EXPECT_EQ(model->connectionStatus(AIService::claude), AIServiceStatus::notConnected);

    const QStringList browsers {QStringLiteral("vivaldi-stable")};
    EXPECT_EQ(s->delegate->screenEdges()->configuration().patientApps, std::set<QString>(browsers.begin(), browsers.end()));
    EXPECT_EQ(stored().value("screenEdgePatientApps").toStringList(), browsers);

    EXPECT_EQ(s->delegate->statusItemController()->statusItem()->toolTip(), QStringLiteral("Brenlux"));

    const auto held = std::count_if(s->logged.begin(), s->logged.end(), [](const QString& line) {
        return line.contains(QStringLiteral("Alt+Shift+Space is already taken by the window manager or another app"));
    });
    EXPECT_EQ(held, 1) << s->logged.join(QLatin1Char('\n')).toStdString();

    QQuickWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(showPage(window, "shortcuts"));
    QQuickItem* message = item(window, "shortcutMessage-right");
    ASSERT_TRUE(waitUntil([&] { return message->isVisible(); }));
    EXPECT_EQ(message->property("text").toString(),
              QStringLiteral("Not active: Alt+Shift+Space is already taken by the window manager or another app."));
}

// Ctrl+M, Ctrl+H, Ctrl+W and Ctrl+, act on the focused app window (Ctrl+Q: the executable's test).
TEST_F(SettingsX11, WindowShortcutsActOnTheFocusedWindow)
{
    const auto minimized = [](QQuickWindow* window) {
        return window->windowStates().testFlag(Qt::WindowMinimized) || !window->isExposed();
    };
    for (const char* keys : {"ctrl+m", "ctrl+h"}) {
        SCOPED_TRACE(keys);
        QQuickWindow* window = openSettings();
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(minimized(window));
        xdotool({"key", keys});
        EXPECT_TRUE(waitUntil([&] { return minimized(window); }, kWaitMs));
    }

    QQuickWindow* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    xdotool({"key", "ctrl+w"});
    ASSERT_TRUE(waitUntil([&] { return !settings->isVisible(); }, kWaitMs)) << "Ctrl+W closes it";

    // Ctrl+, on the library window opens the settings window.
    QQuickWindow* library = openLibrary();
    ASSERT_NE(library, nullptr);
    xdotool({"key", "ctrl+comma"});
    EXPECT_TRUE(waitUntil([&] { return settings->isVisible() && settings->isExposed(); }, kWaitMs));
    EXPECT_TRUE(waitUntil([&] { return s->probe.activeWindow() == static_cast<std::uint32_t>(settings->winId()); }, kWaitMs));
    // Ctrl+W on it closes only it; the library window stays.
    xdotool({"key", "ctrl+w"});
    EXPECT_TRUE(waitUntil([&] { return !settings->isVisible(); }, kWaitMs));
    EXPECT_TRUE(library->isVisible());
    library->close();
    waitUntil([&] { return !library->isVisible(); });
}

// A second launch while the settings window is minimized and the library window is open brings
// both forward in their order: the settings window comes back, and the library window ends in
// front of it with the keyboard.
TEST_F(SettingsX11, ReopenWithSettingsMinimizedLeavesTheLibraryInFront)
{
    QQuickWindow* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    QQuickWindow* library = openLibrary();
    ASSERT_NE(library, nullptr);
    settings->showMinimized();
    ASSERT_TRUE(waitUntil([&] { return !settings->isExposed(); }, kWaitMs));
    pause(300);

    s->delegate->applicationShouldHandleReopen();
    const auto libraryID = static_cast<std::uint32_t>(library->winId());
    const auto settingsID = static_cast<std::uint32_t>(settings->winId());
    const auto libraryInFront = [&] {
        const QVector<std::uint32_t> order = s->probe.clientStackingOrder();
        return s->probe.activeWindow() == libraryID && order.contains(settingsID)
            && order.indexOf(libraryID) > order.indexOf(settingsID);
    };
    EXPECT_TRUE(waitUntil([&] { return settings->isExposed(); }, kWaitMs)) << "the settings window is back";
    EXPECT_TRUE(waitUntil(libraryInFront, kWaitMs));
    pause(800);
    EXPECT_TRUE(libraryInFront()) << "and stays in front";
    EXPECT_TRUE(settings->isExposed());

    library->close();
    settings->close();
    waitUntil([&] { return !library->isVisible() && !settings->isVisible(); });
}

// A page chosen in the sidebar opens at its top, also when a control low on the page before
// had the keyboard focus.
TEST_F(SettingsX11, AChosenPageOpensAtItsTop)
{
    QQuickWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    QQuickItem* scroller = item(window, "settingsScroller");
    for (const char* next : {"shortcuts", "appearance"}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(showPage(window, "general"));
        QQuickItem* low = item(window, "defaultSection");
        ASSERT_NE(low, nullptr);
        low->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return low->hasActiveFocus() && scroller->property("contentY").toReal() > 0; }))
            << "the focused control is scrolled into view";
        click(window, item(window, QStringLiteral("sidebar-") + QLatin1String(next)));
        ASSERT_TRUE(waitUntil([&] { return shownPageName(window) == QLatin1String(next); }));
        pause(300);
        EXPECT_EQ(scroller->property("contentY").toReal(), 0.0);
    }
}

// A long combination is recorded whole: the keys box grows with it instead of cutting it.
TEST_F(SettingsX11, ALongShortcutShowsWhole)
{
    QQuickWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(showPage(window, "shortcuts"));
    QQuickItem* keys = item(window, "shortcutKeys-left");
    QQuickItem* chip = test::QmlHarness::findIn(keys, "shortcutChip");
    ASSERT_NE(chip, nullptr);
    click(window, chip);
    ASSERT_TRUE(waitUntil([&] { return keys->property("isRecording").toBool(); }));
    xdotool({"key", "ctrl+alt+shift+super+BackSpace"});
    ASSERT_TRUE(waitUntil([&] { return !keys->property("isRecording").toBool(); }));
    ASSERT_EQ(keys->property("keys").toString(), QStringLiteral("Ctrl+Alt+Shift+Super+Backspace"));
    auto* text = chip->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->property("truncated").toBool()) << "the keys text is cut";
    EXPECT_GT(chip->width(), 84);
    // The row places the grown box at its next polish, before the frame that draws it.
    EXPECT_TRUE(waitUntil([&] { return chip->mapToScene(QPointF(chip->width(), 0)).x() <= window->width() - 20; }))
        << "inside the row: the box ends at " << chip->mapToScene(QPointF(chip->width(), 0)).x();
    const QImage shot = screenshot(window, QStringLiteral("settings-shortcuts-long-keys"));
    EXPECT_FALSE(shot.isNull());

    // Back to the default for the tests after this one.
    click(window, test::QmlHarness::findIn(keys, "shortcutRestore"));
    EXPECT_TRUE(waitUntil([&] { return keys->property("keys").toString() == QLatin1String("Ctrl+Alt+Space"); }));
}

// The toolbar moves the window that draws its own frame: a drag on its empty part takes the
// window along. Last of the suite: a window moved by the window manager and then shown again from
// a second launch is placed where the toolkit no longer knows it to be, which the tests after it
// would trip over.
TEST_F(SettingsX11, ADragOnTheToolbarMovesTheWindow)
{
    QQuickWindow* window = openSettings();
    ASSERT_NE(window, nullptr);
    pause(300);
    const auto id = static_cast<std::uint32_t>(window->winId());
    const QRect before = s->probe.rootGeometry(id);
    const QPoint start = before.topLeft() + QPoint(240 + 160, 26);
    const auto moved = [&] {
        const QPoint by = s->probe.rootGeometry(id).topLeft() - before.topLeft();
        return by.x() > 30 && by.y() > 20;
    };
    // The button stays down until the window has followed, as a hand's drag does: the window
    // manager's move ends at the release it sees.
    xdotool({"mousemove", QString::number(start.x()), QString::number(start.y()), "mousedown", "1"});
    for (int i = 1; i <= 10; ++i) {
        xdotool({"mousemove", QString::number(start.x() + 6 * i), QString::number(start.y() + 4 * i)});
        pause(30);
    }
    const bool followed = waitUntil(moved, kWaitMs);
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(followed) << "from " << before.x() << "," << before.y() << " to " << s->probe.rootGeometry(id).x() << ","
                          << s->probe.rootGeometry(id).y();
    EXPECT_EQ(s->probe.rootGeometry(id).size(), before.size());
    // The move is over: the window takes the keyboard again.
    window->requestActivate();
    EXPECT_TRUE(waitUntil([&] { return s->probe.activeWindow() == id; }, kWaitMs));
    EXPECT_TRUE(waitUntil([&] { return s->probe.pointerIsFree(); }, kWaitMs)) << "pointer";
    EXPECT_TRUE(waitUntil([&] { return s->probe.keyboardIsFree(); }, kWaitMs)) << "keyboard";
    EXPECT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == window; }, kWaitMs)) << "focus window";
    EXPECT_TRUE(waitUntil([&] { return window->mouseGrabberItem() == nullptr; }, kWaitMs)) << "mouse grabber";
    EXPECT_TRUE(waitUntil([&] { return window->position() == s->probe.rootGeometry(id).topLeft(); }, kWaitMs))
        << "the window knows where it was moved";
}

} // namespace
} // namespace brenlux::test
