// The kit's interaction rules on real Qt Quick windows: outside clicks and their exclusions,
// hover tracking, keyboard-only focus, the search field with its anchor, the footer, the
// first-click controls and dragging in a reorder list.
#include "QmlHarness.h"

#include "support/TestEnvironment.h"
#include "ui/HoverTracker.h"
#include "ui/KeyboardOnlyFocus.h"
#include "ui/Kit.h"
#include "ui/OutsideClick.h"
#include "ui/PanelSearchAnchor.h"
#include "ui/WindowEventMonitor.h"

#include <QCursor>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::QmlHarness;

namespace {

void typeText(QWindow* window, const QString& text)
{
    for (const QChar c : text) {
        QTest::keyClick(window, c.toLatin1());
    }
}

QString doc(const QString& body)
{
    return QStringLiteral("import QtQuick\nimport Brenlux.Ui\n") + body;
}

void clickAt(QmlHarness& h, QPoint point)
{
    QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, point);
}

void click(QmlHarness& h, QQuickItem* item)
{
    clickAt(h, QmlHarness::centreOf(item));
}

} // namespace

TEST(InteractionQml, OutsideClicksDismissButNotInsideOrOnAMarker)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Item {
    width: 400; height: 300
    property int dismissals: 0
    property int buttonClicks: 0
    Rectangle { objectName: "piece"; x: 10; y: 10; width: 100; height: 100
        PanelOutsideClickDismissal { anchors.fill: parent; onOutsideClick: root.dismissals++ } }
    Item { objectName: "toggle"; x: 200; y: 10; width: 40; height: 40
        PanelClickExclusion { anchors.fill: parent } }
    PanelOutlinedButton { objectName: "other"; x: 200; y: 200; text: "Other"; onClicked: root.buttonClicks++ }
    id: root
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    click(h, h.find("piece"));
    click(h, h.find("toggle"));
    EXPECT_EQ(root->property("dismissals").toInt(), 0);

    // A click on another control both dismisses and presses that control.
    click(h, h.find("other"));
    EXPECT_EQ(root->property("dismissals").toInt(), 1);
    EXPECT_EQ(root->property("buttonClicks").toInt(), 1);

    // Mouse-up, moves and keys never dismiss.
    QTest::mouseMove(h.window(), QPoint(300, 150));
    QTest::mouseRelease(h.window(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
    QTest::keyClick(h.window(), Qt::Key_A);
    EXPECT_EQ(root->property("dismissals").toInt(), 1);

    // A marker in another window at the same coordinates does not exclude.
    QmlHarness other;
    ASSERT_TRUE(other.load(doc("Item { width: 400; height: 300\n PanelClickExclusion { x: 300; y: 250; width: 50; height: 50 } }")));
    clickAt(h, QPoint(320, 270));
    EXPECT_EQ(root->property("dismissals").toInt(), 2);
    // ... and clicks in that other window never dismiss.
    clickAt(other, QPoint(20, 20));
    EXPECT_EQ(root->property("dismissals").toInt(), 2);
}

TEST(InteractionQml, DismissalMonitorsOnlyWhileInAWindow)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Item {
    width: 300; height: 200
    property int dismissals: 0
    PanelOutsideClickDismissal { objectName: "monitor"; width: 50; height: 50; onOutsideClick: parent.dismissals++ }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    auto* monitor = qobject_cast<PanelOutsideClickDismissal*>(h.find("monitor"));
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(monitor->isMonitoring());
    monitor->setParentItem(nullptr);
    EXPECT_FALSE(monitor->isMonitoring());
    clickAt(h, QPoint(200, 150));
    EXPECT_EQ(root->property("dismissals").toInt(), 0);
    monitor->setParentItem(root);
    EXPECT_TRUE(monitor->isMonitoring());
    clickAt(h, QPoint(200, 150));
    EXPECT_EQ(root->property("dismissals").toInt(), 1);
}

TEST(InteractionQml, HoverTrackerFollowsThePointerAndLetsClicksThrough)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Item {
    width: 300; height: 200
    property var reports: []
    property int clicks: 0
    MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }
    PanelHoverTracker { objectName: "tracker"; x: 50; y: 50; width: 100; height: 60
        onHoverChanged: function (inside) { parent.reports = parent.reports.concat([inside]) } }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    auto* tracker = qobject_cast<PanelHoverTracker*>(h.find("tracker"));
    ASSERT_TRUE(tracker);
    QPointF pointer(-100, -100);
    tracker->setPointerSource([&] { return QPointF(h.window()->mapToGlobal(pointer.toPoint())); });

    const auto moveTo = [&](QPoint point) {
        pointer = point;
        QTest::mouseMove(h.window(), point);
    };
    moveTo(QPoint(100, 80));
    EXPECT_TRUE(tracker->isInside());
    moveTo(QPoint(100, 81));
    moveTo(QPoint(250, 150));
    EXPECT_FALSE(tracker->isInside());
    EXPECT_EQ(root->property("reports").toList(), (QVariantList {true, false}));

    // The item moves under a still pointer: found on the next turn, without a mouse event.
    pointer = QPointF(20, 20);
    tracker->setX(0);
    tracker->setY(0);
    EXPECT_TRUE(test::waitUntil([&] { return tracker->isInside(); }, 1000));
    // The pointer leaves without any event reaching the window: the 0.15 s look notices it.
    pointer = QPointF(-50, -50);
    EXPECT_TRUE(test::waitUntil([&] { return !tracker->isInside(); }, 1000));

    // A hidden tracker is never inside.
    pointer = QPointF(20, 20);
    tracker->setVisible(false);
    moveTo(QPoint(20, 21));
    EXPECT_FALSE(tracker->isInside());

    // Clicks reach what lies under the tracker.
    tracker->setVisible(true);
    clickAt(h, QPoint(20, 20));
    EXPECT_EQ(root->property("clicks").toInt(), 1);

    // Its window goes while the pointer rests on it: it is out; shown again under the still
    // pointer, it is in again without any pointer event.
    ASSERT_TRUE(test::waitUntil([&] { return tracker->isInside(); }, 1000));
    h.window()->hide();
    EXPECT_TRUE(test::waitUntil([&] { return !tracker->isInside(); }, 1000));
    h.window()->show();
    EXPECT_TRUE(test::waitUntil([&] { return tracker->isInside(); }, 1000));
}

TEST(InteractionQml, KeyboardOnlyFocusComesByTabNotByClick)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Item {
    width: 300; height: 200
    FocusState { id: state; objectName: "state" }
    Rectangle { objectName: "first"; width: 40; height: 40; activeFocusOnTab: true }
    Rectangle { id: card; objectName: "card"; x: 100; width: 60; height: 40
        MouseArea { anchors.fill: parent }
        KeyboardOnlyFocus { objectName: "focus"; target: card; focus: state; value: "card" } }
    Rectangle { id: off; objectName: "off"; x: 200; width: 40; height: 40
        KeyboardOnlyFocus { target: off; enabled: false; focus: state; value: "off" } }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    auto* state = root->findChild<FocusState*>("state");
    auto* focus = root->findChild<KeyboardOnlyFocus*>("focus");
    QQuickItem* card = h.find("card");
    QQuickItem* first = h.find("first");
    ASSERT_TRUE(state && focus);

    click(h, card);
    EXPECT_FALSE(card->hasActiveFocus());
    EXPECT_FALSE(state->value().isValid());

    first->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(h.window(), Qt::Key_Tab);
    EXPECT_TRUE(card->hasActiveFocus());
    EXPECT_EQ(state->value(), QVariant("card"));
    EXPECT_TRUE(focus->hasKeyboardFocus());

    // The disabled control is skipped: Tab wraps back to the first one.
    QTest::keyClick(h.window(), Qt::Key_Tab);
    EXPECT_TRUE(first->hasActiveFocus());
    EXPECT_FALSE(state->value().isValid());

    // The caller moves the focus by setting the state.
    state->setValue("card");
    EXPECT_TRUE(card->hasActiveFocus());
    EXPECT_FALSE(focus->hasKeyboardFocus());
    state->setValue("off");
    EXPECT_FALSE(h.find("off")->hasActiveFocus());
    EXPECT_FALSE(state->value().isValid());
}

TEST(InteractionQml, SearchFieldShowsPlaceholderClearButtonAndReportsKeys)
{
    QmlHarness h;
    QQuickItem* field = h.load(doc(R"(
PanelSearchField {
    width: 280
    placeholder: "Search"
    property int clears: 0
    property int escapes: 0
    onQueryEdited: function (text) { query = text }
    onClearRequested: { clears++; query = "" }
    onEscapeRequested: escapes++
})"));
    ASSERT_TRUE(field) << h.lastError().toStdString();
    QQuickItem* placeholder = h.find("searchPlaceholder");
    QQuickItem* clear = h.find("searchClear");
    QQuickItem* input = h.find("searchInput");
    EXPECT_EQ(field->height(), 42);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(input->property("Accessible.name"), QVariant()); // named through the attached object

    // Escape only counts while the field has the focus.
    QTest::keyClick(h.window(), Qt::Key_Escape);
    EXPECT_EQ(field->property("escapes").toInt(), 0);

    field->setProperty("focusRequest", 1);
    EXPECT_TRUE(input->hasActiveFocus());
    typeText(h.window(), "t");
    EXPECT_EQ(field->property("query").toString(), "t");
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_TRUE(clear->isVisible());

    QTest::keyClick(h.window(), Qt::Key_Escape);
    EXPECT_EQ(field->property("escapes").toInt(), 1);

    // Clear leaves the text to the caller and keeps the focus in the field.
    input->setFocus(false);
    click(h, clear);
    EXPECT_EQ(field->property("clears").toInt(), 1);
    EXPECT_EQ(field->property("query").toString(), "");
    EXPECT_TRUE(input->hasActiveFocus());

    // The same focus request again does not move the focus.
    input->setFocus(false);
    field->setProperty("focusRequest", 1);
    EXPECT_FALSE(input->hasActiveFocus());
}

TEST(InteractionQml, SearchAnchorClaimsOnlyItsOwnFieldInAPanel)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Column {
    width: 300
    PanelSearchField { objectName: "a"; width: 280 }
    PanelSearchField { objectName: "b"; width: 280 }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    QQuickItem* a = h.find("a");
    QQuickItem* b = h.find("b");
    EXPECT_NE(a->property("searchToken").toString(), b->property("searchToken").toString());
    const auto inputOf = [](QQuickItem* field) { return field->findChild<QQuickItem*>("searchInput"); };
    const auto anchorOf = [](QQuickItem* field) { return field->findChild<PanelSearchAnchor*>(); };

    // Not a panel that takes search commands: nothing is claimed.
    a->setProperty("focusRequest", 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(PanelSearchAnchor::claimedSearchField(h.window()), nullptr);
    inputOf(a)->setFocus(false);

    h.window()->setProperty(kAcceptsSearchCommandsProperty, true);
    b->setProperty("focusRequest", 1);
    ASSERT_TRUE(test::waitUntil([&] { return anchorOf(b)->claimedField() != nullptr; }, 1000));
    EXPECT_EQ(anchorOf(b)->claimedField(), inputOf(b));
    EXPECT_EQ(anchorOf(a)->claimedField(), nullptr);
    EXPECT_EQ(PanelSearchAnchor::claimedSearchField(h.window()), inputOf(b));

    typeText(h.window(), "abc");
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "a");
    QKeyEvent withShift(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "A");
    QKeyEvent withAlt(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, "a");
    EXPECT_FALSE(isSelectAllKeyEquivalent(withShift));
    EXPECT_FALSE(isSelectAllKeyEquivalent(withAlt));
    inputOf(b)->setProperty("cursorPosition", 0);
    EXPECT_TRUE(PanelSearchAnchor::handleSelectAll(h.window(), selectAll));
    EXPECT_EQ(inputOf(b)->property("selectedText").toString(), "abc");

    // Focus lost: the claim goes, and Select All passes on.
    inputOf(b)->setFocus(false);
    EXPECT_EQ(anchorOf(b)->claimedField(), nullptr);
    EXPECT_FALSE(PanelSearchAnchor::handleSelectAll(h.window(), selectAll));

    // A hidden anchor never claims.
    anchorOf(a)->setVisible(false);
    a->setProperty("focusRequest", 2);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(anchorOf(a)->claimedField(), nullptr);
}

TEST(InteractionQml, FooterBlursBehindTheAddMenuAndExcludesItsAddButton)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Item {
    width: 360; height: 200
    property int settingsClicks: 0
    property int adds: 0
    property int dismissals: 0
    property bool open: false
    PanelFooter { objectName: "footer"; y: 150; width: 360; addLabel: "New Workspace"; isAddOpen: parent.open
        onSettings: parent.settingsClicks++
        onAdd: { parent.adds++; parent.open = !parent.open } }
    Loader { active: parent.open; x: 200; y: 20; width: 150; height: 100
        sourceComponent: PanelOutsideClickDismissal { onOutsideClick: { root.dismissals++; root.open = false } } }
    id: root
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    QQuickItem* settings = h.find("footerSettings");
    QQuickItem* add = h.find("footerAdd");
    EXPECT_EQ(add->property("helpText").toString(), "New Workspace");
    click(h, settings);
    EXPECT_EQ(root->property("settingsClicks").toInt(), 1);

    click(h, add);
    EXPECT_TRUE(root->property("open").toBool());
    EXPECT_EQ(add->property("accessibilityLabel").toString(), "Close New Workspace");
    EXPECT_EQ(add->property("helpText").toString(), "Close");

    // With the menu open the settings button takes no clicks.
    click(h, settings);
    EXPECT_EQ(root->property("settingsClicks").toInt(), 1);
    EXPECT_EQ(root->property("dismissals").toInt(), 1); // that click was outside the menu

    root->setProperty("open", true);
    click(h, add); // closes through onAdd only, never as an outside click
    EXPECT_EQ(root->property("adds").toInt(), 2);
    EXPECT_EQ(root->property("dismissals").toInt(), 1);
    EXPECT_FALSE(root->property("open").toBool());

    QQuickItem* footer = h.find("footer");
    footer->setProperty("isAddAvailable", false);
    EXPECT_DOUBLE_EQ(add->opacity(), 0.5);
    EXPECT_EQ(add->property("helpText").toString(), "Not available yet");
    EXPECT_EQ(add->property("accessibilityLabel").toString(), "New Workspace (not available yet)");
    click(h, add);
    EXPECT_EQ(root->property("adds").toInt(), 2);

    footer->setProperty("showsOpenWorkspace", true);
    QQuickItem* openWorkspace = h.find("footerOpenWorkspace");
    EXPECT_FALSE(openWorkspace->isEnabled());
    EXPECT_EQ(openWorkspace->property("accessibilityLabel").toString(), "Open Workspace (not available yet)");
    footer->setProperty("hasOpenWorkspace", true);
    EXPECT_TRUE(openWorkspace->isEnabled());
}

TEST(InteractionQml, FirstClickTargetFollowsThePointerAndFiresOnReleaseInside)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Item {
    width: 300; height: 200
    property int actions: 0
    property var seeks: []
    FirstClickButton { objectName: "button"; x: 10; y: 10; width: 60; height: 30; accessibilityLabel: "Play"
        onActivated: parent.actions++
        Rectangle { width: 60; height: 30; color: "gray" } }
    FirstClickSeekTarget { objectName: "seek"; x: 100; y: 100; width: 100; height: 10
        onSeek: function (f) { parent.seeks = parent.seeks.concat([f]) } }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    QQuickItem* target = h.find("firstClickTarget");
    ASSERT_TRUE(target);
    EXPECT_TRUE(Kit().isWidgetControl(target));

    // Press inside, drag out, back in, out again, release outside: no action.
    QTest::mousePress(h.window(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    EXPECT_TRUE(target->property("isPressed").toBool());
    QTest::mouseMove(h.window(), QPoint(150, 20));
    EXPECT_FALSE(target->property("isPressed").toBool());
    QTest::mouseMove(h.window(), QPoint(40, 20));
    EXPECT_TRUE(target->property("isPressed").toBool());
    QTest::mouseMove(h.window(), QPoint(150, 20));
    QTest::mouseRelease(h.window(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
    EXPECT_EQ(root->property("actions").toInt(), 0);
    clickAt(h, QPoint(30, 20));
    EXPECT_EQ(root->property("actions").toInt(), 1);

    // Releases: 3 points left seeks to 0, 5 points left nothing, just past the end 1.
    const auto seekAt = [&](int x) {
        QTest::mousePress(h.window(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 105));
        QTest::mouseMove(h.window(), QPoint(x, 105));
        QTest::mouseRelease(h.window(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 105));
    };
    seekAt(97);
    seekAt(95);
    seekAt(203);
    seekAt(150);
    EXPECT_EQ(root->property("seeks").toList(), (QVariantList {0.0, 1.0, 0.5}));
}

TEST(InteractionQml, DraggingAGripMovesTheRowAndEscapeCancels)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Item {
    width: 360; height: 300
    property var moves: []
    ReorderList { objectName: "list"; x: 20; y: 20; width: 300
        items: ["AI Usage", "Activity", "Calendar", "Music"]
        rowHeight: 30; spacing: 10; reduceMotion: true
        row: Component { TitledReorderRow { property var item; name: item } }
        onMoveRequested: function (item, index) { parent.moves = parent.moves.concat([item + ":" + index]) } }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    QQuickItem* list = h.find("list");
    EXPECT_EQ(list->height(), 4 * 40 - 10);
    QQuickItem* row1 = h.find("reorderRow1");
    ASSERT_TRUE(row1);
    QQuickItem* grip = test::QmlHarness::findIn(row1, "reorderGrip");
    ASSERT_TRUE(grip);
    const QPoint start = QmlHarness::centreOf(grip);

    // Row 1 down by two pitches: row 2 slides up, the release moves "Activity" to 3.
    QTest::mousePress(h.window(), Qt::LeftButton, Qt::NoModifier, start);
    for (int dy = 5; dy <= 80; dy += 5) {
        QTest::mouseMove(h.window(), start + QPoint(0, dy));
    }
    EXPECT_DOUBLE_EQ(row1->y(), 40 + 80);
    EXPECT_DOUBLE_EQ(h.find("reorderRow2")->y(), 40);
    EXPECT_TRUE(h.find("dropOutline")->isVisible());
    QTest::mouseRelease(h.window(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 80));
    EXPECT_EQ(root->property("moves").toList(), (QVariantList {"Activity:3"}));

    // Escape during a drag: the row goes back and the release moves nothing.
    QTest::mousePress(h.window(), Qt::LeftButton, Qt::NoModifier, start);
    for (int dy = 5; dy <= 80; dy += 5) {
        QTest::mouseMove(h.window(), start + QPoint(0, dy));
    }
    QTest::keyClick(h.window(), Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(row1->y(), 40);
    EXPECT_FALSE(h.find("dropOutline")->isVisible());
    QTest::mouseRelease(h.window(), Qt::LeftButton, Qt::NoModifier, start + QPoint(0, 80));
    EXPECT_EQ(root->property("moves").toList().size(), 1);

    // The row's own buttons: the first cannot move up.
    QQuickItem* row0 = h.find("reorderRow0");
    ASSERT_TRUE(row0);
    QQuickItem* up0 = test::QmlHarness::findIn(row0, "moveUp");
    ASSERT_TRUE(up0);
    EXPECT_FALSE(up0->isEnabled());
    click(h, test::QmlHarness::findIn(row0, "moveDown"));
    EXPECT_EQ(root->property("moves").toList().last(), "AI Usage:1");
}

// The window-wide monitor: Escape in its window stops there (neither the focused control nor a
// shortcut sees it), other keys and every click go on; with outside clicks watched, a press
// outside it and outside the exclusion markers is reported and still lands; disabled, hidden or
// out of the window it watches nothing, and another window's Escape is not its own.
TEST(InteractionQml, WindowEventMonitorTakesEscapeAndLetsTheRestThrough)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
FocusScope {
    id: root
    width: 400; height: 300
    focus: true
    property int escapes: 0
    property int monitorEscapes: 0
    property int shortcuts: 0
    property int keys: 0
    property int outside: 0
    property int buttonClicks: 0
    property bool watching: true
    Keys.onEscapePressed: escapes++
    Keys.onPressed: event => { if (event.key === Qt.Key_A) keys++ }
    Shortcut { sequence: "Escape"; onActivated: root.shortcuts++ }
    Item { objectName: "toggle"; x: 200; y: 10; width: 40; height: 40
        PanelClickExclusion { anchors.fill: parent } }
    PanelOutlinedButton { objectName: "other"; x: 200; y: 200; text: "Other"; onClicked: root.buttonClicks++ }
    WindowEventMonitor { objectName: "monitor"; x: 10; y: 10; width: 100; height: 100
        enabled: root.watching; watchesOutsideClicks: true
        onEscapePressed: root.monitorEscapes++; onOutsideClick: root.outside++ }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    auto* monitor = qobject_cast<WindowEventMonitor*>(h.find("monitor"));
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(monitor->isMonitoring());
    const auto count = [&](const char* name) { return root->property(name).toInt(); };

    QTest::keyClick(h.window(), Qt::Key_Escape);
    EXPECT_EQ(count("monitorEscapes"), 1);
    EXPECT_EQ(count("escapes"), 0) << "the focused item never sees it";
    EXPECT_EQ(count("shortcuts"), 0) << "nor a shortcut of the window";
    QTest::keyClick(h.window(), Qt::Key_A);
    EXPECT_EQ(count("keys"), 1) << "other keys go on";

    clickAt(h, QPoint(50, 50));
    click(h, h.find("toggle"));
    EXPECT_EQ(count("outside"), 0) << "inside, or on an exclusion marker";
    click(h, h.find("other"));
    EXPECT_EQ(count("outside"), 1);
    EXPECT_EQ(count("buttonClicks"), 1) << "the click still lands";
    monitor->setWatchesOutsideClicks(false);
    click(h, h.find("other"));
    EXPECT_EQ(count("outside"), 1);

    // Disabled, then out of the window: Escape goes on.
    root->setProperty("watching", false);
    EXPECT_FALSE(monitor->isMonitoring());
    QTest::keyClick(h.window(), Qt::Key_Escape);
    EXPECT_EQ(count("monitorEscapes"), 1);
    EXPECT_EQ(count("shortcuts") + count("escapes"), 1);
    root->setProperty("watching", true);
    EXPECT_TRUE(monitor->isMonitoring());
    monitor->setParentItem(nullptr);
    EXPECT_FALSE(monitor->isMonitoring());
    QTest::keyClick(h.window(), Qt::Key_Escape);
    EXPECT_EQ(count("monitorEscapes"), 1);
    EXPECT_EQ(count("shortcuts") + count("escapes"), 2);

    // Back in the window, it takes no other window's Escape.
    monitor->setParentItem(root);
    EXPECT_TRUE(monitor->isMonitoring());
    QmlHarness other;
    QQuickItem* otherRoot = other.load(doc("FocusScope { width: 100; height: 100; focus: true\n"
                                           " property int escapes: 0\n Keys.onEscapePressed: escapes++ }"));
    ASSERT_TRUE(otherRoot) << other.lastError().toStdString();
    QTest::keyClick(other.window(), Qt::Key_Escape);
    EXPECT_EQ(otherRoot->property("escapes").toInt(), 1);
    EXPECT_EQ(count("monitorEscapes"), 1);
}
