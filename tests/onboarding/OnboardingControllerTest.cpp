#include "onboarding/OnboardingController.h"

#include "fakes/InMemoryPreferenceStore.h"
#include "onboarding/OnboardingModel.h"
#include "panels/PanelKeyboardHandoff.h"
#include "preferences/AppPreferences.h"
#include "support/KitEngine.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace brenlux {
namespace {

// A windowing system driven by hand: windows are visible when shown, the key window is what
// the test or makeKey sets.
class FakeKeyWindows final : public KeyWindowSystem {
public:
    QWindow* key = nullptr;
    bool frontmost = true;
    int deactivations = 0;
    std::vector<const QWindow*> refusingKey;

    QWindow* keyWindow() const override { return key; }
    bool isVisible(const QWindow* w) const override { return w != nullptr && w->isVisible(); }
    bool canBecomeKey(const QWindow* w) const override
    {
        return w != nullptr && std::find(refusingKey.begin(), refusingKey.end(), w) == refusingKey.end();
    }
    void makeKey(QWindow* w) override { key = w; }
    // Another window takes the keyboard, as the windowing system reports it.
    void take(QWindow* w)
    {
        QWindow* previous = std::exchange(key, w);
        emit keyWindowChanged(previous, w);
    }
    void clearFirstResponder(QWindow*) override {}
    bool appIsFrontmost() const override { return frontmost; }
    void deactivateApp() override
    {
        ++deactivations;
        key = nullptr;
    }
    bool isPanelWindow(const QWindow* w) const override { return isPanelOrMarkedWindow(w); }
};

struct ControllerFixture {
    test::KitEngine engine;
    ManualScheduler scheduler;
    AccessSetupModel access {scheduler};
    OnboardingModel model;
    FakeKeyWindows keyWindows;
    OnboardingController controller {model, keyWindows, scheduler, &engine, PanelContent()};
    QWindow settings;
    int dismissals = 0;

    ControllerFixture()
    {
        model.setAccess(&access);
        const PanelDisplay display {"d", QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080)};
        controller.panel().setDisplayPlacement(SidePanelController::DisplayPlacement {
            [display] { return QList<PanelDisplay> {display}; }, [] { return QPointF(10, 10); }});
        controller.didDismiss = [this] { ++dismissals; };
        settings.setTitle(QStringLiteral("Settings"));
        settings.resize(200, 200);
    }

    QWindow* panelWindow() { return controller.panel().panel(); }

    // Opens at once and runs the deferred make-key.
    void show()
    {
        controller.panel().showImmediately();
        scheduler.runDue();
    }
};

TEST(OnboardingController, ThePanelIsALeftKeyboardTakingPanelOfItsOwnSize)
{
    ControllerFixture f;
    EXPECT_EQ(f.controller.panel().side(), PanelSide::left);
    EXPECT_EQ(f.controller.panel().size(), QSizeF(317, 720));
    EXPECT_TRUE(f.controller.panel().panel()->acceptsKeyboardInput());
    EXPECT_EQ(f.controller.panel().panel()->title(), "Brenlux onboarding");
    ASSERT_NE(f.controller.panel().presentation(), nullptr);
    f.show();
    EXPECT_EQ(f.controller.panel().windowFrame(), QRectF(0, 180, 317, 720));
}

