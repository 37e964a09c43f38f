// The right panel's views over a real model on the offscreen platform (software scene graph):
// what each section shows for the model's values, and the model calls their clicks make.
#include "RightPanelFixtures.h"

#include "right_panel/details/DetailsCardContent.h"
#include "right_panel/views/RightPanelViewData.h"
#include "right_panel/views/RightPanelViews.h"
#include "right_panel/ActivityHeatmap.h"
#include "panels/ForcedAppearance.h"
#include "ui/DesignTokens.h"
#include "ui/Kit.h"
#include "ui/QmlHarness.h"
#include "support/AccessibleElements.h"
#include "support/SteppedAnimations.h"
#include "support/TestEnvironment.h"

#include <QAccessible>
#include <QDir>
#include <QPainter>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using W = SettingsWidget;

constexpr auto kView = R"(
import QtQuick
import Brenlux.RightPanel
RightPanelView { width: 317; height: 675; rightPanelModel: panelModel }
)";

QString accessibleName(QQuickItem* item)
{
    return QQmlProperty(item, QStringLiteral("Accessible.name"), qmlContext(item)).read().toString();
}

// A right panel view over a model rig; `prepare` fills the model before the view is made.
struct ViewRig {
    ModelRig& rig;
    QmlHarness harness;
    QQuickItem* root = nullptr;

    explicit ViewRig(ModelRig& modelRig)
        : rig(modelRig)
    {
        prepareRightPanelViews(harness.engine());
        harness.engine().rootContext()->setContextProperty(QStringLiteral("panelModel"), rig.model.get());
        root = harness.load(QString::fromLatin1(kView), QSize(317, 675), [](QQuickWindow& window) { forceDarkAppearance(window); });
        settle();
    }

    void settle() const
    {
        harness.grab();
        QCoreApplication::processEvents();
    }
    QQuickItem* find(const QString& name) const { return harness.find(name); }
    QQuickItem* findIn(QQuickItem* item, const QString& name) const { return QmlHarness::findIn(item, name); }
    QQuickItem* row(W widget) const { return find(QStringLiteral("row-") + toText(widget)); }
    bool present(W widget) const { return row(widget) && row(widget)->isVisible(); }
    void click(QQuickItem* item, QPointF offset = {}) const
    {
        ASSERT_NE(item, nullptr);
        settle();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) + offset;
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, centre.toPoint());
    }
    RightPanelViewData* viewData() const { return root->property("viewData").value<RightPanelViewData*>(); }
};

TEST(RightPanelView, EmptyStateAndCustomizeButton)
{
    {
        // Customizing is offered only when widgets can be both added and removed.
        ModelRig rig(std::vector<W> {});
        rig.model->addWidget = [](W) {};
        ViewRig view(rig);
        ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
        EXPECT_FALSE(view.find("footerAdd")->isEnabled());
    }
    ModelRig rig(std::vector<W> {});
    rig.model->addWidget = [](W) {};
    rig.model->removeWidget = [](W) {};
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    EXPECT_TRUE(view.find("rightPanelEmptyState")->isVisible());
    EXPECT_FALSE(view.find("rightPanelScroll")->isVisible());
    for (W widget : SettingsWidgets::renderable) {
        EXPECT_FALSE(view.present(widget));
    }
    view.click(view.find("footerAdd"));
    EXPECT_TRUE(rig.model->isCustomizing());
    view.settle();
    EXPECT_TRUE(view.find("rightPanelPopover")->isVisible());
    EXPECT_EQ(view.find("rightPanelContent")->findChild<QObject*>("popoverBlur")->property("visible").toBool(), true)
        << "the content behind the popover is blurred";
    // A click outside the popover ends customizing.
    QTest::mouseClick(view.harness.window(), Qt::LeftButton, {}, QPoint(60, 300));
    EXPECT_FALSE(rig.model->isCustomizing());
}

