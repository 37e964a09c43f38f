// The settings window of the real app (its AppDelegate, in this process) on the test's X
// display: what its controls change in the running app, recording a shortcut with real key
// presses, and screenshots of every page with the desktop light and dark (the window stays
// dark) into <build>/screenshots/ for people to look at.
#include "ui/QmlHarness.h"
#include "app/AppDelegate.h"
#include "app/TrayProbe.h"
#include "panels/PanelAppearance.h"
#include "preferences/UserDefaultsPreferenceStore.h"
#include "support/FakeDesktopPortal.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <gtest/gtest.h>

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
        for (const auto& [id, name] : {std::pair {"org.example.Arcade", "Arcade Browser"},
                                       std::pair {"org.example.Notes", "Notes"}}) {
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
        writeFile(defaultsPath(), QStringLiteral(R"({"calendarFolder": "%1"})").arg(calendars).toUtf8());

        // Another client holds Alt+Shift+Space, the right panel's shortcut.
        holdKey(XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT, 0x20);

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
            s->tray.kill();
            s->tray.waitForFinished(3000);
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

    static void holdKey(std::uint16_t modifiers, xcb_keysym_t keysym)
    {
        xcb_connection_t* connection = s->probe.connection();
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        ASSERT_NE(codes, nullptr);
        for (const std::uint16_t locks : std::initializer_list<std::uint16_t> {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                                              XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}) {
            xcb_grab_key(connection, 1, s->probe.root(), modifiers | locks, codes[0], XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC);
        }
        xcb_flush(connection);
        free(codes);
        xcb_key_symbols_free(symbols);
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

    static QQuickItem* item(QQuickWindow* window, const QString& name)
    {
        return test::QmlHarness::findIn(window->contentItem(), name);
    }

    // Scrolls the page to the item and clicks it with the pointer.
    static void click(QQuickWindow* window, QQuickItem* target)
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
        const QPoint point = target->mapToGlobal(QPointF(target->width() / 2, target->height() / 2)).toPoint();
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

    struct Shared {
        PrivateBus bus;
        std::unique_ptr<FakeDesktopPortal> portal;
        X11Probe probe {x11Session().display()};
        QProcess tray;
        std::unique_ptr<AppDelegate> delegate;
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

// Reach Shortcuts by keyboard, click the left panel's keys box and press Ctrl+Alt+K: it is
// stored, Alt+Space no longer opens the panel and Ctrl+Alt+K does; Escape in a second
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
    EXPECT_EQ(chip->size(), QSizeF(84, 24));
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

    xdotool({"key", "alt+space"});
    pause(1500);
    EXPECT_FALSE(leftPanelShown()) << "Alt+Space no longer opens the panel";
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

} // namespace
} // namespace brenlux::test
