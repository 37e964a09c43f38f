#include "RealRightPanel.h"

#include "app/PanelGuards.h"
#include "app/RightPanelDetailsWiring.h"
#include "panels/CompanionWindowMover.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelGeometry.h"
#include "panels/SidePanelController.h"
#include "right_panel/RightPanelModel.h"
#include "io/calendar/CalendarRecords.h"
#include "io/calendar/VdirCalendarSource.h"
#include "platform/x11/X11KeyWindowSystem.h"
#include "panels/PanelDisplay.h"
#include "core/Subscription.h"
#include "right_panel/details/RightPanelCalendarController.h"
#include "right_panel/details/RightPanelDetailsController.h"

#include "ui/DesignTokens.h"
#include "ui/Theme.h"

#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>

namespace brenlux::test {
namespace {

using W = SettingsWidget;

void pointerTo(const QPoint& point, bool click)
{
    QStringList arguments {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())};
    if (click) {
        arguments << QStringLiteral("click") << QStringLiteral("1");
    }
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// An item by object name among the visual descendants (Repeater and Loader items included).
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (root == nullptr || root->objectName() == name) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

QImage saveShot(const QRect& window, const QString& name)
{
    waitUntil([] { return false; }, 300);
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(window);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/") + name));
    return shot;
}

// The desktop's colour scheme as the portal reports it: the cards stay dark either way.
void setDesktop(Appearance appearance)
{
    Theme::instance().setDesktopColorScheme(QVariant::fromValue(appearance == Appearance::dark ? 1u : 2u));
}

// Saves the card in both desktop appearances and checks that its fill is the dark surface.
void saveInBothAppearances(const QRect& window, const QString& name)
{
    const QColor surface = tokens::color(QStringLiteral("color/surface/base"), Appearance::dark);
    for (const Appearance desktop : {Appearance::light, Appearance::dark}) {
        setDesktop(desktop);
        const QString suffix = desktop == Appearance::light ? QStringLiteral("-desktop-light.png") : QStringLiteral("-desktop-dark.png");
        const QImage shot = saveShot(window, name + suffix);
        EXPECT_EQ(shot.pixelColor(window.width() - 6, 30).rgb(), surface.rgb()) << name.toStdString() << suffix.toStdString();
    }
    setDesktop(Appearance::light);
}

UsageRing codexRing(bool statusOnly)
{
    UsageRing ring {"live.ring.codex", RingLogo {"icon/openai", QSizeF(18, 18)}, 0.42, RingAccent::cyan, AIUsageDetails {}, false};
    AIUsageDetails& details = *ring.details;
    details.serviceName = "Codex <b>CLI</b>";
    details.sessionTitle = "5-hour limit";
    details.sessionResets = "Resets in 2h 10m";
    details.weeklyTitle = "Weekly limit";
    details.weeklyUsed = 0.125;
    details.weeklyResets = "Resets Monday";
    details.lastUsed = statusOnly ? "Signed in, no limits reported" : "Last used 3 min ago";
    details.statusOnly = statusOnly;
    return ring;
}

RightPanelActivityDay activityDay(int rows)
{
    RightPanelActivityDay day;
    day.id = "live.activity.today";
    day.month = 0;
    day.column = 2;
    day.row = 3;
    day.detail.title = "Today";
    day.detail.status = "Productive day";
    day.detail.activeMinutes = 185;
    const std::vector<LibraryActivityDayDetail::Item> items {
        {"Code", LibraryActivityDayDetail::Duration {95}}, {"Claude", LibraryActivityDayDetail::Sessions {3}},
        {"Git", LibraryActivityDayDetail::Commits {1}},    {"Terminal", LibraryActivityDayDetail::Duration {40}},
        {"Browser", LibraryActivityDayDetail::Duration {30}}, {"Codex", LibraryActivityDayDetail::Sessions {1}}};
    day.detail.items.assign(items.begin(), items.begin() + rows);
    return day;
}

ActivityMonth fullMonth()
{
    return ActivityMonth {"dec", "Dec", std::vector<std::vector<ActivityLevel>>(5, std::vector<ActivityLevel>(7, ActivityLevel::low)),
                          false};
}

TEST(RightPanelDetailsX11, BesideTheRealPanelFollowingItsRowsAndClickThrough)
{
    X11Probe probe {x11Session().display()};
    ASSERT_TRUE(probe.isConnected());
    RealRightPanel right;
    SidePanelController& panel = right.panel;
    SettingsModel& settings = right.settings;
    settings.setAIUsage(AIUsageSettings::standard());
    ActivitySettings activitySettings = settings.activity();
    activitySettings.showProductivityStatus = true;
    settings.setActivity(activitySettings);
    RightPanelModel& model = right.wire();
    NativeMenuTracker menus;
    KeyboardActivityTracker keyboard;
    PanelGuards guards(nullptr, &panel, &menus, &keyboard);
    RightPanelDetailsWiring details(model, settings);
    details.followSettings();
    details.wireDetails(panel, right.engine, right.shaping, guards);
    RightPanelDetailsController& controller = *details.details();
    ASSERT_NE(controller.window()->content().item(), nullptr) << controller.window()->content().errorText().toStdString();
    const auto windowID = static_cast<std::uint32_t>(controller.window()->winId());

    OtherClientWindow client(probe, QRect(0, 0, 1920, 1080), "client-beneath", OtherClientWindow::Kind::overrideRedirect);
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(client.id); }));
    model.setLiveUsage(std::vector {codexRing(false)});
    panel.showImmediately();
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(windowID); })) << "on screen once the panel has opened";
    EXPECT_TRUE(probe.inputShape(windowID).isEmpty()) << "no card: every click goes through";

    // The ring row 120 points below the panel's top: the window's top lies 16 above it.
    model.updateUsageRowFrame(QRectF(20, 120, 300, 60));
    model.updateSectionsViewport(QRectF(0, 0, 340, 700));
    model.setDetailsFocus("live.ring.codex", true);
    ASSERT_EQ(controller.kind(), "aiUsage");
    const QRect panelRect = probe.rootGeometry(static_cast<std::uint32_t>(panel.panel()->winId()));
    ASSERT_TRUE(waitUntil([&] {
        const QRect window = probe.rootGeometry(windowID);
        return window.top() == panelRect.top() + 104 && window.right() + 1 == panelRect.left() - 8;
    })) << "8 left of the panel, top 16 above the ring row";
    QRect window = probe.rootGeometry(windowID);
    EXPECT_EQ(window.size(), QSize(211, 183));
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(windowID).boundingRect() == QRect(0, 0, 211, 183); }));
    const auto title = findItem(controller.window()->content().item(), QStringLiteral("aiUsageTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), "Codex <b>CLI</b> Usage") << "drawn as it stands";
    EXPECT_EQ(saveShot(window, QStringLiteral("details-ai-usage.png")).size(), QSize(211, 183));
    saveInBothAppearances(window, QStringLiteral("details-ai-usage"));

    // The ring row moves (the panel scrolled or resized): the window follows.
    model.updateUsageRowFrame(QRectF(20, 160, 300, 60));
    EXPECT_TRUE(waitUntil([&] { return probe.rootGeometry(windowID).top() == panelRect.top() + 144; }));

    // Status only: a 63 point card; a click below it reaches the client beneath.
    model.setLiveUsage(std::vector {codexRing(true)});
    model.setDetailsFocus("live.ring.codex", true);
    ASSERT_EQ(controller.cardHeight(), 63);
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(windowID).boundingRect() == QRect(0, 0, 211, 63); }));
    window = probe.rootGeometry(windowID);
    saveInBothAppearances(window, QStringLiteral("details-ai-usage-status"));
    pointerTo(window.topLeft() + QPoint(105, 120), true);
    EXPECT_TRUE(waitUntil([&] { return client.buttonPresses() == 1; }, 3000)) << "the transparent part lets clicks through";
    EXPECT_FALSE(model.isPointerOverDetailsCard());
    // On the card: its hover tells the model, and the guards count it as the panel.
    pointerTo(window.topLeft() + QPoint(105, 30), true);
    EXPECT_TRUE(waitUntil([&] { return model.isPointerOverDetailsCard(); }, 3000));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(client.buttonPresses(), 1) << "the card takes its own clicks";
    const auto yUp = [](const QPoint& p) { return screen_space::fromQt(QPointF(p)); };
    EXPECT_TRUE(guards.pointerInside(PanelSide::right, yUp(window.topLeft() + QPoint(105, 30))));
    EXPECT_FALSE(guards.pointerInside(PanelSide::right, yUp(window.topLeft() + QPoint(105, 120))));
    pointerTo(QPoint(10, 10), false);
    EXPECT_TRUE(waitUntil([&] { return !model.isPointerOverDetailsCard(); }, 3000));

    // A pinned day card: top 42 above the activity section; six rows make the window taller.
    model.setDetailsFocus("live.ring.codex", false);
    for (const int rows : {3, 6}) {
        model.setLiveActivity(std::vector {fullMonth()}, activityDay(rows));
        model.layoutActivityDay(QRectF(20, 300, 300, 108));
        model.dismissDetails();
        model.openActivityDetails();
        ASSERT_EQ(controller.kind(), "activity");
        const int height = 65 + 25 * rows;
        ASSERT_TRUE(waitUntil([&] {
            const QRect now = probe.rootGeometry(windowID);
            return now.top() == panelRect.top() + 258 && now.height() == std::max(183, height);
        })) << rows << " rows";
        ASSERT_TRUE(waitUntil([&] { return probe.inputShape(windowID).boundingRect() == QRect(0, 0, 211, height); }));
        window = probe.rootGeometry(windowID);
        EXPECT_EQ(saveShot(window, QStringLiteral("details-activity-%1-rows.png").arg(rows)).height(), window.height());
        saveInBothAppearances(window, QStringLiteral("details-activity-%1-rows").arg(rows));
    }

    panel.hideImmediately();
    EXPECT_TRUE(waitUntil([&] { return !probe.isViewable(windowID); })) << "gone at hidden";
    EXPECT_FALSE(controller.isPointerOverCard(yUp(window.topLeft() + QPoint(105, 30))));
}