TEST(RightPanelView, SetupCardIsExactly100TallAndActsOnTheFirstClick)
{
    ModelRig rig({W::aiUsage, W::calendar});
    std::vector<RightPanelSetup> performed;
    rig.model->performSetup = [&performed](const RightPanelSetup& setup) { performed.push_back(setup); };
    rig.model->setSetups({{W::aiUsage, RightPanelSetup::claude()}, {W::calendar, RightPanelSetup::calendar(true)}});
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    for (W widget : {W::aiUsage, W::calendar}) {
        SCOPED_TRACE(toText(widget).toStdString());
        QQuickItem* card = view.findIn(view.row(widget), "setupCard");
        ASSERT_NE(card, nullptr);
        EXPECT_DOUBLE_EQ(card->height(), 100);
        EXPECT_DOUBLE_EQ(view.row(widget)->height(), 100);
        QQuickItem* message = view.findIn(card, "setupMessage");
        EXPECT_LE(message->property("lineCount").toInt(), 2);
    }
    // The first section is the Claude card: 12 below the title.
    EXPECT_DOUBLE_EQ(view.row(W::aiUsage)->y(), 12);
    EXPECT_DOUBLE_EQ(view.row(W::calendar)->y(), 12 + 100 + 18);
    view.click(view.findIn(view.row(W::calendar), "setupAction"));
    ASSERT_EQ(performed.size(), 1u);
    EXPECT_EQ(performed.front(), RightPanelSetup::calendar(true));
}

TEST(RightPanelView, RingsSpacingLabelsAndTheUsageRowFrame)
{
    struct Case {
        int rings;
        double pitch;
    };
    for (const Case& c : {Case {1, 60.25}, Case {5, 60.25}, Case {6, 48.2}, Case {7, 44}}) {
        SCOPED_TRACE(c.rings);
        ModelRig rig({W::aiUsage});
        std::vector<UsageRing> rings;
        for (int i = 0; i < c.rings; ++i) {
            rings.push_back(ring(QStringLiteral("r%1").arg(i), 0.1 * i));
        }
        rig.model->setLiveUsage(rings);
        ViewRig view(rig);
        ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
        QQuickItem* last = view.find(QStringLiteral("ringHost-%1").arg(c.rings - 1));
        ASSERT_NE(last, nullptr);
        EXPECT_NEAR(last->x(), c.pitch * (c.rings - 1), 1e-6);
        EXPECT_DOUBLE_EQ(view.row(W::aiUsage)->height(), 67);
        ASSERT_TRUE(rig.model->aiUsageTopInWindow());
    }

    ModelRig rig({W::aiUsage});
    UsageRing unknown = ring("u", 0.7);
    unknown.isUnknown = true;
    rig.model->setLiveUsage(std::vector {unknown, ring("full", 1.3)});
    rig.model->setRingDisplay({UsagePercentageMode::remaining, true});
    std::map<QString, double> arcs;
    rig.model->ringArcObserver = [&arcs](const QString& id, double end) { arcs[id] = end; };
    rig.model->setRingFillWithoutAnimation(1);
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    QQuickItem* first = view.find("ringHost-0");
    EXPECT_EQ(view.findIn(first, "ringLabel")->property("text").toString(), QString::fromUtf8("\u2014"));
    EXPECT_EQ(accessibleName(first), "usage not known");
    EXPECT_FALSE(view.findIn(first, "ringArc")->isVisible()) << "an unknown ring is never full";
    EXPECT_EQ(view.findIn(view.find("ringHost-1"), "ringLabel")->property("text").toString(), "0%");
    EXPECT_EQ(arcs["live.ring.u"], 0);
    EXPECT_EQ(arcs["live.ring.full"], 0);
    // Without the label the ring is exactly 44 × 44.
    rig.model->setRingDisplay({UsagePercentageMode::used, false});
    view.settle();
    QQuickItem* ringView = view.findIn(view.find("ringHost-1"), "usageRing");
    EXPECT_DOUBLE_EQ(ringView->width(), 44);
    EXPECT_DOUBLE_EQ(ringView->height(), 44);
    EXPECT_EQ(arcs["live.ring.full"], 1);
    // Fill 0 draws no arc whatever the fraction.
    rig.model->setRingFillWithoutAnimation(0);
    view.settle();
    EXPECT_EQ(arcs["live.ring.full"], 0);
}

