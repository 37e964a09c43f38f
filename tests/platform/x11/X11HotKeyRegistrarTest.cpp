#include "panels/PanelShortcutController.h"
#include "panels/ShortcutValidation.h"
#include "platform/x11/X11HotKeyRegistrar.h"
#include "platform/x11/X11KeyTable.h"
#include "platform/x11/X11Keymap.h"

#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

using namespace brenlux;
using Status = PanelShortcutController::Status;

namespace {

bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Lets the event loop run for a while (to see that nothing more arrives).
void settle(int ms)
{
    brenlux::test::waitUntil([] { return false; }, ms);
}

const PanelShortcutCombo kLeft {PanelSide::left, KeyCode::space, CarbonModifier::option,
                                shortcutKeysText(KeyCode::space, CarbonModifier::option), HotKeyId::leftPanel};
const PanelShortcutCombo kRight {PanelSide::right, KeyCode::space, CarbonModifier::option | CarbonModifier::shift,
                                 shortcutKeysText(KeyCode::space, CarbonModifier::option | CarbonModifier::shift),
                                 HotKeyId::rightPanel};

struct Fixture {
    X11HotKeyRegistrar registrar {brenlux::test::x11Session().display()};
    PanelShortcutController controller {registrar, &SystemShortcuts::read};
    std::vector<PanelSide> triggers;
    Fixture()
    {
        controller.onTrigger = [this](PanelSide side) { triggers.push_back(side); };
    }
    bool waitForTriggers(std::size_t n) { return brenlux::test::waitUntil([&] { return triggers.size() >= n; }, 3000); }
};

TEST(X11KeyTable, NamesRoundTrip)
{
    EXPECT_EQ(x11::xkbKeyName(KeyCode::space), QByteArray("SPCE"));
    EXPECT_EQ(x11::xkbKeyName(0), QByteArray("AC01"));
    EXPECT_EQ(x11::xkbKeyName(122), QByteArray("FK01"));
    EXPECT_EQ(x11::xkbKeyName(52), std::nullopt);
    for (std::uint16_t code : x11::mappedVirtualKeyCodes()) {
        EXPECT_EQ(x11::virtualKeyCode(*x11::xkbKeyName(code)), code);
    }
}

TEST(X11Keymap, MapsStoredKeysAndModifiersOnTheServerKeymap)
{
    brenlux::test::X11Probe probe(brenlux::test::x11Session().display());
    const auto keymap = x11::X11Keymap::read(probe.connection());
    ASSERT_TRUE(keymap.has_value());
    EXPECT_EQ(keymap->keycode(KeyCode::space), std::optional<std::uint8_t>(65)); // evdev keycode of the space bar
    EXPECT_EQ(keymap->virtualKeyCode(65), std::optional<std::uint16_t>(KeyCode::space));
    EXPECT_NE(keymap->altMask(), 0);
    EXPECT_NE(keymap->superMask(), 0);
    EXPECT_NE(keymap->numLockMask(), 0);
    const auto mask = keymap->modifierMask(CarbonModifier::option | CarbonModifier::shift);
    ASSERT_TRUE(mask.has_value());
    EXPECT_EQ(keymap->carbonModifiers(*mask | x11::X11Keymap::lockMask | keymap->numLockMask()),
              CarbonModifier::option | CarbonModifier::shift);
    EXPECT_EQ(keymap->lockVariants().size(), 4u);
}

TEST(HotKeyRepeatFilter, RepeatsWithAndWithoutReleases)
{
    HotKeyRepeatFilter filter;
    EXPECT_TRUE(filter.press(65, 100));
    EXPECT_FALSE(filter.press(65, 130)) << "detectable repeat: press without release";
    filter.release(65, 160);
    EXPECT_FALSE(filter.press(65, 160)) << "classic repeat: release and press at the same time";
    filter.release(65, 200);
    EXPECT_TRUE(filter.press(65, 450));
}

TEST(X11HotKeyRegistrar, DefaultLeftShortcutFiresAlsoWithNumLock)
{
    Fixture f;
    ASSERT_TRUE(f.registrar.isConnected());
    f.controller.setCombos({{PanelSide::left, kLeft}, {PanelSide::right, kRight}});
    ASSERT_EQ(f.controller.status(PanelSide::left), Status::registered());
    ASSERT_EQ(f.controller.status(PanelSide::right), Status::registered());

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));
    ASSERT_TRUE(f.waitForTriggers(1));
    EXPECT_EQ(f.triggers, (std::vector<PanelSide> {PanelSide::left}));

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));
    const bool fired = f.waitForTriggers(2);
    xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")});
    ASSERT_TRUE(fired) << "Num Lock stopped the shortcut";

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+shift+space")}));
    ASSERT_TRUE(f.waitForTriggers(3));
    EXPECT_EQ(f.triggers.back(), PanelSide::right);

    // Plain Space is not the shortcut, and after unregistering nothing fires.
    f.controller.setCombos({});
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));
    settle(300);
    EXPECT_EQ(f.triggers.size(), 3u);
}

