#include "panels/CompanionInputShape.h"
#include "panels/PanelContent.h"
#include "panels/PanelMorph.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

// Three cards: a rounded one at the top, a square one below it and one switched off.
constexpr auto kCards = R"(
    import QtQuick
    import Brenlux.Panels
    Item {
        CompanionCard { objectName: "top"; width: 266; height: 71; radius: 24 }
        Item {
            y: 100
            CompanionCard { x: 10; width: 40; height: 40 }
        }
        CompanionCard { y: 150; width: 50; height: 20; enabled: false }
    })";

std::optional<QString> loadCards(QQmlEngine& engine, PanelContentHost& host)
{
    registerPanelQmlTypes();
    QQmlComponent component(&engine);
    component.setData(kCards, QUrl());
    return host.load(component, {});
}

TEST(CompanionInputShape, IsTheUnionOfTheEnabledVisibleCardsWithRoundedCorners)
{
    QQmlEngine engine;
    QQuickWindow window;
    window.resize(300, 200);
    CompanionInputShape* shape = CompanionInputShape::of(&window);
    PanelContentHost host(&window);
    ASSERT_EQ(loadCards(engine, host), std::nullopt);
    shape->update();

    EXPECT_EQ(shape->cards(), (std::vector<CompanionInputShape::Card> {{QRectF(0, 0, 266, 71), 24},
                                                                        {QRectF(10, 100, 40, 40), 0}}))
        << "placed in window coordinates, the switched-off card left out";
    const std::vector<std::pair<QPointF, bool>> points {
        {{133, 35}, true}, {{2, 2}, false}, {{264, 69}, false}, {{133, 75}, false},
        {{11, 101}, true}, {{49, 139}, true}, {{25, 160}, false},
    };
    for (const auto& [point, inside] : points) {
        EXPECT_EQ(shape->contains(point), inside) << point.x() << "," << point.y();
        EXPECT_EQ(shape->region().contains(point.toPoint()), inside) << point.x() << "," << point.y();
    }

    // A card that moves or hides changes the shape, once.
    QQuickItem* top = host.item()->findChild<QQuickItem*>(QStringLiteral("top"));
    ASSERT_NE(top, nullptr);
    top->setY(20);
    EXPECT_TRUE(shape->update());
    EXPECT_FALSE(shape->update());
    EXPECT_EQ(shape->cards().front().rect, QRectF(0, 20, 266, 71));
    top->setVisible(false);
    EXPECT_TRUE(shape->update());
    EXPECT_EQ(shape->cards().size(), 1u);
}

TEST(CompanionInputShape, CardsInAWindowWithoutOneArePlainItems)
{
    QQmlEngine engine;
    QQuickWindow window;
    PanelContentHost host(&window);
    ASSERT_EQ(loadCards(engine, host), std::nullopt);
    EXPECT_EQ(CompanionInputShape::existing(&window), nullptr) << "a side panel keeps its own input shape";
}

} // namespace