// The arc's drawn end moves frame by frame under the model's animations: the fill growing in
// when the panel opens, then the mode swapping the arc to its complement.
TEST(RightPanelView, RingArcMovesFrameByFrameUnderTheModelsAnimations)
{
    RightPanelOverview snapshot; // the fill grows in over a snapshot's rings
    snapshot.usage = {ring("a", 0.4)};
    ModelRig rig({W::aiUsage}, snapshot);
    std::vector<double> told;
    rig.model->ringArcObserver = [&told](const QString&, double end) { told.push_back(end); };
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), 0) << "no fill, no arc";
    QQuickItem* arc = view.findIn(view.find("ringHost-0"), "ringArc");
    EXPECT_FALSE(arc->isVisible());

    struct Step {
        const char* name;
        std::function<void()> change;
        double end;
    };
    const Step steps[] = {
        {"the fill grows in", [&rig] { rig.model->panelOpening(true); }, 0.4},
        {"the mode swaps the arc", [&rig] { rig.model->setRingDisplay({UsagePercentageMode::remaining, true}); }, 0.6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        SteppedAnimations animations; // a clock of its own from 0 for each animation
        told.clear();
        step.change();
        view.settle();
        for (int frame = 0; frame < 120 && (told.empty() || std::abs(told.back() - step.end) > 1e-9); ++frame) {
            animations.step(16);
            view.settle();
        }
        ASSERT_GE(told.size(), 3u) << "told on every frame";
        EXPECT_NEAR(told.back(), step.end, 1e-9);
        for (std::size_t i = 1; i < told.size(); ++i) {
            EXPECT_GT(told[i], told[i - 1]) << i;
        }
        EXPECT_TRUE(arc->isVisible());
    }
}

TEST(RightPanelView, HeatmapCellsAreRecolouredInPlace)
{
    ModelRig rig({W::activity});
    auto months = std::vector {month("jan", 5), month("feb", 5), month("mar", 5)};
    rig.model->setLiveActivity(months, day(2, 1, 3));
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    QQuickItem* heatmap = view.find("activityHeatmap");
    ASSERT_NE(heatmap, nullptr);
    EXPECT_DOUBLE_EQ(heatmap->height(), 108);
    QQuickItem* third = view.findIn(heatmap, "month-2");
    ASSERT_NE(third, nullptr);
    // 285 wide, 20 for the weekday letters: cell (265 − 20 − 48) / 15.
    const double cell = (265.0 - 20 - 48) / 15;
    EXPECT_NEAR(third->x(), 2 * (16 + 5 * cell + 10), 1e-6);
    QQuickItem* host = view.find("activityDayHost");
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->isVisible());
    EXPECT_NEAR(host->width(), cell, 1e-6);
    EXPECT_DOUBLE_EQ(host->height(), 9);

    // Each cell is drawn in its level's dark colour; a changed day is repainted where it is.
    const auto cellColour = [&view, heatmap, cell](int monthIndex, int week, int row) {
        QQuickItem* cells = view.findIn(view.findIn(heatmap, QStringLiteral("month-%1").arg(monthIndex)), "monthCells");
        const double height = ActivityHeatmap::cellHeight(7);
        const QPointF centre = cells->mapToScene(QPointF(week * (cell + 4) + cell / 2, row * (height + 4) + height / 2));
        return view.harness.grab().pixelColor(centre.toPoint());
    };
    const QStringList levels = Kit::activityIntensityTokens();
    EXPECT_EQ(cellColour(0, 0, 0), tokens::color(levels[0], Appearance::dark));
    months[0].weeks[0][0] = ActivityLevel::full;
    months[2].weeks[4][6] = ActivityLevel::medium;
    rig.model->setLiveActivity(months, day(2, 1, 3));
    view.settle();
    EXPECT_EQ(view.findIn(heatmap, "month-2"), third) << "a changed day keeps every month's item";
    EXPECT_EQ(cellColour(0, 0, 0), tokens::color(levels[4], Appearance::dark));
    EXPECT_EQ(cellColour(2, 4, 6), tokens::color(levels[2], Appearance::dark));
    EXPECT_EQ(cellColour(0, 0, 1), tokens::color(levels[0], Appearance::dark));
    rig.model->setHeatmapDisplay({true, false, true});
    view.settle();
    EXPECT_DOUBLE_EQ(view.find("activityHeatmap")->height(), 87);
}

