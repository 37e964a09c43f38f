// What the kit's controls tell an assistive technology, read through Qt's accessibility
// interfaces: values, actions, the selected state and what is hidden behind a popover.
#include "QmlHarness.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QTest>

#include <gtest/gtest.h>

using brenlux::test::QmlHarness;

namespace {

QString doc(const QString& body)
{
    return QStringLiteral("import QtQuick\nimport Brenlux.Ui\n") + body;
}

QAccessibleInterface* accessibleOf(QQuickItem* item)
{
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

// The names of every element an assistive technology is shown: reachable from the window
// and not invisible.
QStringList shownNames(QAccessibleInterface* iface)
{
    QStringList names;
    if (!iface || iface->state().invisible) {
        return names;
    }
    if (!iface->text(QAccessible::Name).isEmpty()) {
        names << iface->text(QAccessible::Name);
    }
    for (int i = 0; i < iface->childCount(); ++i) {
        names << shownNames(iface->child(i));
    }
    return names;
}

} // namespace

TEST(KitAccessibilityQml, ShortcutChipGivesItsTextAsItsValue)
{
    QmlHarness h;
    QQuickItem* field = h.load(doc(R"(
ShortcutKeys { label: "Open left panel"; keys: "Alt+Space"; property int records: 0; onRecord: records++ })"));
    ASSERT_TRUE(field) << h.lastError().toStdString();
    QAccessibleInterface* chip = accessibleOf(h.find("shortcutChip"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->role(), QAccessible::Button);
    EXPECT_EQ(chip->text(QAccessible::Name), "Open left panel");
    EXPECT_EQ(chip->text(QAccessible::Value), "Alt+Space");
    EXPECT_EQ(chip->text(QAccessible::Description), "Records a new shortcut.");
    EXPECT_EQ(chip->childCount(), 0);
    // The field itself has no element: the chip sits in the window's.
    ASSERT_TRUE(chip->parent());
    EXPECT_EQ(chip->parent()->object(), h.window());
    EXPECT_GE(chip->parent()->indexOfChild(chip), 0);
    ASSERT_TRUE(chip->actionInterface());
    chip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(field->property("records").toInt(), 1);

    field->setProperty("isRecording", true);
    EXPECT_EQ(chip->text(QAccessible::Value), QString::fromUtf8("Press shortcut\u2026"));
    EXPECT_EQ(chip->text(QAccessible::Description), "Press the new shortcut, or Escape to cancel.");
    field->setProperty("isRecording", false);
    field->setProperty("keys", QString());
    EXPECT_EQ(chip->text(QAccessible::Value), "Not set");

    // Without a record action: the same value, no hint, no press.
    field->setProperty("canRecord", false);
    EXPECT_EQ(chip->text(QAccessible::Value), "Not set");
    EXPECT_EQ(chip->text(QAccessible::Description), "");
    chip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(field->property("records").toInt(), 1);
}

TEST(KitAccessibilityQml, FooterButtonsBehindTheAddMenuAreHiddenAndCannotBePressed)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Item {
    id: root
    width: 360; height: 100
    property int settingsClicks: 0
    property int libraryClicks: 0
    property bool open: false
    PanelFooter { y: 50; width: 360; addLabel: "New Workspace"; isAddOpen: root.open
        onSettings: root.settingsClicks++
        onLibrary: root.libraryClicks++ }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(h.window());
    ASSERT_TRUE(window);
    QAccessibleInterface* settings = accessibleOf(h.find("footerSettings"));
    QAccessibleInterface* library = accessibleOf(h.find("footerLibrary"));
    ASSERT_TRUE(settings && library);
    ASSERT_TRUE(settings->actionInterface());

    const QStringList closed = shownNames(window);
    EXPECT_TRUE(closed.contains("Settings")) << closed.join(", ").toStdString();
    EXPECT_TRUE(closed.contains("Library"));

    root->setProperty("open", true);
    QCoreApplication::processEvents();
    const QStringList open = shownNames(window);
    EXPECT_FALSE(open.contains("Settings")) << open.join(", ").toStdString();
    EXPECT_FALSE(open.contains("Library"));
    EXPECT_TRUE(open.contains("Close New Workspace"));

    settings->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    library->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(root->property("settingsClicks").toInt(), 0);
    EXPECT_EQ(root->property("libraryClicks").toInt(), 0);

    root->setProperty("open", false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownNames(window).contains("Settings"));
    settings->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(root->property("settingsClicks").toInt(), 1);
}

TEST(KitAccessibilityQml, StepperHasAValueAndStepsThroughItsActions)
{
    QmlHarness h;
    QQuickItem* host = h.load(doc(R"(
Item {
    id: host
    property var model: 5
    StepperField { label: "Days"; to: 20; step: 5; value: host.model; onEdited: function (v) { host.model = v } }
})"));
    ASSERT_TRUE(host) << h.lastError().toStdString();
    QAccessibleInterface* stepper = accessibleOf(h.find("stepper"));
    ASSERT_TRUE(stepper);
    EXPECT_EQ(stepper->role(), QAccessible::SpinBox);
    EXPECT_EQ(stepper->text(QAccessible::Name), "Days");
    QAccessibleValueInterface* value = stepper->valueInterface();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->currentValue().toInt(), 5);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 20);
    QAccessibleActionInterface* actions = stepper->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));

    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(host->property("model").toInt(), 10);
    EXPECT_EQ(value->currentValue().toInt(), 10);
    for (int i = 0; i < 3; ++i) {
        actions->doAction(QAccessibleActionInterface::increaseAction());
    }
    EXPECT_EQ(host->property("model").toInt(), 20); // held to the range
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(host->property("model").toInt(), 15);

