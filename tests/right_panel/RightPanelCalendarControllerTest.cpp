#include "FakeCalendarCreator.h"
#include "RightPanelFixtures.h"

#include "fakes/FakeKeySystem.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelContent.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"
#include "support/KitEngine.h"
#include "support/TestEnvironment.h"
#include "right_panel/details/RightPanelCalendarController.h"

#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace brenlux {

// Failures name the layout's numbers.
void PrintTo(const RightPanelCalendarAssembly::Layout& layout, std::ostream* out)
{
    *out << "window height " << layout.windowHeight << ", limit ";
    if (layout.limit) {
        *out << *layout.limit;
    } else {
        *out << "none";
    }
}

} // namespace brenlux

namespace brenlux::test {
namespace {

using C = RightPanelCalendarController;

TEST(RightPanelCalendarController, CardHangsFourPointsAboveTheWidget)
{
    const QRectF panel(1570, 100, 340, 800); // y-up: top edge at 900
    struct Case {
        const char* name;
        QRectF panelFrame;
        QRectF bounds;
        double card;
        double stable;
        C::Assembly assembly;
    };
    const std::vector<Case> cases {
        {"agenda under a taller details card", panel, {0, 0, 1920, 1050}, 256, 308,
         {{1351, 196, 211, 308}, {1351, 248, 211, 256}, std::nullopt}},
        {"a card taller than the area is cut to it", panel, {0, 0, 1920, 200}, 256, 308,
         {{1351, 0, 211, 200}, {1351, 0, 211, 200}, 200.0}},
        {"no room on the left: the card overlaps the panel", {100, 100, 340, 800}, {0, 0, 1920, 1050}, 130, 130,
         {{0, 374, 211, 130}, {0, 374, 211, 130}, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(C::assemble({c.panelFrame, c.bounds, std::nullopt}, 400, c.card, c.stable), c.assembly);
    }
}

CalendarSummary twoEvents()
{
    CalendarSummary summary = calendar();
    CalendarDay today {"today", "Today", std::nullopt, true, {}};
    for (const char* id : {"a", "b"}) {
        CalendarEvent event;
        event.id = id;
        event.title = id;
        event.start = {9, 0};
        event.end = {10, 0};
        today.events.push_back(event);
    }
    summary.days.push_back(today);
    return summary;
}

TEST(RightPanelCalendarController, KeysActOnTheFocusedControl)
{
    ModelRig rig;
    rig.model->setLiveCalendar(twoEvents());
    CalendarPresentation presentation;
    presentation.opensOnClick = true;
    rig.model->applyCalendarPresentation(presentation);
    rig.present();
    C controller(rig.model.get(),
                 std::make_unique<LeftPanelToastWindow>(LeftPanelToastWindow::KeyboardInput::whenAsked, QSize(211, 1)),
                 nullptr, rig.scheduler);
    rig.model->openCalendarAgenda();
    ASSERT_EQ(controller.kind(), "agenda");
    EXPECT_EQ(controller.agenda()["days"].toList().size(), 1);
    // A change elsewhere in the panel leaves the card's view alone (its rows keep their focus).
    int changes = 0;
    QObject::connect(&controller, &C::changed, [&] { ++changes; });
    rig.model->setLiveUsage(std::vector {ring("claude", 0.5)});
    EXPECT_EQ(changes, 0);

    EXPECT_FALSE(controller.handleKey(Qt::Key_Return, Qt::NoModifier)) << "nothing focused";
    controller.setFocus("event", "b");
    EXPECT_FALSE(controller.handleKey(Qt::Key_Return, Qt::ShiftModifier)) << "Shift+Return is not the card's";
    EXPECT_TRUE(controller.handleKey(Qt::Key_Enter, Qt::NoModifier));
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::details("b"));
    EXPECT_TRUE(controller.focusesBackOnAppear()) << "opened by key: the back control takes the focus";
    EXPECT_EQ(controller.details()["title"].toString(), "b");

    controller.setFocus("back", "");
    EXPECT_TRUE(controller.handleKey(Qt::Key_Space, Qt::NoModifier));
    EXPECT_EQ(rig.model->calendarScreen(), RightPanelCalendarScreen::agenda);
    EXPECT_EQ(controller.returnFocus(), "b");
    EXPECT_FALSE(controller.handleKey(Qt::Key_A, Qt::NoModifier));
    EXPECT_TRUE(controller.handleKey(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(rig.model->calendarScreen());
    EXPECT_FALSE(controller.handleKey(Qt::Key_Escape, Qt::NoModifier)) << "nothing left to close";
    EXPECT_EQ(controller.kind(), "");
    EXPECT_FALSE(controller.cardFrame()) << "no frame while hidden";
}

TEST(RightPanelCalendarController, JoinOpensOnlyWebAddresses)
{
    ModelRig rig;
    CalendarSummary summary = twoEvents();
    summary.days[0].events[0].hasMeetingLink = true;
    summary.days[0].events[0].meetingURL = QUrl("https://meet.example.com/abc");
    summary.days[0].events[1].hasMeetingLink = true;
    summary.days[0].events[1].meetingURL = QUrl("file:///etc/passwd");
    rig.model->setLiveCalendar(summary);
    CalendarPresentation presentation;
    presentation.opensOnClick = true;
    rig.model->applyCalendarPresentation(presentation);
    rig.present();
    std::vector<QUrl> opened;
    rig.model->openMeeting = [&](const QUrl& url) { opened.push_back(url); };
    C controller(rig.model.get(),
                 std::make_unique<LeftPanelToastWindow>(LeftPanelToastWindow::KeyboardInput::whenAsked, QSize(211, 1)),
                 nullptr, rig.scheduler);
    rig.model->openCalendarAgenda();
    for (const char* id : {"a", "b"}) {
        rig.model->setCalendarScreen(RightPanelCalendarScreen::details(id));
        EXPECT_TRUE(controller.details()["showsJoin"].toBool());
        controller.join();
    }
    EXPECT_EQ(opened, (std::vector {QUrl("https://meet.example.com/abc")}));
    EXPECT_FALSE(controller.details()["canJoin"].toBool()) << "the file link leaves Join disabled";
}

TEST(RightPanelCalendarController, FlowsOnTheNextTurnAndOrdersOutAfterTheClosingDelay)
{
    using namespace std::chrono_literals;
    ModelRig rig;
    rig.model->setLiveCalendar(twoEvents());
    CalendarPresentation presentation;
    presentation.opensOnClick = true;
    rig.model->applyCalendarPresentation(presentation);
    KitEngine engine;
    PanelPresentation panelPresentation;
    SidePanelController panel(PanelSide::right, true, &panelPresentation, &engine, QUrl(), SidePanelController::kRightSize);
    rig.model->attach(panel);
    FakeKeySystem keys;
    QWindow editor;
    C controller(rig.model.get(),
                 std::make_unique<LeftPanelToastWindow>(LeftPanelToastWindow::KeyboardInput::whenAsked, QSize(211, 1)),
                 &keys, rig.scheduler);
    keys.visible = {&editor, controller.window()};
    keys.key = &editor;
    controller.attach(&panel);
    panel.showImmediately();
    rig.present();
    ASSERT_TRUE(panel.panel()->isVisible());

    // Open and closed again within one turn: only the last flow runs, nothing shows.
    rig.model->openCalendarAgenda();
    rig.model->closeCalendarScreen();
    rig.scheduler.runDue();
    EXPECT_FALSE(controller.window()->isVisible());

    rig.model->openCalendarAgenda();
    EXPECT_FALSE(controller.window()->isVisible()) << "the flow waits for the next turn";
    rig.scheduler.runDue();
    EXPECT_TRUE(controller.window()->isVisible());
    EXPECT_EQ(keys.key, controller.window()) << "the card takes the keyboard";

    // Closed and opened again within the closing delay: the window stays.
    rig.model->calendarGoBack();
    rig.scheduler.runDue();
    EXPECT_EQ(keys.key, &editor) << "the keyboard goes back at once";
    rig.scheduler.advance(400ms);
    EXPECT_TRUE(controller.window()->isVisible()) << "on screen for the closing animation";
    rig.model->openCalendarAgenda();
    rig.scheduler.advance(1s);
    EXPECT_TRUE(controller.window()->isVisible());

    rig.model->calendarGoBack();
    rig.scheduler.runDue();
    rig.scheduler.advance(449ms);
    EXPECT_TRUE(controller.window()->isVisible());
    rig.scheduler.advance(1ms);
    EXPECT_FALSE(controller.window()->isVisible()) << "gone 0.45 s after the close";
}

// A right panel on one display of `height` points, its calendar widget 40 points below the
// panel's top, and the calendar card's controller attached to it.
struct CalendarRig : ModelRig {
    KitEngine engine;
    PanelPresentation panelPresentation;
    SidePanelController panel {PanelSide::right, true, &panelPresentation, &engine, QUrl(), SidePanelController::kRightSize};
    QList<PanelDisplay> displays;
    C controller {model.get(),
                  std::make_unique<LeftPanelToastWindow>(LeftPanelToastWindow::KeyboardInput::whenAsked, QSize(211, 1)),
                  nullptr, scheduler};

    explicit CalendarRig(double height)
    {
        setDisplayHeight(height);
        panel.setDisplayPlacement(SidePanelController::DisplayPlacement {[this] { return displays; },
                                                                         [] { return QPointF(1000, 50); }});
        CalendarPresentation presentation;
        presentation.opensOnClick = true;
        model->applyCalendarPresentation(presentation);
        model->attach(panel);
        controller.attach(&panel);
        panel.showImmediately();
        present();
        model->sectionsContainerFrame = QRectF(0, 0, 340, 900);
        model->calendarDrawnTop = 40;
        model->updateCalendarWidgetFrame();
    }
    ~CalendarRig() { panel.hideImmediately(); }

    void setDisplayHeight(double height)
    {
        displays = {{"main", QRectF(0, 0, 1920, height), QRectF(0, 0, 1920, height)}};
    }
};

using Layout = RightPanelCalendarAssembly::Layout;

TEST(RightPanelCalendarController, PublishesItsLayoutOnTheModelWhichCutsTheCard)
{
    using namespace std::chrono_literals;
    // 100 points of screen: the 134 point agenda is cut to 100.
    CalendarRig rig(100);
    rig.model->setLiveCalendar(twoEvents());
    EXPECT_FALSE(rig.model->calendarLayout());

    rig.model->openCalendarAgenda();
    rig.scheduler.runDue();
    ASSERT_TRUE(rig.controller.window()->isVisible());
    EXPECT_EQ(rig.model->calendarLayout(), (Layout {100, 100.0})) << "the window no taller than the cut card";
    EXPECT_EQ(rig.controller.cardHeight(), 100);
    ASSERT_TRUE(rig.controller.cardFrame());
    EXPECT_EQ(rig.controller.cardFrame()->height(), 100) << "the hit test reads the same cut";

    // The display grows: the panel is placed again, and the new layout reaches the model on the
    // next turn, together with the card's height.
    rig.setDisplayHeight(1080);
    EXPECT_EQ(rig.panel.displaysChanged(rig.displays), PanelDisplayChange::replaced);
    EXPECT_EQ(rig.model->calendarLayout(), (Layout {100, 100.0})) << "not within the same turn";
    EXPECT_EQ(rig.controller.cardHeight(), 100);
    rig.scheduler.runDue();
    EXPECT_EQ(rig.model->calendarLayout(), (Layout {154, std::nullopt})) << "as tall as the tallest card, the details";
    EXPECT_EQ(rig.controller.cardHeight(), 134);
    EXPECT_EQ(rig.controller.cardFrame()->height(), 134);

    // A placement queued in the turn the card closes is dropped; the hide clears the layout.
    rig.setDisplayHeight(120);
    rig.panel.displaysChanged(rig.displays);
    rig.model->calendarGoBack();
    rig.scheduler.runDue();
    EXPECT_EQ(rig.model->calendarLayout(), (Layout {154, std::nullopt}));
    rig.scheduler.advance(450ms);
    EXPECT_FALSE(rig.controller.window()->isVisible());
    EXPECT_FALSE(rig.model->calendarLayout());

    // Hiding the panel under an open card clears it at once.
    rig.model->openCalendarAgenda();
    rig.scheduler.runDue();
    EXPECT_EQ(rig.model->calendarLayout(), (Layout {120, 120.0}));
    rig.panel.hideImmediately();
    EXPECT_FALSE(rig.model->calendarLayout());
    EXPECT_FALSE(rig.controller.window()->isVisible());
}

// The shown item of that object name among the visual descendants.
QQuickItem* shownItem(QQuickItem* root, const QString& name)
{
    if (root == nullptr || !root->isVisible()) {
        return nullptr;
    }
    if (root->objectName() == name) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = shownItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

TEST(RightPanelCalendarController, TheCardViewTellsItsHeightAndNamesWhatIsNotAvailable)
{
    // 250 points of screen: the agenda and the details fit, the 308 point sheet is cut.
    CalendarRig rig(250);
    CalendarSummary summary = twoEvents();
    summary.days[0].events[0].hasMeetingLink = true;
    summary.days[0].events[0].meetingURL = QUrl("file:///etc/passwd");
    rig.model->setLiveCalendar(summary);
    rig.model->calendarCreator = std::make_shared<FakeCreator>();
    std::vector<double> heights;
    rig.model->calendarHeightObserver = [&](double height) { heights.push_back(height); };
    LeftPanelToastWindow& window = *rig.controller.window();
    ASSERT_FALSE(window.content().load(rig.engine, {C::viewUrl(), {{QStringLiteral("calendar"), &rig.controller}}}))
        << window.content().errorText().toStdString();
    QQuickItem* root = window.content().item();

    const auto hover = [&](QQuickItem* item) {
        QTest::mouseMove(&window, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };
    // The tooltip of `item`, once it shows: its text, and whether it lies inside the window.
    const auto toolTip = [&](QQuickItem* item, const char* name) -> std::pair<QString, bool> {
        auto* tip = item->findChild<QObject*>(QString::fromLatin1(name));
        if (tip == nullptr || !waitUntil([&] { return tip->property("visible").toBool(); }, 3000)) {
            return {};
        }
        auto* face = tip->property("background").value<QQuickItem*>();
        const QRectF scene = face->mapRectToScene(QRectF(0, 0, face->width(), face->height()));
        return {tip->property("text").toString(), QRectF(QPointF(), QSizeF(window.size())).contains(scene)};
    };

    // The window as drawn with a tooltip up, for looking at.
    const auto saveShot = [&](const QString& name) {
        const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(window.grabWindow().save(folder + QStringLiteral("/") + name));
    };

    rig.model->openCalendarAgenda();
    rig.scheduler.runDue();
    ASSERT_TRUE(waitUntil([&] { return !heights.empty() && window.height() == 308; }, 3000))
        << "as tall as the tallest card, the sheet";
    EXPECT_EQ(heights.back(), 134) << "the agenda of two events";
    QQuickItem* newEvent = shownItem(root, QStringLiteral("newEventButton"));
    ASSERT_NE(newEvent, nullptr);
    hover(newEvent);
    EXPECT_EQ(toolTip(newEvent, "newEventToolTip"), std::pair(QString("New Event"), true));
    saveShot(QStringLiteral("calendar-new-event-tooltip.png"));
    const QPointer<QObject> newEventTip = newEvent->findChild<QObject*>(QStringLiteral("newEventToolTip"));

    rig.model->openCalendarEvent("a", rig.model->calendarSession(), false);
    rig.scheduler.runDue();
    ASSERT_EQ(rig.controller.kind(), "details");
    EXPECT_TRUE(waitUntil([&] { return !newEventTip || !newEventTip->property("visible").toBool(); }, 1000))
        << "the tooltip goes with its screen, though the pointer has not moved";
    const double detailsHeight = rig.controller.cardHeight();
    ASSERT_TRUE(waitUntil([&] { return heights.back() == detailsHeight; }, 3000));
    for (const auto& [button, text] : {std::pair {"joinButton", "Join Meeting (not available yet)"},
                                        std::pair {"openInCalendarButton", "Open in Calendar (not available yet)"}}) {
        SCOPED_TRACE(button);
        QQuickItem* item = shownItem(root, QString::fromLatin1(button));
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->findChild<QQuickItem*>(QStringLiteral("actionButton"))->isEnabled());
        hover(item);
        EXPECT_EQ(toolTip(item, "actionToolTip"), std::pair(QString::fromLatin1(text), true));
        saveShot(QStringLiteral("calendar-%1-tooltip.png").arg(QString::fromLatin1(button)));
    }

    rig.model->calendarGoBack();
    rig.model->openCalendarNewEvent(rig.model->calendarSession());
    rig.scheduler.runDue();
    ASSERT_EQ(rig.controller.kind(), "newEvent");
    EXPECT_TRUE(waitUntil([&] { return heights.back() == 250; }, 3000)) << "the sheet drawn cut to the screen";
    EXPECT_EQ(rig.model->calendarLayout(), (Layout {250, 250.0}));
}

} // namespace
} // namespace brenlux::test
