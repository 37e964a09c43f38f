#include "onboarding/OnboardingController.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/OnboardingViews.h"

#include "core/Scheduler.h"
#include "panels/PanelKeyboardHandoff.h"
#include "panels/ShortcutValidation.h"
#include "io/calendar/CalendarAuthorization.h"
#include "support/KitEngine.h"
#include "support/OpenedUrls.h"
#include "support/TestEnvironment.h"
#include "system/AccessSetupModel.h"
#include "ui/BrowserExtensionGuide.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>

namespace brenlux {
namespace {

class NoKeyWindows final : public KeyWindowSystem {
public:
    QWindow* keyWindow() const override { return nullptr; }
    bool isVisible(const QWindow* w) const override { return w != nullptr && w->isVisible(); }
    bool canBecomeKey(const QWindow*) const override { return true; }
    void makeKey(QWindow*) override {}
    void clearFirstResponder(QWindow*) override {}
    bool appIsFrontmost() const override { return true; }
    void deactivateApp() override {}
    bool isPanelWindow(const QWindow*) const override { return false; }
};

// The consents the test sets; the access queue reads them on its own thread, perhaps while the
// test sets one, so both go through a lock.
class FixedConsent final : public AutomationConsentChecking {
public:
    void set(const QString& id, AutomationConsent consent)
    {
        const std::lock_guard lock(m_mutex);
        m_consents[id] = consent;
    }
    std::optional<AutomationConsent> consent(const QString& id) const override
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_consents.find(id);
        return found != m_consents.end() ? std::optional(found->second) : std::nullopt;
    }

private:
    mutable std::mutex m_mutex;
    std::map<QString, AutomationConsent> m_consents;
};

QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (root == nullptr) {
        return nullptr;
    }
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name) {
            return child;
        }
        if (QQuickItem* found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

void findAll(QQuickItem* root, const QString& name, QList<QQuickItem*>& out)
{
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name) {
            out.append(child);
        }
        findAll(child, name, out);
    }
}

QString accessibleName(QObject* item)
{
    QObject* attached = qmlAttachedPropertiesObject<QQuickItem>(item, false);
    Q_UNUSED(attached);
    // The Accessible attached object keeps the name.
    for (QObject* child : item->children()) {
        if (QString(child->metaObject()->className()).contains(QLatin1String("Accessible"))) {
            return child->property("name").toString();
        }
    }
    return {};
}

struct ViewsFixture {
    test::KitEngine engine;
    ManualScheduler scheduler;
    AccessSetupModel access {scheduler};
    std::shared_ptr<FixedConsent> consent = std::make_shared<FixedConsent>();
    OnboardingModel model;
    NoKeyWindows keyWindows;
    std::unique_ptr<OnboardingController> controller;
    // What the shortcut snapshot holds.
    std::optional<PanelShortcutCombo> left = PanelShortcutCombo {PanelSide::left, KeyCode::space, 0x800, "Alt+Space", 1};
    std::optional<PanelShortcutCombo> right;
    std::optional<PanelSide> recording;
    std::map<PanelSide, QString> rejection;
    std::map<PanelSide, QString> notActive;
    bool screenEdgesOn = true;
    std::vector<PanelSide> recordCalls;
    int cancels = 0;
    int closes = 0;
    int finishes = 0;
    bool trusted = false;
    CalendarAuthorization calendar = CalendarAuthorization::notDetermined;

