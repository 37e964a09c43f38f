#include "ui/ContextClickCatcher.h"
#include "ui/ItemContextMenu.h"
#include "library/menus/ItemMenuEntries.h"
#include "ui/QmlHarness.h"

#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using Entry = ItemContextMenu::Entry;

TEST(ItemContextMenu, EntriesSeparatorsAndChoices)
{
    int opened = 0;
    int removed = 0;
    const QList<std::optional<Entry>> entries {
        Entry {"Open", true, [&] { ++opened; }, {}},
        Entry {"Disabled with an action", false, [&] { ++removed; }, {}},
        Entry {"No action", true, {}, {}},
        std::nullopt,
        std::nullopt,
        Entry {"Remove", true, [&] { ++removed; }, {}},
    };
    const auto menu = ItemContextMenu::makeMenu(entries);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 6);
    EXPECT_EQ(actions[0]->text(), "Open");
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled()) << "an action with isEnabled false";
    EXPECT_FALSE(actions[2]->isEnabled()) << "isEnabled without an action";
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_TRUE(actions[4]->isSeparator()) << "two absent entries give two separators";
    actions[0]->trigger();
    EXPECT_EQ(opened, 1) << "a choice runs its closure once";
    actions[5]->trigger();
    EXPECT_EQ(removed, 1);
}

TEST(ItemContextMenu, DarkInALightApplication)
{
    const QPalette saved = QApplication::palette();
    QPalette light;
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    QApplication::setPalette(light);
    const auto menu = ItemContextMenu::makeMenu({Entry {"Open", true, [] {}, {}}});
    EXPECT_LT(menu->palette().color(QPalette::Window).lightness(), 80);
    EXPECT_GT(menu->palette().color(QPalette::WindowText).lightness(), 180);
    menu->popup(QPoint(10, 10));
    const QImage drawn = menu->grab().toImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_LT(QColor(drawn.pixel(drawn.width() - 3, drawn.height() / 2)).lightness(), 80) << "drawn dark";
    menu->close();
    QApplication::setPalette(saved);
}

TEST(ItemMenuEntries, PinnedItemMenus)
{
    using A = PinnedItemMenuEntry::Action;
    using E = PinnedItemMenuEntry;
    const QList<std::optional<E>> tab = PinnedItemMenuEntry::entries(false, true, true);
    const QList<std::optional<E>> expectedTab {E {"Open", std::nullopt, false}, E {"Open in New Window", std::nullopt, false},
                                               E {"Copy URL", std::nullopt, false}, std::nullopt,
                                               E {"Move to top", A::moveToTop, true}, E {"Unpin", A::unpin, true}};
    EXPECT_EQ(tab, expectedTab);
    const QList<std::optional<E>> app = PinnedItemMenuEntry::entries(true, false, false);
    const QList<std::optional<E>> expectedApp {E {"Open", std::nullopt, false}, E {"Bring to Front", std::nullopt, false},
                                               std::nullopt, E {"Move to top", A::moveToTop, false},
                                               E {"Unpin", A::unpin, true}};
    EXPECT_EQ(app, expectedApp);
    EXPECT_EQ(PinnedItemMenuEntry::entries(true, true, true)[1], (E {"Bring to Front", A::open, true}));
}

TEST(ItemMenuEntries, RecentItemMenus)
{
    using A = RecentItemMenuEntry::Action;
    using E = RecentItemMenuEntry;
    using Kind = LibraryPinnedKind;
    using Marker = LeftPanelPinMarker;
    const std::optional<E> sep;
    struct Case {
        const char* name;
        Kind kind;
        std::optional<Marker> marker;
        bool canOpen;
        bool canCopy;
        QList<std::optional<E>> expected;
    };
    const QList<Case> cases {
        {"an app without a pin id: Pin disabled", Kind::app, std::nullopt, true, false,
         {E {"Open", A::open}, E {"Pin", std::nullopt}, sep, E {"Remove from Recents", A::remove}}},
        {"a pending unpin: Pin enabled", Kind::app, Marker::pendingUnpin, false, false,
         {E {"Open", std::nullopt}, E {"Pin", A::pin}, sep, E {"Remove from Recents", A::remove}}},
        {"a tab without a URL", Kind::tab, Marker::pinned, true, false,
         {E {"Open", A::open}, E {"Copy URL", std::nullopt}, E {"Unpin", A::unpin}, sep,
          E {"Remove from Recents", A::remove}}},
        {"a file", Kind::file, Marker::none, true, true,
         {E {"Open", std::nullopt}, E {"Open Containing Folder", std::nullopt}, E {"Pin", A::pin}, sep,
          E {"Remove from Recents", A::remove}}},
        {"a window", Kind::window, Marker::none, true, true,
         {E {"Open", std::nullopt}, E {"Pin", A::pin}, sep, E {"Remove from Recents", A::remove}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecentItemMenuEntry::entries(c.kind, c.marker, true, c.canOpen, c.canCopy), c.expected);
    }
    EXPECT_FALSE(RecentItemMenuEntry::entries(Kind::app, Marker::none, false, true, true).last()->isEnabled());
}

TEST(ContextClickCatcher, TakesRightAndCtrlClicksAndPassesPlainOnes)
{
    registerItemMenuQmlTypes();
    QmlHarness harness;
    QQuickItem* root = harness.load(QStringLiteral(R"(
        import QtQuick
        import Brenlux.LibraryMenus
        Item {
            width: 200
            height: 200
            property int rowClicks: 0
            property int contextClicks: 0
            property alias catching: catcher.isEnabled
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onPressed: parent.rowClicks += 1
            }
            ContextClickCatcher {
                id: catcher
                anchors.fill: parent
                onContextClicked: parent.contextClicks += 1
            }
        })"));
    ASSERT_NE(root, nullptr) << harness.lastError().toStdString();
    const QPoint at(100, 100);
    struct Case {
        const char* name;
        bool enabled;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int rowClicks;
        int contextClicks;
    };
    const QList<Case> cases {
        {"off: a right click reaches the row", false, Qt::RightButton, Qt::NoModifier, 1, 0},
        {"off: a Ctrl click reaches the row", false, Qt::LeftButton, Qt::ControlModifier, 1, 0},
        {"a plain click reaches the row", true, Qt::LeftButton, Qt::NoModifier, 1, 0},
        {"a right click is caught", true, Qt::RightButton, Qt::NoModifier, 0, 1},
        {"a Ctrl click is caught", true, Qt::LeftButton, Qt::ControlModifier, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->setProperty("rowClicks", 0);
        root->setProperty("contextClicks", 0);
        root->setProperty("catching", c.enabled);
        QTest::mouseClick(harness.window(), c.button, c.modifiers, at);
        EXPECT_EQ(root->property("rowClicks").toInt(), c.rowClicks);
        EXPECT_EQ(root->property("contextClicks").toInt(), c.contextClicks);
    }
}

} // namespace
} // namespace brenlux::test
