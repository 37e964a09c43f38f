// The undo card's view over its model, offscreen.
#include "LibraryUndoToastViews.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace std::chrono_literals;

namespace {

constexpr char kOneCard[] = R"(
import QtQuick
import Brenlux.Ui
import Brenlux.LibraryWindow
LibraryUndoToast { undoToast: toasts[0] }
)";

QString accessibleName(QQuickItem* item)
{
    QAccessibleInterface* iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

QQuickItem* fill(test::QmlHarness& harness)
{
    return harness.find(QStringLiteral("toastTrackFill"));
}

TEST(LibraryUndoToastView, DrawsTheModelsTextsAndBarAndUndoCallsIt)
{
    test::UndoToastViews views;
    LibraryUndoToast& toast = views.add("Editor unpinned", "Text Editor for long documents unpinned", 323, 10);
    int undos = 0;
    toast.undo = [&] { ++undos; };
    QQuickItem* card = views.load(QString::fromLatin1(kOneCard), QSize(400, 120));
    ASSERT_NE(card, nullptr) << views.harness.lastError().toStdString();
    test::QmlHarness& harness = views.harness;

    EXPECT_DOUBLE_EQ(card->width(), 323) << "as wide as the model says";
    QQuickItem* message = harness.find(QStringLiteral("toastMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(), "Editor unpinned");
    QQuickItem* action = harness.find(QStringLiteral("toastAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->property("text").toString(), "Undo");

    QQuickItem* track = harness.find(QStringLiteral("toastTrack"));
    ASSERT_NE(track, nullptr);
    ASSERT_NE(fill(harness), nullptr);
    EXPECT_DOUBLE_EQ(fill(harness)->width(), track->width()) << "full ten seconds before the deadline";
    views.scheduler.advance(5500ms);
    EXPECT_NEAR(fill(harness)->width() / track->width(), 0.45, 0.01);
    views.scheduler.advance(6s);
    EXPECT_DOUBLE_EQ(fill(harness)->width(), 0) << "empty past the deadline, still drawn";
    EXPECT_TRUE(card->isVisible());

    // A new removal reaches the same card.
    toast.setContent({QUuid::createUuid(), views.clock.now().addSecs(10), "Mail removed", "Mail removed", "Undo", 266});
    EXPECT_EQ(message->property("text").toString(), "Mail removed");
    EXPECT_DOUBLE_EQ(card->width(), 266);
    EXPECT_DOUBLE_EQ(fill(harness)->width(), track->width());

    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, test::QmlHarness::centreOf(action));
    EXPECT_EQ(undos, 1);
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, test::QmlHarness::centreOf(message));
    EXPECT_EQ(undos, 1) << "only the button undoes";
}

TEST(LibraryUndoToastView, SpeaksTheFullTextAndLabelsTheButton)
{
    test::UndoToastViews views;
    views.add("Tab unpinned", "A very long tab title that the card cuts unpinned", 266, 10);
    ASSERT_NE(views.load(QString::fromLatin1(kOneCard), QSize(300, 120)), nullptr) << views.harness.lastError().toStdString();
    QQuickItem* message = views.harness.find(QStringLiteral("toastMessage"));
    QQuickItem* action = views.harness.find(QStringLiteral("toastAction"));
    ASSERT_NE(message, nullptr);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(accessibleName(message), "A very long tab title that the card cuts unpinned");
    EXPECT_EQ(accessibleName(action), "Undo removing A very long tab title that the card cuts unpinned");
    EXPECT_EQ(message->property("elide").toInt(), Qt::ElideRight);
    EXPECT_EQ(message->property("lineCount").toInt(), 1);
}

} // namespace
