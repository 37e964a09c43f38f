// The settings controls: shortcut field, number fields, slider, switch, rows and legend.
#include "QmlHarness.h"

#include "panels/ReduceMotionSource.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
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

void click(QmlHarness& h, QQuickItem* item)
{
    QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(item));
}

QString chipText(QQuickItem* chip)
{
    return chip->property("text").toString();
}

} // namespace

TEST(SettingsControlsQml, ShortcutChipShowsItsStateAndRecordsOnClick)
{
    QmlHarness h;
    QQuickItem* field = h.load(doc(R"(
ShortcutKeys {
    label: "Open left panel"
    property int records: 0
    property int restores: 0
    onRecord: records++
    onRestore: restores++
})"));
    ASSERT_TRUE(field) << h.lastError().toStdString();
    QQuickItem* chip = h.find("shortcutChip");
    EXPECT_EQ(chip->width(), 84);
    EXPECT_EQ(chip->height(), 24);
    EXPECT_EQ(chipText(chip), "Not set");
    field->setProperty("keys", "Alt+Space");
    EXPECT_EQ(chipText(chip), "Alt+Space");
    field->setProperty("isRecording", true);
    EXPECT_EQ(chipText(chip), QString::fromUtf8("Press shortcut\u2026"));

    click(h, chip);
    EXPECT_EQ(field->property("records").toInt(), 1);
    field->setProperty("canRecord", false);
    click(h, chip);
    EXPECT_EQ(field->property("records").toInt(), 1);

    // The restore button follows canRestore.
    QQuickItem* restore = h.find("shortcutRestore");
    EXPECT_FALSE(restore->isEnabled());
    click(h, restore);
    field->setProperty("canRestore", true);
    click(h, restore);
    EXPECT_EQ(field->property("restores").toInt(), 1);
    field->setProperty("showsEditButtons", false);
    EXPECT_FALSE(restore->isVisible());
}

TEST(SettingsControlsQml, DelayFieldClampsTypedValuesAndSteps)
{
    QmlHarness h;
    QQuickItem* host = h.load(doc(R"(
Item {
    id: host
    property var model: 300
    DelayField { objectName: "field"; label: "Delay"; milliseconds: host.model; onEdited: function (v) { host.model = v } }
})"));
    ASSERT_TRUE(host) << h.lastError().toStdString();
    QQuickItem* field = h.find("field");
    QQuickItem* input = h.find("stepperInput");
    EXPECT_EQ(input->property("text").toString(), "300");

    const auto type = [&](const QString& text) {
        input->forceActiveFocus();
        QMetaObject::invokeMethod(input, "selectAll");
        typeText(h.window(), text);
        QTest::keyClick(h.window(), Qt::Key_Return);
    };
    type("5000");
    EXPECT_EQ(host->property("model").toInt(), 2000);
    EXPECT_EQ(field->property("value").toInt(), 2000);
    EXPECT_EQ(input->property("text").toString(), "2000");
    type("-3");
    EXPECT_EQ(host->property("model").toInt(), 0);
    QMetaObject::invokeMethod(input, "selectAll");
    QTest::keyClick(h.window(), Qt::Key_Backspace);
    QTest::keyClick(h.window(), Qt::Key_Return);
    EXPECT_FALSE(host->property("model").isValid());
    EXPECT_FALSE(field->property("value").isValid());

    click(h, h.find("stepperUp"));
    EXPECT_EQ(host->property("model").toInt(), 50); // from the lower bound
    click(h, h.find("stepperDown"));
    click(h, h.find("stepperDown"));
    EXPECT_EQ(host->property("model").toInt(), 0);
}

TEST(SettingsControlsQml, NumberFieldFormatsAgainWhenTheLocaleChanges)
{
    QmlHarness h;
    QQuickItem* field = h.load(doc(R"(
StepperField { label: "Days"; value: 42; minimumDigits: 3; to: 999 }
)"));
    ASSERT_TRUE(field) << h.lastError().toStdString();
    QQuickItem* input = h.find("stepperInput");
    EXPECT_EQ(input->property("text").toString(), "042");

    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    QEvent changed(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &changed);
    const QString arabic = input->property("text").toString();
    QLocale::setDefault(before);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &changed);

    EXPECT_EQ(arabic, QString::fromUtf8("\u0660\u0664\u0662")) << "Arabic-Indic digits in the Egyptian locale";
    EXPECT_EQ(input->property("text").toString(), "042");
}

TEST(SettingsControlsQml, SliderTakesClicksArrowsAndAdjustOnlyWhenEnabled)
{
    QmlHarness h;
    QQuickItem* host = h.load(doc(R"(
Item {
    id: host
    property real model: 1.4
    SettingsSlider { objectName: "slider"; x: 20; y: 20; label: "Opacity"; value: host.model
        minimumLabel: "Low"; maximumLabel: "High"; onEdited: function (v) { host.model = v } }
})"));
    ASSERT_TRUE(host) << h.lastError().toStdString();
    QQuickItem* slider = h.find("slider");
    QQuickItem* thumb = h.find("sliderThumb");
    EXPECT_DOUBLE_EQ(thumb->x(), 80); // the binding's 1.4 draws at the right end

    QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 25));
    EXPECT_DOUBLE_EQ(host->property("model").toDouble(), 0);
    EXPECT_FALSE(slider->hasActiveFocus()); // a click does not take the focus
    QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, QPoint(20 + 45, 25));
    EXPECT_DOUBLE_EQ(host->property("model").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(thumb->x(), 40);

    slider->forceActiveFocus(Qt::TabFocusReason);
    host->setProperty("model", 0.95);
    QTest::keyClick(h.window(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(host->property("model").toDouble(), 1.0);
    QTest::keyClick(h.window(), Qt::Key_Up);
    EXPECT_DOUBLE_EQ(host->property("model").toDouble(), 1.0);
    QTest::keyClick(h.window(), Qt::Key_Left);
    EXPECT_DOUBLE_EQ(host->property("model").toDouble(), 0.9);

    slider->setEnabled(false);
    EXPECT_DOUBLE_EQ(slider->opacity(), 0.5);
    QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 25));
    QTest::keyClick(h.window(), Qt::Key_Left);
    EXPECT_DOUBLE_EQ(host->property("model").toDouble(), 0.9);
}

TEST(SettingsControlsQml, SwitchFlipsAndDimsWhenDisabled)
{
    QmlHarness h;
    QQuickItem* host = h.load(doc(R"(
Item {
    id: host
    property bool model: false
    property int writes: 0
    PreferenceToggle { objectName: "toggle"; label: "Launch at login"; reduceMotion: true; isOn: host.model
        onToggledTo: function (on) { host.writes++; host.model = on } }
})"));
    ASSERT_TRUE(host) << h.lastError().toStdString();
    QQuickItem* toggle = h.find("toggle");
    EXPECT_EQ(toggle->width(), 36);
    EXPECT_EQ(toggle->height(), 16);
    QQuickItem* knob = h.find("switchKnob");
    const double offX = knob->x();
    click(h, toggle);
    EXPECT_TRUE(host->property("model").toBool());
    EXPECT_DOUBLE_EQ(knob->x(), offX + 12); // with reduce motion on, at once
    toggle->setEnabled(false);
    EXPECT_DOUBLE_EQ(toggle->opacity(), 0.45);
    click(h, toggle);
    EXPECT_TRUE(host->property("model").toBool());
    EXPECT_EQ(host->property("writes").toInt(), 1);
}

// A system reduce-motion setting the test switches.
class FixedSystemSetting final : public SystemReduceMotionSetting {
public:
    bool on = false;
    bool reduceMotion() const override { return on; }
};

TEST(SettingsControlsQml, SwitchAndReorderListFollowTheAppsReduceMotion)
{
    ReduceMotionSource source(nullptr);
    source.setSimulated(true);
    source.update();
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Item {
    id: page
    property bool on: false
    PreferenceToggle { objectName: "toggle"; label: "Launch at login"; isOn: page.on; onToggledTo: (value) => page.on = value }
    ReorderList { objectName: "list"; y: 40; width: 300; items: ["AI Usage", "Activity"]; rowHeight: 30; spacing: 10
        row: Component { TitledReorderRow { property var item; name: item } } }
})"),
                              QSize(600, 400), [&](QQuickWindow& window) { ReduceMotionRoot::install(&window, &source); });
    ASSERT_TRUE(root) << h.lastError().toStdString();
    QQuickItem* toggle = h.find("toggle");
    QQuickItem* list = h.find("list");
    EXPECT_TRUE(toggle->property("reduceMotion").toBool());
    EXPECT_TRUE(list->property("reduceMotion").toBool());
    QQuickItem* knob = h.find("switchKnob");
    click(h, toggle);
    const double onX = knob->x();
    click(h, toggle);
    EXPECT_DOUBLE_EQ(onX - knob->x(), 12) << "with reduce motion on the knob is there at once";

    source.setSimulated(false);
    source.update();
    EXPECT_FALSE(toggle->property("reduceMotion").toBool());
    EXPECT_FALSE(list->property("reduceMotion").toBool());
}