TEST(RightPanelView, HostsAreReadAsTheirCardsAndRingedOnlyForTheKeyboard)
{
    ModelRig rig({W::aiUsage, W::activity, W::calendar});
    UsageRing claude = ring("claude", 0.4);
    AIUsageDetails details;
    details.serviceName = "Claude";
    details.sessionTitle = "Session";
    details.sessionUsed = std::optional<double>(0.4);
    details.weeklyTitle = "Weekly";
    details.weeklyUsed = 0.25;
    details.lastUsed = "Last used 5 minutes ago";
    claude.details = details;
    rig.model->setLiveUsage(std::vector {claude});
    RightPanelActivityDay today = day(0, 2, 3, QStringLiteral("2026-12-16"));
    today.detail.title = "Wednesday, December 16";
    today.detail.status = "Focused";
    today.detail.activeMinutes = 95;
    today.detail.items = {{"Claude Code", LibraryActivityDayDetail::Sessions {3}}};
    rig.model->setLiveActivity(std::vector {month("jan", 5)}, today);
    rig.model->setLiveCalendar(calendar());
    rig.model->setCalendarPresentation(CalendarPresentation {true, 4, true, true, true, CalendarTimeFormat::twelveHour});
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();

    QQuickItem* ringHost = view.find("ringHost-0");
    const auto card = AIUsageCardContent::make(claude, rig.model->detailVisibility());
    ASSERT_TRUE(card);
    EXPECT_EQ(accessibleName(ringHost), card->accessibilityText());
    EXPECT_TRUE(accessibleName(ringHost).contains("Weekly")) << accessibleName(ringHost).toStdString();
    QQuickItem* dayHost = view.find("activityDayHost");
    EXPECT_EQ(accessibleName(dayHost),
              ActivityDayCardContent::make(today, rig.model->heatmapDisplay().showsProductivityStatus).accessibilityText());
    EXPECT_TRUE(accessibleName(dayHost).startsWith("Wednesday, December 16")) << accessibleName(dayHost).toStdString();

    // With every part of the card hidden, the ring is read as its service and value.
    AIUsageDisplaySettings hidden;
    hidden.visibility = {false, false, false, false, false};
    rig.model->applyAIUsageDisplaySettings(hidden);
    view.settle();
    EXPECT_EQ(accessibleName(ringHost), "Claude usage. 40% used");

    // Each host shows its focus ring for keyboard focus only.
    struct Case {
        const char* host;
        const char* focusRing;
    };
    for (const Case& c : {Case {"ringHost-0", "ringFocusRing"}, Case {"activityDayHost", "dayFocusRing"},
                          Case {"calendarWidgetHost", "calendarFocusRing"}}) {
        SCOPED_TRACE(c.host);
        QQuickItem* host = view.find(QString::fromLatin1(c.host));
        ASSERT_NE(host, nullptr);
        EXPECT_TRUE(host->activeFocusOnTab());
        QQuickItem* focusRing = view.findIn(host, QString::fromLatin1(c.focusRing));
        ASSERT_NE(focusRing, nullptr);
        host->forceActiveFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(host->hasActiveFocus());
        EXPECT_FALSE(focusRing->isVisible()) << "focus from a click draws no ring";
        view.root->forceActiveFocus(Qt::OtherFocusReason);
        host->forceActiveFocus(Qt::TabFocusReason);
        EXPECT_TRUE(focusRing->isVisible());
        view.root->forceActiveFocus(Qt::OtherFocusReason);
        EXPECT_FALSE(focusRing->isVisible());
    }
}

TEST(RightPanelView, OneWidgetCannotBeReorderedButItsDayStillTakesPresses)
{
    struct Case {
        W widget;
        bool tracker;
    };
    for (const Case& c : {Case {W::aiUsage, false}, Case {W::activity, true}, Case {W::music, false}}) {
        SCOPED_TRACE(toText(c.widget).toStdString());
        ModelRig rig({c.widget});
        rig.model->setLiveUsage(std::vector {ring("claude", 0.4)});
        rig.model->setLiveActivity(std::vector {month("jan", 5)}, day(0, 1, 1));
        rig.model->setLiveMusic(track("Song"));
        ViewRig view(rig);
        ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
        EXPECT_FALSE(rig.model->canReorder());
        EXPECT_EQ(view.findIn(view.row(c.widget), "pressTracker")->isVisible(), c.tracker);
        EXPECT_FALSE(view.findIn(view.row(c.widget), "pressSurface")->isVisible());
    }
    // With two widgets that can move, the music card gets its press surface behind the card.
    ModelRig rig({W::aiUsage, W::music});
    rig.model->moveWidget = [](W, int) {};
    rig.model->setLiveUsage(std::vector {ring("claude", 0.4)});
    rig.model->setLiveMusic(track("Song"));
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    EXPECT_TRUE(view.findIn(view.row(W::music), "pressSurface")->isVisible());
    EXPECT_FALSE(view.findIn(view.row(W::music), "pressTracker")->isVisible());
    EXPECT_TRUE(view.findIn(view.row(W::aiUsage), "pressTracker")->isVisible());
}