// Offers one calendar and refuses every event, as a calendar that turned read-only does.
struct RefusingCreator final : CalendarEventCreating {
    CalendarAuthorization authorization() const override { return CalendarAuthorization::allowed; }
    std::vector<CalendarChoice> writableCalendars() const override { return {{"work", "Work"}}; }
    std::optional<QString> defaultCalendarID() const override { return QString("work"); }
    std::optional<CalendarSaveError> saveEvent(const QString&, const QDateTime&, const QDateTime&, bool, const QString&) override
    {
        return CalendarSaveError {CalendarSaveError::Kind::calendarUnavailable, {}};
    }
};

CalendarSummary agenda()
{
    CalendarSummary summary;
    summary.dateTitle = "Mar 11";
    summary.weekday = "Wednesday";
    CalendarDay today {"live.day.today", "Today", QString("March 11"), true, {}};
    CalendarEvent review;
    review.id = "review";
    review.title = "Design <img src=http://127.0.0.1:9/x.png> review";
    review.start = {9, 0};
    review.end = {9, 30};
    review.location = QString("Room 4");
    review.service = CalendarService {"Meet", std::nullopt, QSizeF(16, 16)};
    review.hasMeetingLink = true;
    review.meetingURL = QUrl("https://meet.example.com/abc");
    review.startsIn = QString("In 5 min");
    today.events.push_back(review);
    CalendarEvent lunch;
    lunch.id = "lunch";
    lunch.title = "Lunch";
    lunch.start = {12, 0};
    lunch.end = {13, 0};
    lunch.marker = EventMarker::violet;
    today.events.push_back(lunch);
    summary.days.push_back(today);
    return summary;
}