    // Empty: the stepper starts from the lower bound.
    host->setProperty("model", QVariant());
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(host->property("model").toInt(), 5);
}

TEST(KitAccessibilityQml, ChipsAndSidebarRowsAreSelectedOnlyWhenSelected)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Column {
    FilterChip { objectName: "chip"; title: "Pinned" }
    WindowSidebarItem { objectName: "row"; width: 200; symbolName: "gearshape"; title: "General" }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    for (const char* name : {"chip", "row"}) {
        SCOPED_TRACE(name);
        QQuickItem* item = h.find(name);
        QAccessibleInterface* iface = accessibleOf(item);
        ASSERT_TRUE(iface);
        EXPECT_FALSE(iface->state().selected);
        EXPECT_FALSE(iface->state().selectable) << "an unselected element carries no selection trait";
        item->setProperty("isSelected", true);
        EXPECT_TRUE(iface->state().selected);
        item->setProperty("isSelected", false);
        EXPECT_FALSE(iface->state().selected);
        EXPECT_FALSE(iface->state().selectable);
    }
}

TEST(KitAccessibilityQml, SwitchFlipsThroughItsToggleActionWithoutLosingTheBinding)
{
    QmlHarness h;
    QQuickItem* host = h.load(doc(R"(
Item {
    id: host
    property bool model: false
    property int requests: 0
    PreferenceToggle { objectName: "toggle"; label: "Sync"; isOn: host.model
        onToggledTo: function (on) { host.requests++; if (on) host.model = on } }
})"));
    ASSERT_TRUE(host) << h.lastError().toStdString();
    QQuickItem* toggle = h.find("toggle");
    QAccessibleInterface* iface = accessibleOf(toggle);
    ASSERT_TRUE(iface && iface->actionInterface());
    EXPECT_EQ(iface->text(QAccessible::Name), "Sync");

    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(host->property("requests").toInt(), 1);
    EXPECT_TRUE(iface->state().checked);
    // This caller refuses to switch off: the switch stays on.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(host->property("requests").toInt(), 2);
    EXPECT_TRUE(iface->state().checked);
    EXPECT_TRUE(toggle->property("checked").toBool());
    host->setProperty("model", false);
    EXPECT_FALSE(iface->state().checked);
}