TEST(RightPanelView, CalendarHostAndTheHeatmapPointer)
{
    ModelRig rig({W::activity, W::calendar});
    rig.model->setLiveActivity(std::vector {month("jan", 5)}, day(0, 2, 3));
    rig.model->activityDayLookup = [](int m, int c, int r) { return std::optional(day(m, c, r)); };
    rig.model->setLiveCalendar(calendar());
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    EXPECT_FALSE(view.find("calendarWidgetHost")->isVisible()) << "the agenda does not open on click";

    rig.model->setCalendarPresentation(CalendarPresentation {true, 4, true, true, true, CalendarTimeFormat::twelveHour});
    view.settle();
    QQuickItem* host = view.find("calendarWidgetHost");
    ASSERT_TRUE(host->isVisible());
    const auto hint = [host] {
        return QQmlProperty(host, QStringLiteral("Accessible.description"), qmlContext(host)).read().toString();
    };
    EXPECT_EQ(hint(), "Shows today's and tomorrow's events");
    rig.model->setCalendarScreen(RightPanelCalendarScreen::agenda);
    view.settle();
    EXPECT_EQ(hint(), "Closes the agenda");
    QMetaObject::invokeMethod(view.viewData(), "calendarAction");
    EXPECT_FALSE(rig.model->calendarScreen());

    // The pointer resting on the day's cell hovers that day; leaving the grid ends it.
    view.settle();
    QQuickItem* dayHost = view.find("activityDayHost");
    ASSERT_TRUE(dayHost->isVisible());
    const QPoint onDay = QmlHarness::centreOf(dayHost);
    QTest::mouseMove(view.harness.window(), onDay - QPoint(30, 0));
    QTest::mouseMove(view.harness.window(), onDay);
    EXPECT_TRUE(rig.model->isPointerOverActivityDay);
    EXPECT_EQ(rig.model->detailsHoverSource(), std::optional<QString>(rig.model->currentActivityDay()->id));
    QTest::mouseMove(view.harness.window(), QPoint(150, 660));
    EXPECT_FALSE(rig.model->isPointerOverActivityDay);
}

TEST(RightPanelView, EventsAndTracksAreDrawnAsPlainText)
{
    ModelRig rig({W::calendar, W::music});
    CalendarSummary summary = calendar("<b>17</b>");
    CalendarDay today;
    today.isToday = true;
    CalendarEvent markup;
    markup.id = "e1";
    markup.title = "<img src=\"http://127.0.0.1:9/x.png\">Standup";
    markup.start = {23, 0};
    markup.end = {1, 0};
    today.events = {markup};
    summary.days = {today};
    summary.month = 13;
    rig.model->setLiveCalendar(summary);
    rig.model->setCalendarPresentation(CalendarPresentation {false, 4, true, true, true, CalendarTimeFormat::twelveHour});
    NowPlaying playing = track("<i>Song</i>");
    playing.artist = "<a href=\"x\">Band</a>";
    playing.controlNote = "<b>note</b>";
    rig.model->setLiveMusic(playing);
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {{"eventTitle", markup.title}, {"dateTitle", "<b>17</b>"}, {"trackTitle", "<i>Song</i>"},
                          {"trackArtist", playing.artist}, {"controlNote", "<b>note</b>"},
                          {"eventTime", "11:00 PM - 1:00 AM"}, {"eventCount", "1 event"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* text = view.find(QString::fromLatin1(c.name));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->property("text").toString(), c.text);
        EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText);
    }
    EXPECT_FALSE(view.find("monthGradient")->isVisible()) << "month 13 has no gradient";
    EXPECT_FALSE(view.find("playbackRow")->isVisible()) << "the note replaces the position";
    EXPECT_DOUBLE_EQ(view.row(W::calendar)->height(), 120);
    EXPECT_DOUBLE_EQ(view.row(W::music)->height(), 86);
}

