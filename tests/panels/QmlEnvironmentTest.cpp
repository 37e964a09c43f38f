#include "panels/PanelMorph.h"
#include "panels/ReduceMotionSource.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace brenlux;

namespace {

class FixedSetting final : public SystemReduceMotionSetting {
public:
    bool value = false;
    bool reduceMotion() const override { return value; }
};

// An item that reads the panel environment into plain properties.
std::unique_ptr<QQuickItem> reader(QQmlEngine& engine, QQuickWindow& window)
{
    registerPanelQmlTypes();
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Brenlux.Panels
        Item {
            property real progress: PanelMorph.progress
            property real morphId: PanelMorph.morphId
            property bool settled: PanelMorph.settled
            property bool hasObserver: PanelMorph.renderObserver !== null
            property bool reduceMotion: ReduceMotion.isOn
        })",
                      QUrl());
    auto* item = qobject_cast<QQuickItem*>(component.create());
    EXPECT_NE(item, nullptr) << qPrintable(component.errorString());
    if (item != nullptr) {
        item->setParentItem(window.contentItem());
    }
    return std::unique_ptr<QQuickItem>(item);
}

TEST(PanelEnvironment, DefaultsOutsideAPanelAndValuesInsideOne)
{
    QQmlEngine engine;
    QQuickWindow plain;
    FixedSetting system;
    system.value = true;
    ReduceMotionRoot::setSystemSetting(&system);
    auto outside = reader(engine, plain);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->property("progress").toDouble(), 1.0);
    EXPECT_EQ(outside->property("morphId").toDouble(), 0.0);
    EXPECT_TRUE(outside->property("settled").toBool());
    EXPECT_FALSE(outside->property("hasObserver").toBool());
    EXPECT_TRUE(outside->property("reduceMotion").toBool()) << "outside a root: the system setting";

    QQuickWindow panelWindow;
    PanelPresentation presentation;
    PanelMorphAttached::setPresentation(&panelWindow, &presentation);
    FixedSetting off;
    ReduceMotionSource source(&off);
    ReduceMotionRoot::install(&panelWindow, &source);
    auto inside = reader(engine, panelWindow);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->property("progress").toDouble(), 0.0);
    EXPECT_TRUE(inside->property("hasObserver").toBool());
    EXPECT_FALSE(inside->property("reduceMotion").toBool());

    presentation.snapTo(0.5);
    EXPECT_EQ(inside->property("progress").toDouble(), 0.5);
    EXPECT_EQ(inside->property("morphId").toDouble(), 1.0);
    source.setSimulated(true);
    EXPECT_TRUE(inside->property("reduceMotion").toBool());
    ReduceMotionRoot::setSystemSetting(nullptr);
}

} // namespace