TEST(X11HotKeyRegistrar, HoldingTheShortcutDoesNotToggleAgain)
{
    Fixture f;
    f.controller.setCombos({{PanelSide::left, kLeft}});
    ASSERT_EQ(f.controller.status(PanelSide::left), Status::registered());
    QProcess::execute(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate"), QStringLiteral("200"),
                                               QStringLiteral("40")});
    // Held for a second (the server repeats it), and pressed again while down.
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("keydown"),
                         QStringLiteral("space"), QStringLiteral("sleep"), QStringLiteral("1"), QStringLiteral("keydown"),
                         QStringLiteral("space"), QStringLiteral("keydown"), QStringLiteral("space"),
                         QStringLiteral("keyup"), QStringLiteral("space"), QStringLiteral("keyup"), QStringLiteral("alt")}));
    ASSERT_TRUE(f.waitForTriggers(1));
    settle(300);
    EXPECT_EQ(f.triggers.size(), 1u);

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));
    ASSERT_TRUE(f.waitForTriggers(2)) << "a new press after the release fires again";
}

TEST(X11HotKeyRegistrar, CombinationHeldElsewhereOrTwiceIsRefused)
{
    brenlux::test::X11Probe other(brenlux::test::x11Session().display());
    ASSERT_TRUE(other.isConnected());
    const auto keymap = x11::X11Keymap::read(other.connection());
    ASSERT_TRUE(keymap.has_value());
    const std::uint32_t f12 = 111;
    const auto keycode = *keymap->keycode(f12);
    // Another client holds Alt+F12 with the lock bits clear.
    xcb_generic_error_t* error = xcb_request_check(
        other.connection(), xcb_grab_key_checked(other.connection(), 0, other.root(), keymap->altMask(), keycode,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    X11HotKeyRegistrar registrar(brenlux::test::x11Session().display());
    EXPECT_EQ(registrar.registerHotKey(f12, CarbonModifier::option, 7), PanelHotKeyRegistering::Code::takenElsewhere);
    EXPECT_FALSE(registrar.isRegistered(7));
    xcb_ungrab_key(other.connection(), keycode, other.root(), keymap->altMask());
    xcb_flush(other.connection());
    free(xcb_get_input_focus_reply(other.connection(), xcb_get_input_focus(other.connection()), nullptr));
    EXPECT_EQ(registrar.registerHotKey(f12, CarbonModifier::option, 7), 0) << "free again once released";

    EXPECT_EQ(registrar.registerHotKey(f12, CarbonModifier::option, 7), 0) << "the same id again is fine";
    EXPECT_EQ(registrar.registerHotKey(f12, CarbonModifier::option, 8), PanelHotKeyRegistering::Code::takenByApp);
    registrar.unregisterHotKey(7);
    EXPECT_EQ(registrar.registerHotKey(f12, CarbonModifier::option, 8), 0);
}

TEST(X11HotKeyRegistrar, KeymapChangeGrabsAgain)
{
    Fixture f;
    f.controller.setCombos({{PanelSide::left, kLeft}});
    ASSERT_EQ(f.controller.status(PanelSide::left), Status::registered());
    // Rewriting the space bar's own mapping sends a keymap change to every client.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xmodmap"), {QStringLiteral("-e"), QStringLiteral("keycode 65 = space")}), 0);
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return f.registrar.keymapReloads() > 0; }));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));
    EXPECT_TRUE(f.waitForTriggers(1));
}

