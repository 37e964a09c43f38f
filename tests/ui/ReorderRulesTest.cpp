// The reorder list's rules: target slots and their rounding, where rows sit during a drag,
// cancelling, and the keyboard moves.
#include "ui/ReorderList.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

constexpr double kPitch = 50; // row 44 + spacing 6

ReorderDragState dragFrom(int from, double translation, int count = 4)
{
    QVariantList items;
    for (int i = 0; i < count; ++i) {
        items << QString("item%1").arg(i);
    }
    return ReorderDragState {items.value(from), from, items, translation, false};
}

struct Fixture {
    ReorderController list;
    std::vector<std::pair<QString, int>> moves;
    Fixture(int count = 4)
    {
        QVariantList items;
        for (int i = 0; i < count; ++i) {
            items << QString("item%1").arg(i);
        }
        list.setItems(items);
        list.setRowHeight(44);
        list.setSpacing(6);
        QObject::connect(&list, &ReorderController::moveRequested,
                         [this](const QVariant& item, int index) { moves.emplace_back(item.toString(), index); });
    }
};

void pressEscape()
{
    QObject receiver;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &press);
}

} // namespace

TEST(ReorderRules, TargetRoundsHalvesAwayFromZeroAndStaysInTheList)
{
    struct Case {
        int from;
        double translation;
        std::optional<int> target;
    };
    const Case cases[] = {
        {1, 25, 2},     // exactly half a pitch down: the next slot
        {1, 24.9, 1},   // a little less: stays
        {1, -25, 1},    // exactly half up: (50 - 25) / 50 = 0.5 rounds away from zero, to 1
        {1, -25.1, 0},  // a little more than half up: the slot above
        {1, 500, 3},    // beyond the last row: the last slot
        {2, -900, 0},   // beyond the first row: the first slot
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reorderTargetIndex(dragFrom(c.from, c.translation), kPitch), c.target)
            << "from " << c.from << " by " << c.translation;
    }
    auto cancelled = dragFrom(1, 60);
    cancelled.isCancelled = true;
    EXPECT_EQ(reorderTargetIndex(cancelled, kPitch), std::nullopt);
    EXPECT_EQ(reorderTargetIndex(dragFrom(1, 60), 0), std::nullopt);
    EXPECT_EQ(reorderTargetIndex(dragFrom(0, 60, 0), kPitch), std::nullopt);
}

TEST(ReorderRules, RowsBetweenMakeRoomForTheDraggedRow)
{
    Fixture f;
    f.list.dragChangedAt(1, 2);
    f.list.dragChangedAt(1, 100); // row 1 to slot 3
    ASSERT_EQ(f.list.targetIndex(), 3);
    const QVariantList offsets = f.list.rowOffsets();
    EXPECT_DOUBLE_EQ(offsets[0].toDouble(), 0);        // stays
    EXPECT_DOUBLE_EQ(offsets[1].toDouble(), 50 + 100); // follows the pointer
    EXPECT_DOUBLE_EQ(offsets[2].toDouble(), 50);       // one pitch higher
    EXPECT_DOUBLE_EQ(offsets[3].toDouble(), 100);
    EXPECT_DOUBLE_EQ(f.list.outlineY(), 3 * 50 - 7);
    EXPECT_TRUE(f.list.isLifted(1));
    EXPECT_FALSE(f.list.isLifted(2));

    f.list.endDrag(true);
    EXPECT_EQ(f.moves, (std::vector<std::pair<QString, int>> {{"item1", 3}}));
    EXPECT_FALSE(f.list.isDragging());
}

TEST(ReorderRules, ReleasingOnTheOwnSlotMovesNothing)
{
    Fixture f;
    f.list.dragChangedAt(2, 10);
    EXPECT_EQ(f.list.targetIndex(), 2); // the outline rings the own slot
    f.list.endDrag(true);
    EXPECT_TRUE(f.moves.empty());

    Fixture one(1);
    one.list.dragChangedAt(0, 80);
    EXPECT_EQ(one.list.targetIndex(), 0);
    one.list.endDrag(true);
    EXPECT_TRUE(one.moves.empty());
}

TEST(ReorderRules, EscapeCancelsADragAndIsSwallowedOnlyDuringOne)
{
    Fixture f;
    f.list.dragChangedAt(0, 120);
    pressEscape();
    EXPECT_TRUE(f.list.isDragCancelled());
    EXPECT_EQ(f.list.targetIndex(), std::nullopt);
    EXPECT_DOUBLE_EQ(f.list.rowOffsets()[0].toDouble(), 0); // glides back to its slot
    f.list.dragChangedAt(0, 200);                           // later movement is ignored
    EXPECT_DOUBLE_EQ(f.list.drag()->translation, 120);
    f.list.endDrag(true);
    EXPECT_TRUE(f.moves.empty());

    // Without a drag, Escape reaches the rest of the application.
    struct Receiver : QObject {
        int escapes = 0;
        bool event(QEvent* e) override
        {
            escapes += e->type() == QEvent::KeyPress;
            return true;
        }
    } receiver;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &press);
    EXPECT_EQ(receiver.escapes, 1);
}

TEST(ReorderRules, NewItemsDuringADragCancelItUnlessEqual)
{
    Fixture f;
    f.list.dragChangedAt(0, 60);
    f.list.setItems(f.list.items());
    EXPECT_FALSE(f.list.isDragCancelled());
    f.list.setItems({"item3", "item2", "item1", "item0"});
    EXPECT_TRUE(f.list.isDragCancelled());
    f.list.endDrag(false);
    EXPECT_FALSE(f.list.isDragging());
    EXPECT_TRUE(f.moves.empty());
}

TEST(ReorderRules, KeyboardMovesStayInsideAndStopWhenDisabled)
{
    Fixture f;
    f.list.moveUp(0);
    f.list.moveDown(3);
    EXPECT_TRUE(f.moves.empty());
    f.list.moveUp(2);
    f.list.moveDown(0);
    EXPECT_EQ(f.moves, (std::vector<std::pair<QString, int>> {{"item2", 1}, {"item0", 1}}));

    const ReorderRow row = f.list.row(3);
    EXPECT_TRUE(row.isLast);
    EXPECT_TRUE(row.canMoveUp);
    EXPECT_FALSE(row.canMoveDown);
    row.moveUp();
    EXPECT_EQ(f.moves.back(), (std::pair<QString, int> {"item3", 2}));

    f.moves.clear();
    f.list.setEnabled(false);
    f.list.moveUp(2);
    f.list.dragChangedAt(1, 80);
    EXPECT_FALSE(f.list.isDragging());
    EXPECT_FALSE(f.list.row(2).canMoveUp);
    EXPECT_FALSE(f.list.row(2).canMoveDown);
    EXPECT_TRUE(f.moves.empty());
}

TEST(ReorderRules, HeightIsRowsTimesPitchLessOneSpacing)
{
    Fixture f;
    EXPECT_DOUBLE_EQ(f.list.contentHeight(), 4 * 50 - 6);
    Fixture empty(0);
    EXPECT_DOUBLE_EQ(empty.list.contentHeight(), 0);
}
