// The settings controls: shortcut field, number fields, slider, switch, rows and legend.
#include "QmlHarness.h"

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