    ViewsFixture()
    {
        prepareOnboardingViews(engine);
        access.calendar = [this] { return calendar; };
        access.isTrusted = [this] { return trusted; };
        access.askedAccessibility = [] { return false; };
        access.checker = consent;
        access.rebuildRows();
        model.setAccess(&access);
        // Instant changes: the card and the steps follow the model without animating.
        model.reduceMotion = [] { return true; };
        model.close = [this] { ++closes; };
        model.finish = [this] { ++finishes; };
        model.panelSettings = [this] {
            OnboardingPanelSettings settings;
            settings.leftCombo = left;
            settings.rightCombo = right;
            settings.leftShortcut = left ? std::optional(left->keys) : std::nullopt;
            settings.recording = recording;
            settings.rejection = rejection;
            settings.notActive = notActive;
            settings.screenEdgesOn = screenEdgesOn;
            settings.record = [this](PanelSide side) {
                recordCalls.push_back(side);
                if (!recording) {
                    recording = side;
                    rejection.erase(side);
                    model.announceSettingsChange();
                }
            };
            settings.cancelRecording = [this] {
                ++cancels;
                recording.reset();
                model.announceSettingsChange();
            };
            settings.toggleScreenEdges = [this] {
                screenEdgesOn = !screenEdgesOn;
                model.announceSettingsChange();
            };
            return std::optional(settings);
        };
        controller = std::make_unique<OnboardingController>(model, keyWindows, scheduler, &engine, onboardingContent(model));
        EXPECT_TRUE(controller->panel().contentError().isEmpty()) << controller->panel().contentError().toStdString();
        const PanelDisplay display {"d", QRectF(0, 0, 1280, 900), QRectF(0, 0, 1280, 900)};
        controller->panel().setDisplayPlacement(SidePanelController::DisplayPlacement {
            [display] { return QList<PanelDisplay> {display}; }, [] { return QPointF(10, 10); }});
    }

    QQuickItem* root() { return controller->panel().contentItem(); }
    QQuickItem* step() { return root()->property("currentStepView").value<QQuickItem*>(); }
    QQuickItem* item(const QString& name) { return findItem(step(), name); }
    QString text(const QString& name)
    {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }
    bool shows(const QString& name)
    {
        QQuickItem* found = item(name);
        return found != nullptr && found->isVisible();
    }
    void click(const QString& name)
    {
        QQuickItem* found = item(name);
        ASSERT_NE(found, nullptr) << name.toStdString();
        QMetaObject::invokeMethod(found, "clicked");
    }
    void show(std::function<void()> reset)
    {
        reset();
        controller->panel().showImmediately();
        QCoreApplication::processEvents();
    }
    void goTo(OnboardingStep step)
    {
        show([this] { model.showWelcome(); });
        while (model.currentStep() != step) {
            model.advance(model.session());
        }
        QCoreApplication::processEvents();
    }
};

TEST(OnboardingViews, WelcomeShowsTheIntroAndGetStartedAdvances)
{
    ViewsFixture f;
    f.show([&] { f.model.showWelcome(); });
    ASSERT_NE(f.step(), nullptr);
    EXPECT_EQ(f.step()->property("step").toString(), "welcome");
    EXPECT_EQ(f.text("onboardingGetStarted"), "Get Started");
    EXPECT_EQ(f.item("onboardingBack"), nullptr) << "the welcome page has no header";
    EXPECT_EQ(f.root()->property("cardHeight").toDouble(), f.model.contentHeight() + 128);
    f.click("onboardingGetStarted");
    QCoreApplication::processEvents();
    EXPECT_EQ(f.model.currentStep(), OnboardingStep::panelShortcuts);
    EXPECT_EQ(f.step()->property("step").toString(), "panelShortcuts");
    EXPECT_TRUE(f.shows("onboardingBack"));
}

TEST(OnboardingViews, MeasuringCopiesFillEveryStepsHeight)
{
    ViewsFixture f;
    f.show([&] { f.model.showWelcome(); });
    for (OnboardingStep step : kOnboardingSteps) {
        EXPECT_TRUE(f.model.contentHeights().count(step) == 1) << toText(step).toStdString();
    }
    const int session = f.model.session();
    EXPECT_EQ(f.model.session(), session) << "measuring never moves the flow";
}