TEST(RightPanelDetailsX11, CalendarCardTakesTheKeyboardAndGivesItBack)
{
    X11Probe probe {x11Session().display()};
    ASSERT_TRUE(probe.isConnected());
    RealRightPanel right;
    SidePanelController& panel = right.panel;
    SettingsModel& settings = right.settings;
    CalendarSettings calendarSettings = settings.calendar();
    calendarSettings.showDetailOnClick = true;
    calendarSettings.showEventLocation = true;
    calendarSettings.showMeetingLinks = true;
    calendarSettings.showEventDuration = true;
    calendarSettings.timeFormat = CalendarTimeFormat::twentyFourHour;
    settings.setCalendar(calendarSettings);
    RightPanelModel& model = right.wire();
    std::vector<QUrl> meetings;
    model.openMeeting = [&](const QUrl& url) { meetings.push_back(url); };
    model.calendarCreator = std::make_shared<RefusingCreator>();
    NativeMenuTracker menus;
    KeyboardActivityTracker keyboard;
    PanelGuards guards(nullptr, &panel, &menus, &keyboard);
    guards.setRightPanelModel(&model);
    RightPanelDetailsWiring details(model, settings);
    details.followSettings();
    details.wireCalendar(panel, right.engine, right.shaping, guards, &X11KeyWindowSystem::shared());
    RightPanelCalendarController& calendar = *details.calendar();
    EXPECT_EQ(calendar.window()->content().item(), nullptr) << "the card's views wait for its first show";
    const auto windowID = static_cast<std::uint32_t>(calendar.window()->winId());

    OtherClientWindow client(probe, QRect(0, 0, 1920, 1080), "client-beneath");
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(client.id); }));
    model.setLiveCalendar(agenda());
    panel.showImmediately();
    ASSERT_TRUE(waitUntil([&] { return panel.panel()->isVisible(); }));
    pointerTo(QPoint(200, 900), true);
    ASSERT_TRUE(waitUntil([&] { return probe.activeWindow() == client.id; }, 3000)) << "the client has the focus";

    // The calendar widget 400 points below the panel's top.
    model.sectionsContainerFrame = QRectF(0, 0, 340, 900);
    model.calendarDrawnTop = 400;
    model.updateCalendarWidgetFrame();
    model.openCalendarAgenda();
    ASSERT_EQ(calendar.kind(), "agenda");
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(windowID) && calendar.window()->isActive(); }, 5000))
        << "on screen with the keyboard";
    ASSERT_NE(calendar.window()->content().item(), nullptr) << calendar.window()->content().errorText().toStdString();
    const QRect panelRect = probe.rootGeometry(static_cast<std::uint32_t>(panel.panel()->winId()));
    const double agendaHeight = 24 + 16 + 2 * 47;
    ASSERT_TRUE(waitUntil([&] {
        const QRect window = probe.rootGeometry(windowID);
        return window.top() == panelRect.top() + 396 && window.right() + 1 == panelRect.left() - 8;
    })) << "the card's top 4 above the widget, 8 left of the panel";
    // The size may reach the server a moment after the place.
    EXPECT_TRUE(waitUntil([&] { return probe.rootGeometry(windowID).height() == 308; }))
        << "as tall as the tallest card the agenda leads to: the new-event sheet, not "
        << probe.rootGeometry(windowID).height();
    QRect window = probe.rootGeometry(windowID);
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(windowID).boundingRect().height() == agendaHeight; }));
    saveInBothAppearances(QRect(window.topLeft(), QSize(211, agendaHeight)), QStringLiteral("calendar-agenda"));
    const auto yUp = [](const QPoint& p) { return screen_space::fromQt(QPointF(p)); };
    EXPECT_TRUE(guards.pointerInside(PanelSide::right, yUp(window.topLeft() + QPoint(105, 60))));
    EXPECT_FALSE(guards.pointerInside(PanelSide::right, yUp(window.topLeft() + QPoint(105, agendaHeight + 40))));
    // Below the card the click reaches the client, which the window manager makes active:
    // the card closes.
    pointerTo(window.topLeft() + QPoint(105, agendaHeight + 40), true);
    EXPECT_TRUE(waitUntil([&] { return probe.activeWindow() == client.id; }, 3000));
    EXPECT_TRUE(waitUntil([&] { return !model.calendarScreen(); }, 3000)) << "another window is active: the card closes";
    EXPECT_TRUE(waitUntil([&] { return !probe.isViewable(windowID); }, 3000));

    // Open again; a click on a row shows the details with Join.
    model.openCalendarAgenda();
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(windowID) && calendar.window()->isActive(); }, 5000));
    window = probe.rootGeometry(windowID);
    auto* row = findItem(calendar.window()->content().item(), QStringLiteral("agendaRow_review"));
    ASSERT_NE(row, nullptr);
    pointerTo(window.topLeft() + row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint(), true);
    ASSERT_TRUE(waitUntil([&] { return calendar.kind() == "details"; }, 3000));
    auto* title = findItem(calendar.window()->content().item(), QStringLiteral("eventTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("textFormat").toInt(), Qt::PlainText);
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(windowID).boundingRect().height() == 269; }));
    saveShot(QRect(window.topLeft(), QSize(211, 269)), QStringLiteral("calendar-details.png"));
    saveInBothAppearances(QRect(window.topLeft(), QSize(211, 269)), QStringLiteral("calendar-details"));
    auto* join = findItem(calendar.window()->content().item(), QStringLiteral("joinButton"));
    ASSERT_NE(join, nullptr);
    pointerTo(window.topLeft() + join->mapToScene(QPointF(join->width() / 2, join->height() / 2)).toPoint(), true);
    EXPECT_TRUE(waitUntil([&] { return meetings.size() == 1; }, 3000));

    // Escape walks back to the agenda, whose row of the event takes the focus again: Return
    // opens it once more, now with the back control focused, and Return goes back.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(waitUntil([&] { return model.calendarScreen() == RightPanelCalendarScreen::agenda; }, 3000));
    ASSERT_TRUE(waitUntil([&] { return model.calendarFocus && model.calendarFocus->eventID == "review"; }, 3000));
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil([&] { return model.calendarScreen() == RightPanelCalendarScreen::details("review"); }, 3000));
    ASSERT_TRUE(waitUntil([&] {
        return model.calendarFocus && model.calendarFocus->kind == RightPanelCalendarFocus::Kind::back;
    }, 3000));
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil([&] { return model.calendarScreen() == RightPanelCalendarScreen::agenda; }, 3000));
    // The new-event sheet with a refused save.
    model.openCalendarNewEvent(model.calendarSession());
    ASSERT_TRUE(waitUntil([&] { return calendar.kind() == "newEvent"; }, 3000));
    // Typed and added as a user does: the refusal shows under the filled-in sheet.
    auto* add = findItem(calendar.window()->content().item(), QStringLiteral("addButton"));
    ASSERT_NE(add, nullptr);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("Planning")});
    ASSERT_TRUE(waitUntil([&] { return add->isEnabled(); }, 3000));
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil([&] { return !calendar.newEventError().isEmpty(); }, 3000));
    ASSERT_EQ(calendar.newEventError(), "That calendar can't take new events.");
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(windowID).boundingRect().height() == 308; }));
    window = probe.rootGeometry(windowID);
    saveInBothAppearances(QRect(window.topLeft(), QSize(211, 308)), QStringLiteral("calendar-new-event-error"));
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(waitUntil([&] { return model.calendarScreen() == RightPanelCalendarScreen::agenda; }, 3000));
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(waitUntil([&] { return !model.calendarScreen(); }, 3000));
    EXPECT_TRUE(waitUntil([&] { return probe.activeWindow() == client.id; }, 3000)) << "the keyboard is back";
    EXPECT_TRUE(waitUntil([&] { return !probe.isViewable(windowID); }, 3000)) << "gone after the closing delay";
    EXPECT_FALSE(calendar.cardFrame());

    panel.hideImmediately();
}