TEST(RightPanelView, MediaCardButtonsCallTheModel)
{
    ModelRig rig({W::music});
    std::vector<PlayerCommand> commands;
    std::vector<double> seeks;
    int outputs = 0;
    int allows = 0;
    rig.model->musicCommand = [&commands](PlayerCommand c) { commands.push_back(c); };
    rig.model->musicSeek = [&seeks](double f) { seeks.push_back(f); };
    rig.model->musicOutput = [&outputs] { ++outputs; };
    rig.model->musicAllowControl = [&allows] { ++allows; };
    NowPlaying playing = track("Song");
    playing.progress = 1.4;
    rig.model->setLiveMusic(playing);
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    QQuickItem* card = view.find("mediaPlayerCard");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(accessibleName(card), "Song, Artist. Playing");
    EXPECT_EQ(accessibleName(view.find("media-playPause")), "Pause");
    view.click(view.find("media-previous"));
    view.click(view.find("media-playPause"));
    view.click(view.find("media-next"));
    EXPECT_EQ(commands, (std::vector {PlayerCommand::previous, PlayerCommand::playPause, PlayerCommand::next}));
    view.click(view.find("mediaOutput"));
    EXPECT_EQ(outputs, 1);
    QQuickItem* bar = view.find("progressTrack");
    EXPECT_DOUBLE_EQ(view.find("progressFill")->width(), bar->width()) << "progress 1.4 fills the bar";

    // A press in the seek area released 3 points left of it seeks to 0; 5 points outside does
    // nothing; a release inside seeks to the release point.
    QQuickItem* seek = view.find("seekArea");
    const QPointF left = seek->mapToScene(QPointF(0, seek->height() / 2));
    for (const double outside : {3.0, 5.0}) {
        QTest::mousePress(view.harness.window(), Qt::LeftButton, {}, (left + QPointF(10, 0)).toPoint());
        QTest::mouseMove(view.harness.window(), (left - QPointF(outside, 0)).toPoint());
        QTest::mouseRelease(view.harness.window(), Qt::LeftButton, {}, (left - QPointF(outside, 0)).toPoint());
    }
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_EQ(seeks.front(), 0);
    QTest::mousePress(view.harness.window(), Qt::LeftButton, {}, (left + QPointF(10, 0)).toPoint());
    QTest::mouseRelease(view.harness.window(), Qt::LeftButton, {}, (left + QPointF(seek->width() / 2, 0)).toPoint());
    ASSERT_EQ(seeks.size(), 2u);
    EXPECT_NEAR(seeks.back(), 0.5, 0.05);

    playing.progress = -0.1;
    playing.isPlaying = false;
    playing.elapsed = "0:02"; // the per-second update
    QQuickItem* row = view.row(W::music);
    rig.model->setLiveMusic(playing);
    view.settle();
    EXPECT_EQ(view.row(W::music), row);
    EXPECT_EQ(view.find("mediaPlayerCard"), card) << "a new second keeps the card";
    EXPECT_DOUBLE_EQ(view.find("progressFill")->width(), 0);
    EXPECT_EQ(accessibleName(view.find("media-playPause")), "Play");
    view.click(view.find("media-playPause"));
    EXPECT_EQ(commands.back(), PlayerCommand::playPause);

    playing.controlsBlocked = true;
    playing.controlNote = "A note";
    rig.model->setLiveMusic(playing);
    view.settle();
    QQuickItem* link = view.find("allowControlLink");
    EXPECT_TRUE(link->isVisible()) << "the link wins over the note";
    EXPECT_FALSE(view.find("controlNote")->isVisible());
    EXPECT_EQ(accessibleName(link), "Allow Brenlux to control the player in Settings");
    view.click(link);
    EXPECT_EQ(allows, 1);

    // Without a command action the buttons are bare symbols and the card says so.
    rig.model->musicCommand = nullptr;
    rig.model->setLiveMusic(track("Other"));
    view.settle();
    EXPECT_EQ(accessibleName(view.find("mediaPlayerCard")), "Other, Artist. Playing. Playback controls not available yet");
    const auto before = commands.size();
    view.click(view.find("media-next"));
    EXPECT_EQ(commands.size(), before);

    rig.model->setLiveMusic(std::nullopt);
    view.settle();
    EXPECT_DOUBLE_EQ(view.row(W::music)->height(), 100);
    EXPECT_TRUE(view.find("mediaPlayerEmptyCard")->isVisible());
}

