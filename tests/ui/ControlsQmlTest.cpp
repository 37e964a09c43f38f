// Each kit control loads on the offscreen platform and answers a click or key as it should.
#include "QmlHarness.h"

#include "panels/PanelErrors.h"
#include "ui/Theme.h"

#include <QAccessible>


#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::QmlHarness;

namespace {

QString doc(const QString& body)
{
    return QStringLiteral("import QtQuick\nimport Brenlux.Ui\n") + body;
}

void click(QmlHarness& h, QQuickItem* item)
{
    QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(item));
}

} // namespace

TEST(ControlsQml, PanelButtonsClickDimAndKeepTheirSizes)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Item {
    property int clicks: 0
    PanelIconButton { objectName: "icon"; x: 10; y: 10; iconName: "icon/settings"; onClicked: parent.clicks++ }
    PanelPrimaryButton { objectName: "primary"; x: 60; y: 10; text: "Create Workspace"; lineHeight: 14 }
    PanelSecondaryButton { objectName: "secondary"; x: 60; y: 60; text: "Select All"; lineHeight: 14 }
    PanelOutlinedButton { objectName: "outlined"; x: 60; y: 110; text: "Library"; font: Theme.fonts.title2 }
    PanelIconButton { objectName: "disabled"; x: 10; y: 160; iconName: "icon/plus"; enabled: false; onClicked: parent.clicks += 100 }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();

    QQuickItem* icon = h.find("icon");
    EXPECT_EQ(icon->width(), 34);
    EXPECT_EQ(icon->height(), 34);
    EXPECT_EQ(h.find("primary")->height(), 32);
    EXPECT_EQ(h.find("secondary")->height(), 32);
    EXPECT_EQ(h.find("outlined")->height(), 34);

    QTest::mousePress(h.window(), Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(icon));
    EXPECT_DOUBLE_EQ(icon->opacity(), 0.7);
    QTest::mouseRelease(h.window(), Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(icon));
    EXPECT_DOUBLE_EQ(icon->opacity(), 1.0);
    EXPECT_EQ(root->property("clicks").toInt(), 1);

    QQuickItem* disabled = h.find("disabled");
    EXPECT_DOUBLE_EQ(disabled->opacity(), 0.5);
    QTest::mousePress(h.window(), Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(disabled));
    EXPECT_DOUBLE_EQ(disabled->opacity(), 0.5);
    QTest::mouseRelease(h.window(), Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(disabled));
    EXPECT_EQ(root->property("clicks").toInt(), 1);
}