TEST(SettingsControlsQml, OutsideAReduceMotionRootTheSwitchFollowsTheSystem)
{
    FixedSystemSetting system;
    system.on = true;
    ReduceMotionRoot::setSystemSetting(&system);
    QmlHarness h;
    QQuickItem* toggle = h.load(doc(QStringLiteral("BrenluxSwitch {}")));
    const bool reduced = toggle != nullptr && toggle->property("reduceMotion").toBool();
    ReduceMotionRoot::setSystemSetting(nullptr);
    ASSERT_TRUE(toggle) << h.lastError().toStdString();
    EXPECT_TRUE(reduced);
}

TEST(SettingsControlsQml, RowsGrowLegendHasFiveCellsStatusHasItsColour)
{
    QmlHarness h;
    QQuickItem* root = h.load(doc(R"(
Column {
    width: 420
    PreferenceRow { objectName: "short"; title: "Launch at login" }
    PreferenceRow { objectName: "long"; title: "Dim"
        description: "A description long enough to wrap over several lines of the row instead of being cut off at the end, so the row grows in height." }
    ActivityIntensityLegend { objectName: "legend" }
    ServiceStatusHeader { name: "Claude"; status: "connected" }
    SettingsSection { objectName: "untitled"; description: "Not shown without a title" }
})"));
    ASSERT_TRUE(root) << h.lastError().toStdString();
    EXPECT_EQ(h.find("short")->height(), 58);
    EXPECT_GT(h.find("long")->height(), 58);
    EXPECT_EQ(h.find("legend")->width(), 101);
    EXPECT_EQ(h.find("legend")->findChild<QObject*>("legendCells")->property("count").toInt(), 5);
    QQuickItem* status = h.find("serviceStatus");
    EXPECT_EQ(status->property("text").toString(), "Connected");
    EXPECT_EQ(status->property("color").value<QColor>(), Theme::instance().color("color/status/success-2"));
    EXPECT_FALSE(h.find("untitled")->findChild<QQuickItem*>("sectionDescription")->isVisible());
}

TEST(SettingsControlsQml, TimeFieldStepsWithArrowsAndTakesTypedDigits)
{
    QmlHarness h;
    QQuickItem* host = h.load(doc(R"(
Item {
    id: host
    property int model: 23 * 60 + 58
    KitTimeField { objectName: "time"; x: 20; y: 20; label: "Starts"; minutes: host.model
        onEdited: function (m) { host.model = m } }
})"));
    ASSERT_TRUE(host) << h.lastError().toStdString();
    QQuickItem* field = h.find("time");
    field->forceActiveFocus();
    const auto minutes = [host] { return host->property("model").toInt(); };

    QTest::keyClick(h.window(), Qt::Key_Up);
    EXPECT_EQ(minutes(), 0 * 60 + 58) << "the hour wraps from 23 to 0";
    QTest::keyClick(h.window(), Qt::Key_Right);
    QTest::keyClick(h.window(), Qt::Key_Up);
    QTest::keyClick(h.window(), Qt::Key_Up);
    EXPECT_EQ(minutes(), 0) << "the minute wraps within its hour";
    QTest::keyClick(h.window(), Qt::Key_Down);
    EXPECT_EQ(minutes(), 59);

    QTest::keyClick(h.window(), Qt::Key_Left);
    typeText(h.window(), "14");
    EXPECT_EQ(minutes(), 14 * 60 + 59) << "two digits make the hour, then the minute is next";
    typeText(h.window(), "3");
    EXPECT_EQ(minutes(), 14 * 60 + 3);
    typeText(h.window(), "0");
    EXPECT_EQ(minutes(), 14 * 60 + 30);
    typeText(h.window(), "7");
    EXPECT_EQ(minutes(), 14 * 60 + 7) << "a digit past 59 starts the minute anew";
}

TEST(SettingsControlsQml, DayFieldStepsByWholeDays)
{
    QmlHarness h;
    QQuickItem* host = h.load(doc(R"(
Item {
    id: host
    property date model: new Date(2026, 1, 28)
    KitDayField { objectName: "day"; x: 20; y: 20; label: "Day"; day: host.model
        onEdited: function (d) { host.model = d } }
})"));
    ASSERT_TRUE(host) << h.lastError().toStdString();
    h.find("day")->forceActiveFocus();
    QTest::keyClick(h.window(), Qt::Key_Up);
    EXPECT_EQ(host->property("model").toDateTime().date(), QDate(2026, 3, 1));
    QTest::keyClick(h.window(), Qt::Key_Down);
    QTest::keyClick(h.window(), Qt::Key_Down);
    EXPECT_EQ(host->property("model").toDateTime().date(), QDate(2026, 2, 27));
}