TEST(RightPanelView, LiftedWidgetAndItsDropMark)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "motion");
        SettingsRig rig;
        rig.reduce = reduce;
        ViewRig view(rig);
        ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
        // The AI usage row (67) lifted and dragged down past the activity row (108).
        RightPanelWidgetPress press;
        press.widget = W::aiUsage;
        press.from = 0;
        press.items = rig.model->widgets();
        press.phase = RightPanelWidgetPress::Phase::lifted;
        press.translation = 130;
        rig.model->setPress(press);
        view.settle();
        QQuickItem* row = view.row(W::aiUsage);
        QQuickItem* mark = view.find("rightPanelDropMark");
        ASSERT_TRUE(mark->isVisible());
        if (reduce) {
            EXPECT_DOUBLE_EQ(row->opacity(), 0.55);
            EXPECT_DOUBLE_EQ(row->scale(), 1);
            EXPECT_EQ(view.findIn(row, "liftPlate")->opacity(), 0);
            EXPECT_TRUE(view.find("dropLine")->isVisible());
            EXPECT_DOUBLE_EQ(mark->height(), 2);
            // The line in the gap under the activity row: 12 + 67 + 18 + 108 + 9 − 1.
            EXPECT_DOUBLE_EQ(mark->y(), 12 + 67 + 18 + 108 + 9 - 1);
        } else {
            EXPECT_DOUBLE_EQ(row->opacity(), 1);
            EXPECT_TRUE(QTest::qWaitFor([row] { return row->scale() == 1.02; }, 5000)) << "the lift's spring ends raised";
            EXPECT_EQ(view.findIn(row, "liftPlate")->opacity(), 1);
            EXPECT_TRUE(view.find("dropOutline")->isVisible());
            EXPECT_DOUBLE_EQ(mark->height(), 67 + 8);
            // The outline's bottom meets the target's bottom: 12 + (85 + 108 − 67) − 4.
            EXPECT_DOUBLE_EQ(mark->y(), 12 + 85 + 108 - 67 - 4);
        }
        EXPECT_EQ(row->z(), 1);
        rig.model->setPress(std::nullopt);
        view.settle();
        EXPECT_FALSE(view.find("rightPanelDropMark")->isVisible());
    }
}

TEST(RightPanelView, AssistiveTechnologyMovesAWidget)
{
    SettingsRig rig;
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(view.row(W::activity));
    ASSERT_TRUE(row && row->actionInterface());
    EXPECT_EQ(row->text(QAccessible::Name), "Activity");
    row->actionInterface()->doAction(QAccessibleActionInterface::scrollDownAction());
    EXPECT_EQ(rig.model->widgets(), (std::vector {W::aiUsage, W::calendar, W::activity, W::music}));
    view.settle();
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(view.row(W::aiUsage));
    first->actionInterface()->doAction(QAccessibleActionInterface::scrollUpAction());
    EXPECT_EQ(rig.model->widgets().front(), W::aiUsage) << "the first widget cannot move up";
}

TEST(RightPanelView, GeometryReachesTheModel)
{
    SettingsRig rig;
    std::map<W, double> placed;
    rig.model->placementObserver = [&placed](W widget, double y) { placed[widget] = y; };
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    rig.model->setRingFillWithoutAnimation(1); // a change: rows report again
    view.settle();
    ASSERT_TRUE(rig.model->sectionsContainerFrame);
    ASSERT_TRUE(rig.model->sectionsViewport());
    const QRectF stack = *rig.model->sectionsContainerFrame;
    QQuickItem* stackItem = view.find("rightPanelStack");
    const QPointF origin = stackItem->mapToScene(QPointF(0, 0));
    EXPECT_DOUBLE_EQ(stack.x(), origin.x());
    EXPECT_DOUBLE_EQ(stack.y(), origin.y());
    EXPECT_DOUBLE_EQ(stack.width(), 285);
    ASSERT_TRUE(rig.model->activityDrawnTop);
    EXPECT_DOUBLE_EQ(*rig.model->activityDrawnTop, 12 + 67 + 18);
    ASSERT_TRUE(rig.model->activityTopInWindow());
    EXPECT_DOUBLE_EQ(*rig.model->activityTopInWindow(), origin.y() + 12 + 67 + 18);
    EXPECT_DOUBLE_EQ(*rig.model->calendarDrawnTop, 12 + 67 + 18 + 108 + 18);
    EXPECT_DOUBLE_EQ(placed[W::music], 12 + 67 + 18 + 108 + 18 + 120 + 18);
    ASSERT_TRUE(rig.model->activityGridInsetDrawn());
    EXPECT_DOUBLE_EQ(*rig.model->activityGridInsetDrawn(), 20);
}