TEST(ControlsQml, ToastFillsItsTrackAndRunsItsAction)
{
    QmlHarness h;
    QQuickItem* toast = h.load(doc(R"(
NotificationToast {
    property int actions: 0
    width: 300
    message: "Removed a pinned item with a name long enough to be cut at the end"
    accessibilityMessage: "Removed Terminal"
    actionTitle: "Undo"
    progress: 0.5
    onAction: actions++
})"));
    ASSERT_TRUE(toast) << h.lastError().toStdString();
    QQuickItem* track = h.find("toastTrack");
    QQuickItem* fill = h.find("toastTrackFill");
    EXPECT_DOUBLE_EQ(fill->width(), track->width() / 2);
    toast->setProperty("progress", -1);
    EXPECT_DOUBLE_EQ(fill->width(), 0);
    toast->setProperty("progress", 3);
    EXPECT_DOUBLE_EQ(fill->width(), track->width());

    QQuickItem* message = h.find("toastMessage");
    EXPECT_TRUE(message->property("truncated").toBool());
    EXPECT_EQ(message->property("lineCount").toInt(), 1);

    QQuickItem* button = h.find("toastAction");
    QTest::mousePress(h.window(), Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(button));
    EXPECT_DOUBLE_EQ(button->opacity(), 0.7);
    QTest::mouseRelease(h.window(), Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(button));
    EXPECT_EQ(toast->property("actions").toInt(), 1);
}

TEST(ControlsQml, ErrorCardIsAButtonOnlyWithADestination)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Column {
    property int activations: 0
    PanelErrorAlertCard { objectName: "linked"; message: "Calendar access is off"; destination: "calendar"; onActivate: parent.activations++ }
    PanelErrorAlertCard { objectName: "plain"; message: "Could not read usage"; onActivate: parent.activations += 100 }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    QQuickItem* linked = h.find("linked");
    QQuickItem* plain = h.find("plain");
    EXPECT_EQ(linked->width(), 266);
    EXPECT_EQ(linked->height(), 84);
    EXPECT_EQ(linked->property("cardLabel").toString(), "Error: Calendar access is off. Opens Calendar settings");
    EXPECT_EQ(plain->property("cardLabel").toString(), "Error: Could not read usage");
    EXPECT_FALSE(plain->findChild<QQuickItem*>("errorCardChevron")->isVisible());
    EXPECT_TRUE(linked->findChild<QQuickItem*>("errorCardChevron")->isVisible());
    click(h, linked);
    click(h, plain);
    EXPECT_EQ(root->property("activations").toInt(), 1);
}

TEST(ControlsQml, ErrorCardKeepsItsLookWhilePressed)
{
    QmlHarness h;
    QQuickItem* card = h.load(doc(R"(
PanelErrorAlertCard { message: "Calendar access is off"; destination: "calendar" }
)"));
    ASSERT_TRUE(card) << h.lastError().toStdString();
    const QPoint centre = QmlHarness::centreOf(card);
    QTest::mouseMove(h.window(), centre);
    const QImage resting = h.grab();
    QSignalSpy activated(card, SIGNAL(activate()));

    QTest::mousePress(h.window(), Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(card->property("pressed").toBool());
    EXPECT_EQ(h.grab(), resting) << "pressing must not change how the card looks";
    QTest::mouseRelease(h.window(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(activated.count(), 1);
}

TEST(ControlsQml, FilterChipAndEmptyStateFollowTheirValues)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Column {
    FilterChip { objectName: "chip"; title: "Pinned" }
    PanelEmptyState { objectName: "empty"; width: 300; height: 200; title: "Nothing here"
        message: "A long message that has to wrap within two hundred points and stay centred in its view" }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    QQuickItem* chip = h.find("chip");
    EXPECT_EQ(chip->height(), 30);
    const QColor unselected = chip->property("color").value<QColor>();
    chip->setProperty("isSelected", true);
    EXPECT_NE(chip->property("color").value<QColor>(), unselected);
    EXPECT_EQ(chip->property("color").value<QColor>(), Theme::instance().color("color/surface/light-3"));

    QQuickItem* message = h.find("emptyStateMessage");
    EXPECT_EQ(message->width(), 200);
    EXPECT_GT(message->property("lineCount").toInt(), 1);
}

TEST(ControlsQml, ErrorAnnouncementNamesTheToastItemForTheAccessibilityLayer)
{
    // Qt passes accessibility events on only while an assistive technology listens; what
    // the test can see is the accessible name that the announcement's events carry.
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Item {
    width: 300; height: 100
    Item { objectName: "announcer"; Accessible.role: Accessible.AlertMessage }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    QQuickItem* target = h.find("announcer");
    PanelErrorAnnouncer announcer(target);
    QStringList posted;
    announcer.post = [&](const QString& text) {
        posted << text;
        postAccessibilityAnnouncement(target, text);
    };
    announcer.announce(PanelErrorAlertContent {"Calendar access is off", PanelErrorDestination::calendar});
    announcer.announce(PanelErrorAlertContent {"Calendar access is off", PanelErrorDestination::calendar});
    EXPECT_EQ(posted.size(), 1);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
    EXPECT_EQ(iface->text(QAccessible::Name), "Error: Calendar access is off");
}

TEST(ControlsQml, CheckBoxReportsTheOtherValueAndKeepsItsInput)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Item {
    property bool model: false
    property int reports: 0
    KitCheckBox { objectName: "box"; x: 10; y: 10; label: "Editor"; isChecked: parent.model
        onToggledTo: function (on) { parent.reports++; parent.model = on } }
    KitCheckBox { objectName: "disabled"; x: 40; y: 10; label: "Off"; enabled: false
        onToggledTo: function (on) { parent.reports += 100 } }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    QQuickItem* box = h.find("box");
    EXPECT_EQ(box->width(), 14);
    EXPECT_EQ(box->height(), 14);
    click(h, box);
    EXPECT_EQ(root->property("reports").toInt(), 1);
    EXPECT_TRUE(box->property("isChecked").toBool());
    EXPECT_TRUE(h.findIn(box, "checkBoxTick")->isVisible());
    click(h, box);
    EXPECT_FALSE(box->property("isChecked").toBool()) << "the binding to the model still holds";
    click(h, h.find("disabled"));
    EXPECT_EQ(root->property("reports").toInt(), 2);

    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::CheckBox);
    EXPECT_EQ(element->text(QAccessible::Name), "Editor");
    EXPECT_FALSE(element->state().checked);
}
