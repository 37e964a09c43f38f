#include "panels/ShortcutValidation.h"
#include "platform/x11/X11KeyCapture.h"
#include "preferences/SettingsServices.h"

#include "support/TestEnvironment.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QRasterWindow>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// A window of the app that has the keyboard focus, counting the key presses it receives.
class FocusedWindow final : public QRasterWindow {
public:
    QList<int> keys; // Qt key codes received, modifier keys left out
    FocusedWindow()
    {
        setTitle(QStringLiteral("key capture"));
        resize(200, 120);
        show();
        requestActivate();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta
            && key != Qt::Key_Super_L && key != Qt::Key_Super_R) {
            keys << key;
        }
    }
};

bool focus(FocusedWindow& window)
{
    return brenlux::test::waitUntil([&] { return QGuiApplication::focusWindow() == &window; });
}

TEST(X11KeyCapture, ModifierFlagsOfQtModifiers)
{
    EXPECT_EQ(X11KeyCapture::modifierFlags(Qt::AltModifier | Qt::ShiftModifier, 0),
              KeyEventFlag::option | KeyEventFlag::shift);
    EXPECT_EQ(X11KeyCapture::modifierFlags(Qt::MetaModifier | Qt::ControlModifier, 0x2),
              KeyEventFlag::command | KeyEventFlag::control | KeyEventFlag::capsLock);
}

TEST(X11KeyCapture, TurnsKeyPressesIntoStoredKeyCodes)
{
    FocusedWindow window;
    ASSERT_TRUE(focus(window));
    X11KeyCapture capture;
    std::vector<std::pair<std::uint16_t, std::uint64_t>> seen;
    std::vector<QWindow*> targets;
    const auto token = capture.install([&](std::uint16_t key, std::uint64_t flags) {
        seen.emplace_back(key, flags);
        targets.push_back(capture.pressTarget());
        return true;
    });
    ASSERT_TRUE(token.has_value());

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+k"), QStringLiteral("ctrl+F5"),
                         QStringLiteral("super+shift+space")}));
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return seen.size() >= 3; }));
    EXPECT_EQ(seen[0], std::make_pair(std::uint16_t(40), KeyEventFlag::option));
    EXPECT_EQ(seen[1], std::make_pair(std::uint16_t(96), KeyEventFlag::control));
    EXPECT_EQ(seen[2], std::make_pair(KeyCode::space, KeyEventFlag::command | KeyEventFlag::shift));
    EXPECT_EQ(seen.size(), 3u) << "modifier keys alone are not handed on";
    EXPECT_TRUE(window.keys.isEmpty()) << "consumed presses never reach the window";
    EXPECT_EQ(targets, std::vector<QWindow*>(3, &window)) << "each press names the window it is aimed at";
    EXPECT_EQ(capture.pressTarget(), nullptr);

    capture.remove(*token);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("x")}));
    EXPECT_TRUE(brenlux::test::waitUntil([&] { return window.keys == QList<int> {Qt::Key_X}; }));
    EXPECT_EQ(seen.size(), 3u);
}

TEST(X11KeyCapture, RecordsAShortcutThroughTheRecorder)
{
    FocusedWindow window;
    ASSERT_TRUE(focus(window));
    X11KeyCapture capture;
    ShortcutRecorder recorder;
    capture.attach(recorder.installMonitor, recorder.removeMonitor);
    std::optional<PanelShortcutCombo> saved;
    recorder.save = [&](const PanelShortcutCombo& combo, PanelSide) { saved = combo; };

    recorder.startRecording(PanelSide::right);
    ASSERT_TRUE(recorder.hasMonitor());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("super+k")}));
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return !recorder.isRecording(); }));
    EXPECT_FALSE(saved.has_value());
    EXPECT_TRUE(recorder.rejection().count(PanelSide::right) > 0) << "Command alone is refused";

    // A key that has no code on the table ends the recording with a refusal in words.
    recorder.startRecording(PanelSide::right);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+XF86Calculator")}));
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return !recorder.isRecording(); }));
    EXPECT_FALSE(saved.has_value());
    ASSERT_TRUE(recorder.rejection().count(PanelSide::right) > 0);
    EXPECT_EQ(recorder.rejection().at(PanelSide::right), QStringLiteral("That key can't be used for a shortcut."));

    recorder.startRecording(PanelSide::right);
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return saved.has_value(); }));
    EXPECT_EQ(saved->keyCode, 40u);
    EXPECT_EQ(saved->carbonModifiers, CarbonModifier::control | CarbonModifier::option);
    EXPECT_EQ(saved->id, HotKeyId::rightPanel);
    EXPECT_FALSE(recorder.hasMonitor());
    EXPECT_FALSE(capture.isInstalled());
    EXPECT_TRUE(window.keys.isEmpty());
}

} // namespace