TEST(OnboardingViews, ShortcutRowsRecordAndShowRefusals)
{
    ViewsFixture f;
    f.goTo(OnboardingStep::panelShortcuts);
    QQuickItem* leftRow = f.item("leftShortcutRow");
    QQuickItem* rightRow = f.item("rightShortcutRow");
    ASSERT_TRUE(leftRow && rightRow);
    EXPECT_EQ(accessibleName(findItem(leftRow, "shortcutKeys")),
              "Left Panel: " + ShortcutSpoken::spoken(KeyCode::space, 0x800));
    EXPECT_EQ(accessibleName(findItem(rightRow, "shortcutKeys")), "Right Panel: no shortcut set");
    EXPECT_EQ(findItem(leftRow, "shortcutRecord")->property("text").toString(), "Record New Hotkey");
    EXPECT_EQ(accessibleName(findItem(leftRow, "shortcutRecord")), "Record a new Left Panel shortcut");

    QMetaObject::invokeMethod(findItem(leftRow, "shortcutRecord"), "clicked");
    QCoreApplication::processEvents();
    EXPECT_EQ(f.recordCalls, std::vector<PanelSide> {PanelSide::left});
    EXPECT_EQ(findItem(leftRow, "shortcutRecord")->property("text").toString(), "Cancel");
    EXPECT_EQ(accessibleName(findItem(leftRow, "shortcutKeys")), "Left Panel: recording, press the new shortcut");
    EXPECT_EQ(findItem(rightRow, "shortcutRecord")->property("text").toString(), "Record New Hotkey");

    // A refused key ends the recording and shows the message; the card grows with it.
    const double before = f.model.contentHeight();
    f.recording.reset();
    f.rejection[PanelSide::left] = QStringLiteral("This shortcut is used by another app.");
    f.model.announceSettingsChange();
    QCoreApplication::processEvents();
    QQuickItem* refusal = findItem(leftRow, "shortcutRejection");
    ASSERT_NE(refusal, nullptr);
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_EQ(refusal->property("text").toString(), "This shortcut is used by another app.");
    // The layout settles on the next polish.
    EXPECT_TRUE(test::waitUntil([&] { return f.model.contentHeight() > before; }));
    EXPECT_EQ(f.root()->property("cardHeight").toDouble(), f.model.contentHeight() + 128);

    // The screen-edge pill flips the setting and its texts.
    EXPECT_EQ(f.text("screenEdgeToggle"), "Disable");
    f.click("screenEdgeToggle");
    QCoreApplication::processEvents();
    EXPECT_EQ(f.text("screenEdgeToggle"), "Enable");
    EXPECT_EQ(findItem(f.item("screenEdgeRow"), "preferenceDetail")->property("text").toString(),
              "Off: turn it on to open the panels from the screen's edges.");

    // Back ends a recording.
    QMetaObject::invokeMethod(findItem(leftRow, "shortcutRecord"), "clicked");
    const int cancelsBefore = f.cancels;
    f.click("onboardingBack");
    EXPECT_EQ(f.model.currentStep(), OnboardingStep::welcome);
    EXPECT_EQ(f.cancels, cancelsBefore + 1);
}

TEST(OnboardingViews, WithoutARecorderTheRowsHaveNoButton)
{
    ViewsFixture f;
    auto full = f.model.panelSettings;
    f.model.panelSettings = [full] {
        auto settings = full();
        settings->record = nullptr;
        return settings;
    };
    f.goTo(OnboardingStep::panelShortcuts);
    EXPECT_FALSE(findItem(f.item("leftShortcutRow"), "shortcutRecord")->isVisible());
}