// A key pressed while the keymap is read again must still reach the hot keys: the grabs stay
// held all through the reload. Another client keeps trying to take the same combination; any
// moment without the grab lets it through.
TEST(X11HotKeyRegistrar, KeymapChangeKeepsTheGrabsHeld)
{
    Fixture f;
    f.controller.setCombos({{PanelSide::left, kLeft}});
    ASSERT_EQ(f.controller.status(PanelSide::left), Status::registered());

    brenlux::test::X11Probe other(brenlux::test::x11Session().display());
    ASSERT_TRUE(other.isConnected());
    const auto keymap = x11::X11Keymap::read(other.connection());
    ASSERT_TRUE(keymap.has_value());
    const std::uint8_t keycode = *keymap->keycode(KeyCode::space);
    const std::uint16_t alt = keymap->altMask();
    std::atomic<bool> stop {false};
    std::atomic<int> attempts {0};
    std::atomic<int> taken {0};
    std::thread thief([&] {
        xcb_connection_t* c = other.connection();
        while (!stop) {
            xcb_generic_error_t* error = xcb_request_check(
                c, xcb_grab_key_checked(c, 0, other.root(), alt, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            if (error == nullptr) {
                ++taken;
                xcb_ungrab_key(c, keycode, other.root(), alt);
                xcb_flush(c);
            }
            free(error);
            ++attempts;
        }
    });
    for (int reload = 1; reload <= 5; ++reload) {
        // Rewriting the space bar's own mapping sends a keymap change and moves no key.
        QProcess::execute(QStringLiteral("xmodmap"), {QStringLiteral("-e"), QStringLiteral("keycode 65 = space")});
        if (!brenlux::test::waitUntil([&] { return f.registrar.keymapReloads() >= reload; })) {
            break;
        }
    }
    stop = true;
    thief.join();
    ASSERT_GE(f.registrar.keymapReloads(), 5);
    ASSERT_GT(attempts.load(), 0);
    EXPECT_EQ(taken.load(), 0) << "the grab was let go during a reload";
    EXPECT_EQ(f.controller.status(PanelSide::left), Status::registered());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+space")}));
    EXPECT_TRUE(f.waitForTriggers(1));
}

TEST(X11HotKeyRegistrar, ShortcutThatCannotBeGrabbedAfterAKeymapChangeReadsFailed)
{
    auto xmodmap = [](const QString& expression) {
        return QProcess::execute(QStringLiteral("xmodmap"), {QStringLiteral("-e"), expression}) == 0;
    };
    const std::uint32_t f12 = 111;
    const PanelShortcutCombo superF12 {PanelSide::left, f12, CarbonModifier::command,
                                       shortcutKeysText(f12, CarbonModifier::command), HotKeyId::leftPanel};
    Fixture f;
    f.controller.setCombos({{PanelSide::left, superF12}, {PanelSide::right, kRight}});
    ASSERT_EQ(f.controller.status(PanelSide::left), Status::registered());

    // Super loses its modifier: after the keymap change the shortcut has no keys any more.
    ASSERT_TRUE(xmodmap(QStringLiteral("remove mod4 = Super_L Super_R")));
    const bool failed = brenlux::test::waitUntil(
        [&] { return f.controller.status(PanelSide::left).kind == Status::Kind::failed; }, 3000);
    const Status left = f.controller.status(PanelSide::left);
    const QString text = f.controller.message(PanelSide::left).value_or(QString());
    ASSERT_TRUE(xmodmap(QStringLiteral("add mod4 = Super_L Super_R")));
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return f.registrar.keymapReloads() >= 2; }));
    ASSERT_TRUE(failed) << "still reads " << text.toStdString();
    EXPECT_EQ(left, Status::failed(PanelHotKeyRegistering::Code::notOnKeyboard));
    EXPECT_EQ(text, QStringLiteral("Not active: Super+F12 isn't on the current keyboard layout."));
    EXPECT_EQ(f.controller.status(PanelSide::right), Status::registered()) << "the other shortcut is untouched";
    EXPECT_EQ(f.controller.status(PanelSide::left), left) << "a failed shortcut is only retried when set again";

    // Set again, it is grabbed afresh and works.
    f.controller.setCombos({{PanelSide::right, kRight}});
    f.controller.setCombos({{PanelSide::left, superF12}, {PanelSide::right, kRight}});
    ASSERT_EQ(f.controller.status(PanelSide::left), Status::registered());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("super+F12")}));
    ASSERT_TRUE(f.waitForTriggers(1));
    EXPECT_EQ(f.triggers, (std::vector<PanelSide> {PanelSide::left}));
}

TEST(X11HotKeyRegistrar, WindowManagerHoldingAltSpaceGivesTheFailedStatus)
{
    QTemporaryDir dir;
    QFile source(brenlux::test::XvfbSession::defaultOpenboxConfig());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray config = source.readAll();
    config.replace("<keyboard>", "<keyboard>\n    <keybind key=\"A-space\"><action name=\"ShowMenu\"><menu>client-menu</menu></action></keybind>");
    const QString path = dir.filePath(QStringLiteral("rc.xml"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(config);
    out.close();
    X11HotKeyRegistrar registrar(brenlux::test::x11Session().display());
    // Asking whether the manager holds its key means grabbing it for a moment: a manager that
    // tries to grab it just then is refused and never tries again. So the test asks only after
    // the manager had time to take its keys, and on a busy machine starts it again.
    bool taken = false;
    for (int attempt = 0; attempt < 4 && !taken; ++attempt) {
        ASSERT_TRUE(brenlux::test::x11Session().restartWindowManager(path));
        brenlux::test::waitUntil([] { return false; }, 500 * (attempt + 1));
        const auto code = registrar.registerHotKey(KeyCode::space, CarbonModifier::option, 99);
        registrar.unregisterHotKey(99);
        taken = code == PanelHotKeyRegistering::Code::takenElsewhere;
    }
    std::optional<Status> left;
    std::optional<Status> right;
    QString text;
    if (taken) {
        PanelShortcutController controller(registrar, &SystemShortcuts::read);
        controller.setCombos({{PanelSide::left, kLeft}, {PanelSide::right, kRight}});
        left = controller.status(PanelSide::left);
        right = controller.status(PanelSide::right);
        text = controller.message(PanelSide::left).value_or(QString());
    }
    brenlux::test::x11Session().restartWindowManager({});
    ASSERT_TRUE(taken) << "the window manager never held Alt+Space";
    EXPECT_EQ(left, Status::failed(PanelHotKeyRegistering::Code::takenElsewhere));
    EXPECT_EQ(right, Status::registered());
    EXPECT_EQ(text, QStringLiteral("Not active: Alt+Space is already taken by the window manager or another app."));
}

} // namespace