TEST(OnboardingController, TheKeyWindowGoesBackToWhatHadItAtOpening)
{
    struct Case {
        const char* name;
        bool settingsKey;
        bool settingsShown;
        bool settingsRefusesKey;
        bool frontmost;
        bool settingsKeyAfter;
        int deactivations;
    };
    const std::vector<Case> cases {
        {"settings window key", true, true, false, true, true, 0},
        {"nothing key, app frontmost", false, true, false, true, false, 0},
        {"nothing key, another client active", false, true, false, false, false, 1},
        {"prior window hidden since", true, false, false, true, false, 0},
        {"prior window cannot become key", true, true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerFixture f;
        f.keyWindows.frontmost = c.frontmost;
        f.settings.show();
        if (c.settingsKey) {
            f.keyWindows.key = &f.settings;
        }
        f.show();
        EXPECT_EQ(f.keyWindows.key, f.panelWindow()) << "the panel is made key on the next turn";
        EXPECT_EQ(f.controller.priorKeyWindow(), c.settingsKey ? &f.settings : nullptr);
        if (!c.settingsShown) {
            f.settings.hide();
        }
        if (c.settingsRefusesKey) {
            f.keyWindows.refusingKey.push_back(&f.settings);
        }
        f.controller.panel().hideImmediately();
        EXPECT_EQ(f.keyWindows.key == &f.settings, c.settingsKeyAfter);
        EXPECT_EQ(f.keyWindows.deactivations, c.deactivations);
        EXPECT_EQ(f.controller.priorKeyWindow(), nullptr);
        EXPECT_EQ(f.dismissals, 1);
    }
}

// A dialog or the settings window opened from the onboarding took the keyboard; when it goes
// (closed, minimised, destroyed) the onboarding takes the keyboard back, once the window
// manager has handed the focus on.
TEST(OnboardingController, TheKeyboardComesBackWhenAWindowOpenedFromTheOnboardingGoes)
{
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<QWindow>&)> leave;
    };
    const std::vector<Case> cases {
        {"closed", [](std::unique_ptr<QWindow>& w) { w->hide(); }},
        {"minimised", [](std::unique_ptr<QWindow>& w) { w->showMinimized(); }},
        {"destroyed", [](std::unique_ptr<QWindow>& w) { w.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerFixture f;
        f.show();
        ASSERT_EQ(f.keyWindows.key, f.panelWindow());
        auto opened = std::make_unique<QWindow>();
        opened->resize(200, 200);
        opened->show();
        f.keyWindows.take(opened.get());
        c.leave(opened);
        QCoreApplication::processEvents();
        f.keyWindows.take(nullptr); // the window manager's choice
        f.scheduler.advance(OnboardingController::kTakeKeyBackDelay);
        EXPECT_EQ(f.keyWindows.key, f.panelWindow());
    }

    // Once the onboarding is hidden, a window going away leaves the keyboard where it is.
    ControllerFixture f;
    f.show();
    f.keyWindows.take(&f.settings);
    f.settings.show();
    f.controller.panel().hideImmediately();
    f.keyWindows.take(&f.settings);
    f.settings.hide();
    f.keyWindows.take(nullptr);
    f.scheduler.advance(OnboardingController::kTakeKeyBackDelay);
    EXPECT_EQ(f.keyWindows.key, nullptr);
}

// The window manager gives an unmanaged window no keyboard on a click; the card takes it.
TEST(OnboardingController, AClickOnTheCardTakesTheKeyboard)
{
    ControllerFixture f;
    f.show();
    f.keyWindows.take(nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(f.panelWindow(), &press);
    EXPECT_EQ(f.keyWindows.key, f.panelWindow());
}

TEST(OnboardingController, ReopeningWhileThePanelIsKeyKeepsThePriorWindow)
{
    ControllerFixture f;
    f.settings.show();
    f.keyWindows.key = &f.settings;
    f.show();
    ASSERT_EQ(f.keyWindows.key, f.panelWindow());
    f.controller.panel().panel()->hide(); // ordered out behind the controller's back
    f.controller.panel().showImmediately();
    f.scheduler.runDue();
    EXPECT_EQ(f.controller.priorKeyWindow(), &f.settings) << "the panel itself is never remembered";
    f.controller.panel().hideImmediately();
    EXPECT_EQ(f.keyWindows.key, &f.settings);
}

TEST(OnboardingController, TheDeferredMakeKeyIsDroppedWhenThePanelIsGoneByThen)
{
    ControllerFixture f;
    f.controller.panel().showImmediately();
    f.controller.panel().hideImmediately();
    f.scheduler.runDue();
    EXPECT_EQ(f.keyWindows.key, nullptr);
    EXPECT_EQ(f.keyWindows.deactivations, 0);
}

TEST(OnboardingController, PhasesDrivePresenceAndPolling)
{
    ControllerFixture f;
    f.model.showAccessOnly();
    EXPECT_FALSE(f.access.isPolling()) << "not presented yet";
    f.show();
    EXPECT_TRUE(f.model.isPresented());
    EXPECT_TRUE(f.access.isPolling());
    f.controller.panel().close([] {});
    EXPECT_FALSE(f.model.isPresented()) << "closing ends the presence at once";
    EXPECT_FALSE(f.access.isPolling());
    EXPECT_EQ(f.dismissals, 0);
    f.controller.panel().hideImmediately();
    EXPECT_EQ(f.dismissals, 1);
}

TEST(OnboardingController, ASuspensionStillReturnsTheKeyAndDismisses)
{
    ControllerFixture f;
    f.settings.show();
    f.keyWindows.key = &f.settings;
    f.model.showAccessOnly();
    f.show();
    f.controller.panel().suspend();
    EXPECT_FALSE(f.controller.panel().isVisible());
    EXPECT_FALSE(f.access.isPolling());
    EXPECT_EQ(f.keyWindows.key, &f.settings);
    EXPECT_EQ(f.dismissals, 1);
}

TEST(OnboardingController, ADismissalRecordsBothKeys)
{
    struct Case {
        const char* name;
        QVariant completed;
        bool preferencesExist;
        QStringList writes;
    };
    const std::vector<Case> cases {
        {"nothing stored", QVariant(), true, {"onboardingCompleted", "accessSetupShown"}},
        {"completed false", QVariant(false), true, {"onboardingCompleted", "accessSetupShown"}},
        {"completed \"yes\"", QVariant(QStringLiteral("yes")), true, {"onboardingCompleted", "accessSetupShown"}},
        {"completed true", QVariant(true), true, {"accessSetupShown"}},
        {"preferences gone", QVariant(), false, {"accessSetupShown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::InMemoryPreferenceStore store;
        if (c.completed.isValid()) {
            store.values.insert(PreferenceKey::onboardingCompleted, c.completed);
        }
        AppPreferences preferences(store);
        store.writes.clear();
        OnboardingController::recordDismissal(c.preferencesExist ? &preferences : nullptr, store);
        EXPECT_EQ(store.writes, c.writes);
        EXPECT_EQ(store.values.value(PreferenceKey::accessSetupShown), QVariant(true));
        if (c.preferencesExist) {
            EXPECT_TRUE(preferences.onboardingCompleted());
        }
    }
}

TEST(OnboardingController, EscapeOnWelcomeRecordsLikeFinishing)
{
    ControllerFixture f;
    test::InMemoryPreferenceStore store;
    AppPreferences preferences(store);
    f.controller.didDismiss = [&] { OnboardingController::recordDismissal(&preferences, store); };
    f.model.showWelcome();
    f.show();
    f.controller.panel().hideImmediately(); // what the coordinator's dismissal ends in
    EXPECT_EQ(store.values.value(PreferenceKey::onboardingCompleted), QVariant(true));
    EXPECT_EQ(store.values.value(PreferenceKey::accessSetupShown), QVariant(true));
}

TEST(OnboardingFirstWindow, EachKeysStoredFormDecides)
{
    const QVariant missing;
    const QVariant yes(QStringLiteral("yes"));
    struct Case {
        QVariant completed;
        QVariant accessShown;
        OnboardingFirstWindow expected;
    };
    using W = OnboardingFirstWindow;
    const std::vector<Case> cases {
        {missing, missing, W::welcome},
        {QVariant(false), QVariant(true), W::welcome},
        {yes, QVariant(true), W::welcome},
        {QVariant(0), QVariant(true), W::welcome},
        // 1 reads as a Boolean for "onboardingCompleted" (the preferences' own reading).
        {QVariant(1), QVariant(true), W::none},
        {QVariant(true), QVariant(true), W::none},
        {QVariant(true), missing, W::accessCheck},
        {QVariant(true), QVariant(false), W::accessCheck},
        {QVariant(true), yes, W::accessCheck},
        {QVariant(true), QVariant(1), W::accessCheck},
    };
    for (const Case& c : cases) {
        test::InMemoryPreferenceStore store;
        if (c.completed.isValid()) {
            store.values.insert(PreferenceKey::onboardingCompleted, c.completed);
        }
        if (c.accessShown.isValid()) {
            store.values.insert(PreferenceKey::accessSetupShown, c.accessShown);
        }
        AppPreferences preferences(store);
        EXPECT_EQ(onboardingFirstWindow(preferences, store), c.expected)
            << c.completed.toString().toStdString() << " / " << c.accessShown.toString().toStdString();
    }
}

} // namespace
} // namespace brenlux