TEST(RightPanelDetailsX11, NewEventSheetTypedAndAddedWritesOneFile)
{
    X11Probe probe {x11Session().display()};
    ASSERT_TRUE(probe.isConnected());
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkpath(QStringLiteral("work/team"));
    QFile name(QDir(root.path()).filePath(QStringLiteral("work/team/displayname")));
    ASSERT_TRUE(name.open(QIODevice::WriteOnly));
    name.write("Team");
    name.close();
    VdirCalendarSource::Access access;
    access.folder = [&root]() -> std::optional<QString> { return root.path(); };
    access.storeFolder = [](const QString&) {};
    access.chooseFolder = [](const QString&, std::function<void(std::optional<QString>)> answer) { answer(std::nullopt); };
    access.ownerAddresses = [] { return QStringList(); };
    auto source = std::make_shared<VdirCalendarSource>(access);
    QCoro::waitFor(source->reload());

    RealRightPanel right({W::aiUsage, W::calendar});
    SidePanelController& panel = right.panel;
    SettingsModel& settings = right.settings;
    CalendarSettings calendarSettings = settings.calendar();
    calendarSettings.showDetailOnClick = true;
    settings.setCalendar(calendarSettings);
    RightPanelModel& model = right.wire(false); // screens fade here
    model.calendarCreator = source;
    SidePanelController left(PanelSide::left, true, &right.presentation, &right.engine, QUrl(), SidePanelController::kLeftSize);
    NativeMenuTracker menus;
    KeyboardActivityTracker keyboard;
    QElapsedTimer uptime;
    uptime.start();
    keyboard.clock = [&uptime] { return uptime.elapsed() / 1000.0; };
    qApp->installEventFilter(&keyboard);
    PanelGuards guards(&left, &panel, &menus, &keyboard);
    guards.uptimeSeconds = keyboard.clock;
    guards.setRightPanelModel(&model);
    RightPanelDetailsWiring details(model, settings);
    details.followSettings();
    details.wireCalendar(panel, right.engine, right.shaping, guards, &X11KeyWindowSystem::shared());
    RightPanelCalendarController& calendar = *details.calendar();

    model.setLiveCalendar(agenda());
    panel.showImmediately();
    ASSERT_TRUE(waitUntil([&] { return panel.panel()->isVisible(); }));
    model.sectionsContainerFrame = QRectF(0, 0, 340, 900);
    model.calendarDrawnTop = 200;
    model.updateCalendarWidgetFrame();
    model.openCalendarAgenda();
    ASSERT_TRUE(model.canCreateCalendarEvents());
    model.openCalendarNewEvent(model.calendarSession());
    ASSERT_EQ(calendar.kind(), "newEvent");
    ASSERT_TRUE(waitUntil([&] { return calendar.window()->isActive(); }, 5000));
    ASSERT_NE(calendar.window()->content().item(), nullptr) << calendar.window()->content().errorText().toStdString();
    auto* add = findItem(calendar.window()->content().item(), QStringLiteral("addButton"));
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->isEnabled()) << "no title yet";

    // Typed into the title field; Return adds the event.
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("  Team; sync  ")});
    ASSERT_TRUE(waitUntil([&] { return add->isEnabled(); }, 3000));
    EXPECT_EQ(guards.protection(PanelSide::right).reason, "the panel or a companion is being typed in");
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitUntil([&] { return model.calendarScreen() == RightPanelCalendarScreen::agenda; }, 3000))
        << calendar.newEventError().toStdString();
    const QStringList files = QDir(QDir(root.path()).filePath(QStringLiteral("work/team")))
                                  .entryList({QStringLiteral("*.ics")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QCoro::waitFor(source->reload());
    const QDateTime now = QDateTime::currentDateTime();
    const auto records = source->events(now.addDays(-1), now.addDays(2));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, "Team; sync");
    EXPECT_EQ(records[0].start.secsTo(records[0].end), 3600);
    qApp->removeEventFilter(&keyboard);
    panel.hideImmediately();
}