TEST(OnboardingViews, AccessListStatesAndTheAskAllButton)
{
    struct Case {
        const char* name;
        CalendarAuthorization calendar;
        bool trusted;
        QString label;
        bool enabled;
        double opacity;
        int openSettings;
    };
    const std::vector<Case> cases {
        {"nothing asked", CalendarAuthorization::notDetermined, false, "Allow All", true, 1.0, 0},
        {"all allowed", CalendarAuthorization::allowed, true, "All Allowed", false, 1.0, 0},
        {"only refusals left", CalendarAuthorization::denied, true, "Allow All", false, 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewsFixture f;
        f.calendar = c.calendar;
        f.trusted = c.trusted;
        f.access.rebuildRows();
        f.goTo(OnboardingStep::grantAccess);
        QQuickItem* ask = f.item("accessAskAll");
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->property("text").toString(), c.label);
        EXPECT_EQ(ask->isEnabled(), c.enabled);
        EXPECT_DOUBLE_EQ(ask->opacity(), c.opacity);
        QList<QQuickItem*> buttons;
        findAll(f.step(), "accessOpenSettings", buttons);
        EXPECT_EQ(buttons.size(), c.openSettings);
        if (!buttons.isEmpty()) {
            EXPECT_EQ(buttons.first()->property("text").toString(), "Open Settings");
            EXPECT_EQ(accessibleName(buttons.first()), "Calendar: not allowed. Open Settings");
        }
        EXPECT_EQ(f.text("onboardingContinue"), "Continue");
        EXPECT_FALSE(f.shows("accessNote"));
    }
}

TEST(OnboardingViews, AnAllowedRowReplacesOpenSettingsAndTheNoteNamesClosedApps)
{
    ViewsFixture f;
    f.access.installed = [](const QString& id) { return id == QLatin1String("com.spotify.client"); };
    f.consent->set(QStringLiteral("com.spotify.client"), AutomationConsent::notRunning);
    f.calendar = CalendarAuthorization::denied;
    f.access.rebuildRows();
    f.show([&] { f.model.showAccessOnly(); });
    ASSERT_TRUE(test::waitUntil([&] { return f.shows("accessNote"); }));
    EXPECT_EQ(f.text("accessNote"),
              "Brenlux can check an app only while it's open. Open it to allow it here, or it's checked the first "
              "time Brenlux uses it.");
    QList<QQuickItem*> buttons;
    findAll(f.step(), "accessOpenSettings", buttons);
    EXPECT_EQ(buttons.size(), 1);
    f.calendar = CalendarAuthorization::allowed;
    f.access.rebuildRows();
    QCoreApplication::processEvents();
    buttons.clear();
    findAll(f.step(), "accessOpenSettings", buttons);
    EXPECT_TRUE(buttons.isEmpty());
    QList<QQuickItem*> statuses;
    findAll(f.step(), "accessStatus", statuses);
    QStringList texts;
    for (QQuickItem* status : statuses) {
        texts << status->property("text").toString();
    }
    EXPECT_EQ(texts, (QStringList {"Allowed", "Not open", "Not asked yet"}));
    EXPECT_EQ(f.text("onboardingContinue"), "Done");
    EXPECT_FALSE(f.shows("onboardingBack"));
    f.click("onboardingContinue");
    EXPECT_EQ(f.closes, 1);
}

// A browser not yet allowed: the steps to add the extension, folded, and the folder that holds
// it; once the browser is allowed they go.
TEST(OnboardingViews, ABrowserNotYetAllowedShowsHowToAddTheExtension)
{
    BrowserExtensionGuide::setFolder(QStringLiteral("/usr/share/brenlux/browser-extension"));
    test::OpenedUrls opened(QStringLiteral("file"));
    ViewsFixture f;
    f.access.installed = [](const QString& id) { return id == QLatin1String("com.google.Chrome"); };
    f.calendar = CalendarAuthorization::allowed;
    f.trusted = true;
    f.access.rebuildRows();
    f.show([&] { f.model.showAccessOnly(); });
    ASSERT_TRUE(test::waitUntil([&] { return f.shows("browserExtensionSteps"); }));
    EXPECT_FALSE(f.shows("chromiumSteps"));
    EXPECT_EQ(f.text("browserExtensionStepsToggle"), "How to Add the Extension");
    f.click("browserExtensionStepsToggle");
    ASSERT_TRUE(test::waitUntil([&] { return f.shows("chromiumSteps") && f.shows("firefoxSteps"); }));
    EXPECT_TRUE(f.text("chromiumSteps").contains("pick the folder /usr/share/brenlux/browser-extension/unpacked"));
    EXPECT_TRUE(f.text("firefoxSteps").contains("pick /usr/share/brenlux/browser-extension/brenlux-firefox.xpi"));
    f.click("openBrowserExtensionFolder");
    EXPECT_EQ(opened.urls, QList<QUrl> {QUrl::fromLocalFile("/usr/share/brenlux/browser-extension")});

    f.consent->set(QStringLiteral("com.google.Chrome"), AutomationConsent::allowed);
    f.access.refresh();
    EXPECT_TRUE(test::waitUntil([&] { return !f.shows("browserExtensionSteps"); }));
    BrowserExtensionGuide::setFolder(QString());
}