// Turning the weekday letters off slides the grid from 20 to 0: every drawn inset reaches the
// model's observer with the day's frame laid out for it, and an unchanged inset is not told again.
TEST(RightPanelView, GridInsetSlideReachesTheModelFrameByFrame)
{
    SteppedAnimations animations;
    SettingsRig rig;
    std::vector<std::pair<double, std::optional<QRectF>>> told;
    rig.model->activityGridInsetObserver = [&told](double inset, std::optional<QRectF> dayFrame) {
        told.emplace_back(inset, dayFrame);
    };
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    ASSERT_EQ(told.size(), 1u) << "the first drawn inset";
    EXPECT_DOUBLE_EQ(told.front().first, 20);
    EXPECT_TRUE(told.front().second);
    told.clear();
    rig.model->setRingFillWithoutAnimation(1); // a change that leaves the inset where it is
    view.settle();
    EXPECT_TRUE(told.empty());
    ASSERT_TRUE(rig.model->activityDayFrame());
    const QRectF start = *rig.model->activityDayFrame();

    ActivityHeatmapDisplay display = rig.model->heatmapDisplay();
    display.showsWeekdayLabels = false;
    rig.model->setHeatmapDisplay(display);
    view.settle();
    for (int frame = 0; frame < 120 && (told.empty() || told.back().first > 0); ++frame) {
        animations.step(16);
        view.settle();
    }
    ASSERT_GE(told.size(), 3u) << "the slide is told frame by frame";
    EXPECT_DOUBLE_EQ(told.back().first, 0);
    for (std::size_t i = 0; i < told.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [inset, frame] = told[i];
        EXPECT_TRUE(i == 0 ? inset < 20 : inset < told[i - 1].first);
        ASSERT_TRUE(frame);
        EXPECT_NEAR(frame->x(), start.x() - 20 + inset, 1e-9) << "the day's cell moves with the grid";
        EXPECT_DOUBLE_EQ(frame->y(), start.y());
    }
    ASSERT_TRUE(rig.model->activityGridInsetDrawn());
    EXPECT_DOUBLE_EQ(*rig.model->activityGridInsetDrawn(), 0);
    ASSERT_TRUE(rig.model->activityDayFrame());
    EXPECT_EQ(*rig.model->activityDayFrame(), *told.back().second);
}

} // namespace
} // namespace brenlux::test

namespace brenlux::test {
namespace {

// The whole panel filled: six rings (every accent, one unknown), twelve weeks of activity, the
// day's events and a playing track over a light cover; saved for people to look at.
TEST(RightPanelView, DrawnFilled)
{
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    ModelRig rig({W::aiUsage, W::activity, W::calendar, W::music});
    fillPanel(*rig.model);
    NowPlaying playing = *rig.model->liveMusic();
    rig.model->setRingFillWithoutAnimation(1);
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    QTest::qWait(100);
    QImage image = view.harness.grab();
    EXPECT_TRUE(image.save(folder + QStringLiteral("/right-panel-filled-offscreen.png")));
    EXPECT_TRUE(view.viewData()->music().value(QStringLiteral("darkText")).toBool());

    playing.isPlaying = false;
    playing.artwork = makeArtworkImage(QStringLiteral("dark|cover"), coverImage(QColor(30, 40, 90), QColor(10, 10, 30)));
    rig.model->setLiveMusic(playing);
    view.settle();
    QTest::qWait(100);
    image = view.harness.grab();
    EXPECT_TRUE(image.save(folder + QStringLiteral("/right-panel-filled-paused-offscreen.png")));
    EXPECT_FALSE(view.viewData()->music().value(QStringLiteral("darkText")).toBool());
}

// A screen reader walking the panel is given what is on screen and nothing else: not the
// buttons of the closed customize popover, not the footer buttons of the other layout, not the
// "allow control" link while the player can be controlled.
TEST(RightPanelView, OnlyWhatIsOnScreenReachesAssistiveTechnology)
{
    SettingsRig rig;
    fillPanel(*rig.model);
    ViewRig view(rig);
    ASSERT_NE(view.root, nullptr) << view.harness.lastError().toStdString();
    EXPECT_EQ(accessibilityFaults(view.harness.window()), std::vector<std::string> {}) << "filled";

    view.click(view.find("footerAdd"));
    ASSERT_TRUE(rig.model->isCustomizing());
    view.settle();
    rig.model->endCustomizing();
    ASSERT_TRUE(waitUntil([&] {
        view.settle();
        QQuickItem* popover = view.find("rightPanelPopover");
        return popover == nullptr || !popover->isVisible();
    }));
    EXPECT_EQ(accessibilityFaults(view.harness.window()), std::vector<std::string> {}) << "after customizing";
}

} // namespace
} // namespace brenlux::test