// A dock of another client along the screen's right and top edges that reserves room there
// (_NET_WM_STRUT_PARTIAL), as a task bar that appears or grows does; the window manager takes
// that room out of the work area.
class EdgeDock {
public:
    explicit EdgeDock(const X11Probe& probe)
        : m_probe(probe)
        , m_id(xcb_generate_id(probe.connection()))
    {
        xcb_connection_t* c = m_probe.connection();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        m_size = QSize(screen->width_in_pixels, screen->height_in_pixels);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_id, m_probe.root(), static_cast<int16_t>(m_size.width() - 8), 0, 8, 8,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const std::uint32_t dock = m_probe.atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_id, m_probe.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
        reserve(0, 0);
        xcb_map_window(c, m_id);
        xcb_flush(c);
    }
    ~EdgeDock()
    {
        xcb_destroy_window(m_probe.connection(), m_id);
        xcb_flush(m_probe.connection());
    }
    EdgeDock(const EdgeDock&) = delete;
    EdgeDock& operator=(const EdgeDock&) = delete;

    void reserve(int right, int top)
    {
        const auto width = static_cast<std::uint32_t>(m_size.width());
        const auto height = static_cast<std::uint32_t>(m_size.height());
        // left, right, top, bottom, then the start and end of each along its edge.
        const std::uint32_t strut[12] = {0, static_cast<std::uint32_t>(right), static_cast<std::uint32_t>(top), 0, 0, 0, 0,
                                         height - 1, 0, width - 1, 0, 0};
        xcb_change_property(m_probe.connection(), XCB_PROP_MODE_REPLACE, m_id, m_probe.atom("_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, strut);
        xcb_flush(m_probe.connection());
    }
    QSize screenSize() const { return m_size; }

private:
    const X11Probe& m_probe;
    const std::uint32_t m_id;
    QSize m_size;
};

TEST(RightPanelDetailsX11, BothCardsFollowThePanelWhenTheWorkAreaMovesIt)
{
    X11Probe probe {x11Session().display()};
    ASSERT_TRUE(probe.isConnected());
    RealRightPanel right;
    SidePanelController& panel = right.panel;
    right.settings.setAIUsage(AIUsageSettings::standard());
    CalendarSettings calendarSettings = right.settings.calendar();
    calendarSettings.showDetailOnClick = true;
    right.settings.setCalendar(calendarSettings);
    RightPanelModel& model = right.wire();
    // As the app does: the panel goes on the display under the pointer and is placed again on
    // every change of a screen's work area.
    panel.setDisplayPlacement(SidePanelController::DisplayPlacement::live());
    PanelDisplayChangeHandler displays;
    displays.add(PanelSide::right, &panel);
    const Subscription workAreaChanges(QObject::connect(QGuiApplication::primaryScreen(), &QScreen::availableGeometryChanged,
                                                        [&displays] { displays.displaysChanged(currentDisplays()); }));
    NativeMenuTracker menus;
    KeyboardActivityTracker keyboard;
    PanelGuards guards(nullptr, &panel, &menus, &keyboard);
    RightPanelDetailsWiring details(model, right.settings);
    details.followSettings();
    details.wireDetails(panel, right.engine, right.shaping, guards);
    details.wireCalendar(panel, right.engine, right.shaping, guards, &X11KeyWindowSystem::shared());
    const auto detailsID = static_cast<std::uint32_t>(details.details()->window()->winId());
    const auto calendarID = static_cast<std::uint32_t>(details.calendar()->window()->winId());
    const auto panelID = static_cast<std::uint32_t>(panel.panel()->winId());

    EdgeDock dock(probe);
    model.setLiveUsage(std::vector {codexRing(false)});
    model.setLiveCalendar(agenda());
    panel.showImmediately();
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(detailsID); }));
    model.updateUsageRowFrame(QRectF(20, 120, 300, 60));
    model.updateSectionsViewport(QRectF(0, 0, 340, 700));
    model.setDetailsFocus("live.ring.codex", true);
    ASSERT_EQ(details.details()->kind(), "aiUsage");

    // The dock grows along the right edge, then a bar along the top, then it goes: every step
    // moves the panel, and the card is beside it after each, 8 points left of it, its top
    // `belowPanelTop` under the panel's.
    struct Step {
        int right;
        int top;
    };
    const QSize screen = dock.screenSize();
    const auto follow = [&](std::uint32_t card, int belowPanelTop, const QString& shot) {
        QRect previous = probe.rootGeometry(panelID);
        for (const Step step : {Step {48, 0}, Step {96, 0}, Step {96, 64}, Step {0, 0}}) {
            SCOPED_TRACE(QStringLiteral("right %1, top %2").arg(step.right).arg(step.top).toStdString());
            dock.reserve(step.right, step.top);
            const int centredTop = step.top + (screen.height() - step.top - 675) / 2;
            ASSERT_TRUE(waitUntil([&] {
                const QRect now = probe.rootGeometry(panelID);
                return now.right() + 1 == screen.width() - step.right && std::abs(now.top() - centredTop) <= 1;
            }, 5000)) << "the panel at the work area's right edge, centred in it";
            const QRect panelRect = probe.rootGeometry(panelID);
            EXPECT_NE(panelRect, previous) << "each step moves the panel";
            previous = panelRect;
            ASSERT_TRUE(waitUntil([&] {
                const QRect window = probe.rootGeometry(card);
                return window.right() + 1 == panelRect.left() - 8 && window.top() == panelRect.top() + belowPanelTop;
            }, 3000)) << "card at " << probe.rootGeometry(card).left() << "," << probe.rootGeometry(card).top()
                      << ", panel at " << panelRect.left() << "," << panelRect.top();
            if (step.right > 0 && step.top > 0) {
                // The card beside the moved panel, and the room the dock keeps at the edges.
                const QRect window = probe.rootGeometry(card);
                saveShot(QRect(QPoint(window.left() - 8, 0), QPoint(screen.width() - 1, panelRect.bottom())), shot);
            }
        }
    };
    // The ring's card: 16 above the ring row, 120 under the panel's top.
    follow(detailsID, 104, QStringLiteral("details-following-panel.png"));
    EXPECT_EQ(probe.rootGeometry(detailsID).size(), QSize(211, 183));

    // The calendar card: 4 above the calendar widget, 400 under the panel's top.
    model.setDetailsFocus("live.ring.codex", false);
    model.sectionsContainerFrame = QRectF(0, 0, 340, 900);
    model.calendarDrawnTop = 400;
    model.updateCalendarWidgetFrame();
    model.openCalendarAgenda();
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(calendarID); }, 5000));
    follow(calendarID, 396, QStringLiteral("calendar-following-panel.png"));
    EXPECT_TRUE(model.calendarScreen()) << "still open: the moves took nothing from it";
    panel.hideImmediately();
}

} // namespace
} // namespace brenlux::test