// With the steps unfolded the access step still fits the panel: the steps take room from the
// rows and scroll in it, so Continue and the folder button can be reached.
TEST(OnboardingViews, TheUnfoldedExtensionStepsShareTheRowsRoomAndContinueStaysInTheCard)
{
    BrowserExtensionGuide::setFolder(QStringLiteral("/usr/share/brenlux/browser-extension"));
    ViewsFixture f;
    f.access.installed = [](const QString& id) { return id == "chromium" || id == "firefox"; };
    f.access.rebuildRows();
    f.goTo(OnboardingStep::grantAccess);
    ASSERT_TRUE(test::waitUntil([&] { return f.shows("browserExtensionStepsToggle"); }));
    f.click("browserExtensionStepsToggle");
    ASSERT_TRUE(test::waitUntil([&] { return f.shows("openBrowserExtensionFolder"); }));
    QCoreApplication::processEvents();

    QQuickItem* card = findItem(f.root(), QStringLiteral("onboardingCard"));
    QQuickItem* scroller = f.item("extensionStepsScroller");
    QQuickItem* folderButton = f.item("openBrowserExtensionFolder");
    QQuickItem* continueButton = f.item("onboardingContinue");
    ASSERT_TRUE(card && scroller && folderButton && continueButton);
    EXPECT_LE(f.root()->property("cardHeight").toDouble(), 720);
    EXPECT_LE(f.item("accessRowsScroller")->height() + scroller->height(), 340 + 40)
        << "the rows and the steps together take the room the rows and the folded button took";
    const QRectF continueInCard = continueButton->mapRectToItem(card, continueButton->boundingRect());
    EXPECT_GE(continueInCard.top(), 0);
    EXPECT_LE(continueInCard.bottom(), card->height()) << "Continue is cut off below the card";

    scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() - scroller->height());
    QCoreApplication::processEvents();
    const QRectF folderInView = folderButton->mapRectToItem(scroller, folderButton->boundingRect());
    EXPECT_GE(folderInView.top(), 0);
    EXPECT_LE(folderInView.bottom(), scroller->height()) << "the folder button lies outside the scrolled area";
    BrowserExtensionGuide::setFolder(QString());
}

TEST(OnboardingViews, TheColumnIs285PointsAndTheAccessRowsScrollPast340)
{
    ViewsFixture f;
    f.access.installed = [](const QString&) { return true; };
    f.access.rebuildRows();
    ASSERT_GE(f.access.rows().size(), 6u);
    f.goTo(OnboardingStep::grantAccess);
    EXPECT_EQ(f.controller->panel().panel()->size(), QSize(317, 720));
    EXPECT_EQ(f.step()->width(), 285);
    QQuickItem* scroller = f.item("accessRowsScroller");
    ASSERT_NE(scroller, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return scroller->property("contentHeight").toDouble() > 340; }));
    EXPECT_EQ(scroller->height(), 340);
    EXPECT_TRUE(f.shows("accessAskAll")) << "the button stays below the list";
    EXPECT_LE(f.root()->property("cardHeight").toDouble(), 720);
}

