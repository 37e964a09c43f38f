// The kit's controls show the caller's value: an edit is reported and leaves the caller's
// binding in place, so a later change of the model still shows.
#include "QmlHarness.h"

#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using brenlux::test::QmlHarness;

namespace {

struct BindingCase {
    const char* name;
    // The control, named "control", inside a host that holds `model`.
    const char* control;
    QVariant initial;
    std::function<void(QmlHarness&, QQuickItem* control)> edit;
    QVariant changed;
    // What the control shows once the model holds `changed`.
    QVariant expected;
    // What the control shows now.
    std::function<QVariant(QmlHarness&, QQuickItem* control)> shown;
};

void typeInto(QmlHarness& h, QQuickItem* input, const QString& text)
{
    input->forceActiveFocus();
    QMetaObject::invokeMethod(input, "selectAll");
    for (const QChar c : text) {
        QTest::keyClick(h.window(), c.toLatin1());
    }
}

// `value` as a QML literal.
QString literal(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? QStringLiteral("\"%1\"").arg(value.toString()) : value.toString();
}

QVariant inputText(QmlHarness& h, const char* name)
{
    return h.find(name)->property("text");
}

} // namespace

TEST(KitBindingsQml, AnEditLeavesTheCallersBindingSoModelChangesStillShow)
{
    const std::vector<BindingCase> cases {
        {"search field: the caller takes the edit, then clears the model",
            R"(PanelSearchField { objectName: "control"; width: 280; query: host.model; onQueryEdited: function (text) { host.model = text } })",
            QString(),
            [](QmlHarness& h, QQuickItem* control) {
                control->setProperty("focusRequest", 1);
                for (const char c : {'a', 'b', 'c'}) {
                    QTest::keyClick(h.window(), c);
                }
            },
            QString(), QString(), [](QmlHarness& h, QQuickItem*) { return inputText(h, "searchInput"); }},
        {"switch: the caller refuses the flip",
            R"(PreferenceToggle { objectName: "control"; label: "Sync"; isOn: host.model; onToggledTo: function (on) { host.requests++ } })",
            false,
            [](QmlHarness& h, QQuickItem* control) {
                QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(control));
            },
            false, false, [](QmlHarness&, QQuickItem* control) { return control->property("checked"); }},
        {"switch: the model changes after a flip",
            R"(PreferenceToggle { objectName: "control"; label: "Sync"; isOn: host.model; onToggledTo: function (on) { host.model = on } })",
            false,
            [](QmlHarness& h, QQuickItem* control) {
                QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(control));
            },
            false, false, [](QmlHarness&, QQuickItem* control) { return control->property("checked"); }},
        {"number field: a typed value the caller does not store",
            R"(StepperField { objectName: "control"; label: "Days"; to: 99; value: host.model; onEdited: function (v) { host.requests++ } })",
            5,
            [](QmlHarness& h, QQuickItem*) {
                typeInto(h, h.find("stepperInput"), "7");
                QTest::keyClick(h.window(), Qt::Key_Return);
            },
            12, QString("12"), [](QmlHarness& h, QQuickItem*) { return inputText(h, "stepperInput"); }},
        {"number field: a step the caller stores",
            R"(StepperField { objectName: "control"; label: "Days"; to: 99; value: host.model; onEdited: function (v) { host.model = v } })",
            5,
            [](QmlHarness& h, QQuickItem*) {
                QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, QmlHarness::centreOf(h.find("stepperUp")));
            },
            12, QString("12"), [](QmlHarness& h, QQuickItem*) { return inputText(h, "stepperInput"); }},
        {"delay field",
            R"(DelayField { objectName: "control"; label: "Delay"; milliseconds: host.model; onEdited: function (v) { host.model = v } })",
            300,
            [](QmlHarness& h, QQuickItem*) {
                typeInto(h, h.find("stepperInput"), "450");
                QTest::keyClick(h.window(), Qt::Key_Return);
            },
            1000, QString("1000"), [](QmlHarness& h, QQuickItem*) { return inputText(h, "stepperInput"); }},
        {"slider",
            R"(SettingsSlider { objectName: "control"; label: "Opacity"; value: host.model; onEdited: function (v) { host.model = v } })",
            0.5,
            [](QmlHarness& h, QQuickItem* control) {
                QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier,
                                  control->mapToScene(QPointF(5, 5)).toPoint());
            },
            1.0, 80.0, [](QmlHarness& h, QQuickItem*) { return h.find("sliderThumb")->property("x"); }},
    };
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        QmlHarness h;
        QQuickItem* host = h.load(QStringLiteral(
            "import QtQuick\nimport Brenlux.Ui\nItem {\n    id: host\n    width: 400; height: 200\n"
            "    property var model: %1\n    property int requests: 0\n    %2\n}")
                                      .arg(literal(c.initial), QString::fromUtf8(c.control)));
        ASSERT_TRUE(host) << h.lastError().toStdString();
        QQuickItem* control = h.find("control");
        ASSERT_TRUE(control);
        const QVariant before = c.shown(h, control);

        c.edit(h, control);
        host->setProperty("model", c.changed);
        EXPECT_EQ(c.shown(h, control).toString().toStdString(), c.expected.toString().toStdString())
            << "the control shows the model, not the edit";
        host->setProperty("model", c.initial);
        EXPECT_EQ(c.shown(h, control).toString().toStdString(), before.toString().toStdString())
            << "and so does its change back";
    }
}