TEST(OnboardingViews, TheFinalStepCompletesOnceAndDisablesItsFooter)
{
    ViewsFixture f;
    f.goTo(OnboardingStep::finalStep);
    QQuickItem* leftRow = f.item("leftPanelRow");
    QQuickItem* rightRow = f.item("rightPanelRow");
    ASSERT_TRUE(leftRow && rightRow);
    EXPECT_EQ(accessibleName(rightRow), "Right Panel: no shortcut set. Check widgets, usage, activity, calendar, and media.");
    EXPECT_EQ(accessibleName(leftRow), "Left Panel: " + ShortcutSpoken::spoken(KeyCode::space, 0x800)
                                           + ". Switch between what you\u2019re working on.");
    QQuickItem* picture = f.item("twoPanelsPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->height() / picture->width(), 491.0 / 756.0, 0.01);
    EXPECT_TRUE(f.shows("onboardingBack"));
    EXPECT_EQ(f.text("onboardingContinue"), "Try it now");
    f.click("onboardingContinue");
    QCoreApplication::processEvents();
    EXPECT_EQ(f.finishes, 1);
    EXPECT_FALSE(f.item("onboardingContinue")->isEnabled());
    EXPECT_FALSE(f.shows("onboardingBack"));
    f.click("onboardingContinue");
    EXPECT_EQ(f.finishes, 1);
}

// A stored shortcut that could not be registered: its row says why, as Settings does, and the
// final step does not offer it as the way in.
TEST(OnboardingViews, AShortcutThatIsNotActiveIsSaidSoAndNotOffered)
{
    const QString line = QStringLiteral("Not active: Alt+Space is already taken by the window manager or another app.");
    ViewsFixture f;
    f.right = PanelShortcutCombo {PanelSide::right, KeyCode::space, 0xA00, "Alt+Shift+Space", 2};
    f.notActive[PanelSide::left] = line;
    f.goTo(OnboardingStep::panelShortcuts);
    QQuickItem* leftLine = findItem(f.item("leftShortcutRow"), "shortcutNotActive");
    QQuickItem* rightLine = findItem(f.item("rightShortcutRow"), "shortcutNotActive");
    ASSERT_TRUE(leftLine && rightLine);
    EXPECT_TRUE(leftLine->isVisible());
    EXPECT_EQ(leftLine->property("text").toString(), line);
    EXPECT_FALSE(rightLine->isVisible());

    // A fresh refusal of a recording is the row's one line.
    f.rejection[PanelSide::left] = QStringLiteral("This shortcut is used by another app.");
    f.model.announceSettingsChange();
    QCoreApplication::processEvents();
    EXPECT_FALSE(leftLine->isVisible());

    f.goTo(OnboardingStep::finalStep);
    QQuickItem* leftRow = f.item("leftPanelRow");
    QQuickItem* rightRow = f.item("rightPanelRow");
    ASSERT_TRUE(leftRow && rightRow);
    EXPECT_EQ(accessibleName(leftRow), "Left Panel: no shortcut set. Switch between what you\u2019re working on.");
    EXPECT_EQ(findItem(leftRow, "onboardingKeyChip"), nullptr);
    EXPECT_NE(findItem(rightRow, "onboardingKeyChip"), nullptr) << "the working shortcut is shown";
}

// Tab shows where the keyboard is: each button of a step draws the kit's focus ring.
TEST(OnboardingViews, TheKeyboardFocusIsDrawn)
{
    ViewsFixture f;
    f.goTo(OnboardingStep::panelShortcuts);
    QQuickWindow* window = f.controller->panel().panel();
    window->requestActivate();
    ASSERT_TRUE(test::waitUntil([&] { return QGuiApplication::focusWindow() == window; }));
    QQuickItem* previous = nullptr;
    for (const char* name : {"onboardingBack", "shortcutRecord", "screenEdgeToggle", "onboardingContinue"}) {
        SCOPED_TRACE(name);
        QQuickItem* button = f.item(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        QQuickItem* ring = findItem(button, "focusRing");
        ASSERT_NE(ring, nullptr);
        EXPECT_FALSE(ring->isVisible());
        button->forceActiveFocus(Qt::TabFocusReason);
        EXPECT_TRUE(ring->isVisible());
        if (previous != nullptr) {
            EXPECT_FALSE(previous->isVisible()) << "one ring, where the keyboard is";
        }
        previous = ring;
    }
}

} // namespace
} // namespace brenlux
