// The Pinned page's rules without a display: which rows show, what each row offers, its menu per
// kind, when the More column shows, where the focus goes after the menu, and the drag's target,
// insertion line and move.
#include "library/LibraryRows.h"
#include "library/window/PinnedPageRules.h"
#include "library/window/PinnedReorderStack.h"

#include <gtest/gtest.h>

using namespace brenlux;
using test::LibraryFixture;
using test::pinnedRow;

namespace {

LibraryOverviewContent fourKinds()
{
    LibraryOverviewContent content;
    content.pinned = {pinnedRow(QStringLiteral("app:org.example.Notes")),
                      pinnedRow(QStringLiteral("window-1"), LibraryPinnedKind::window),
                      pinnedRow(QStringLiteral("tab-1"), LibraryPinnedKind::tab),
                      pinnedRow(QStringLiteral("file-1"), LibraryPinnedKind::file),
                      pinnedRow(QStringLiteral("app:org.example.Term"))};
    return content;
}

// Rows 40 high, 16 apart, starting at 0, in the order given.
PinnedRowFrames stacked(const QStringList& ids)
{
    PinnedRowFrames frames;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        frames.insert(ids[i], QRectF(0, double(i) * 56, 300, 40));
    }
    return frames;
}

QStringList titles(const QList<std::optional<PinnedItemMenuEntry>>& entries)
{
    QStringList list;
    for (const auto& entry : entries) {
        list.append(entry ? entry->title + (entry->isEnabled ? QString() : QStringLiteral(" (off)")) : QStringLiteral("-"));
    }
    return list;
}

} // namespace

TEST(PinnedPage, RowStatesPerKindAndPendingUnpin)
{
    LibraryFixture library(fourKinds());
    LibraryModel& model = *library.model;
    QStringList opened;
    model.openApp = [&](const QString& bundle) { opened.append(bundle); };
    model.unpin(QStringLiteral("tab-1"));

    struct Case {
        QString id;
        PinnedRowState expected;
    };
    const Case cases[] {
        {QStringLiteral("app:org.example.Notes"), {QStringLiteral("app:org.example.Notes"), false, false, true, true, true}},
        {QStringLiteral("window-1"), {QStringLiteral("window-1"), false, true, false, false, true}},
        {QStringLiteral("tab-1"), {QStringLiteral("tab-1"), true, false, false, false, false}},
        {QStringLiteral("file-1"), {QStringLiteral("file-1"), false, true, false, false, true}},
        {QStringLiteral("app:org.example.Term"), {QStringLiteral("app:org.example.Term"), false, true, true, true, true}},
    };
    const QList<LibraryPinnedItem> items = model.content().pinned;
    ASSERT_EQ(items.size(), 5);
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_EQ(pinnedRowState(model, items[i]), cases[i].expected) << cases[i].id.toStdString();
    }

    // Without an app opener nothing opens; an app id without a bundle never opens.
    model.openApp = nullptr;
    EXPECT_FALSE(pinnedRowState(model, items[0]).canOpen);
    model.openApp = [](const QString&) {};
    EXPECT_FALSE(canOpenPinnedItem(model, pinnedRow(QStringLiteral("app:"))));
    EXPECT_FALSE(canOpenPinnedItem(model, pinnedRow(QStringLiteral("notes"))));
}

TEST(PinnedPage, FilterKeepsTheKindInOrderWithPendingUnpins)
{
    const QList<LibraryPinnedItem> items = fourKinds().pinned;
    auto ids = [](const QList<LibraryPinnedItem>& list) {
        QStringList result;
        for (const auto& item : list) {
            result.append(item.id);
        }
        return result;
    };
    EXPECT_EQ(ids(pinnedPageItems(items, LibraryPinnedFilter::all)).size(), 5);
    EXPECT_EQ(ids(pinnedPageItems(items, LibraryPinnedFilter::apps)),
              (QStringList {QStringLiteral("app:org.example.Notes"), QStringLiteral("app:org.example.Term")}));
    EXPECT_EQ(ids(pinnedPageItems(items, LibraryPinnedFilter::tabs)), QStringList {QStringLiteral("tab-1")});
    EXPECT_EQ(ids(pinnedPageItems(items, LibraryPinnedFilter::windows)), QStringList {QStringLiteral("window-1")});
    EXPECT_EQ(ids(pinnedPageItems(items, LibraryPinnedFilter::files)), QStringList {QStringLiteral("file-1")});
    EXPECT_TRUE(pinnedPageItems({}, LibraryPinnedFilter::apps).isEmpty());
}

TEST(PinnedPage, MenusPerKind)
{
    EXPECT_FALSE(pinnedRowMenu(LibraryPinnedKind::window, false, true, false));
    EXPECT_FALSE(pinnedRowMenu(LibraryPinnedKind::file, false, true, false));
    EXPECT_FALSE(pinnedRowMenu(LibraryPinnedKind::app, true, false, true));
    EXPECT_FALSE(pinnedRowMenu(LibraryPinnedKind::tab, true, false, false));

    const auto app = pinnedRowMenu(LibraryPinnedKind::app, false, true, true);
    ASSERT_TRUE(app);
    EXPECT_EQ(titles(*app), (QStringList {"Open", "Bring to Front", "-", "Move to top", "Unpin"}));
    const auto closedApp = pinnedRowMenu(LibraryPinnedKind::app, false, false, false);
    ASSERT_TRUE(closedApp);
    EXPECT_EQ(titles(*closedApp),
              (QStringList {"Open (off)", "Bring to Front (off)", "-", "Move to top (off)", "Unpin"}));
    const auto tab = pinnedRowMenu(LibraryPinnedKind::tab, false, true, false);
    ASSERT_TRUE(tab);
    EXPECT_EQ(titles(*tab),
              (QStringList {"Open (off)", "Open in New Window (off)", "Copy URL (off)", "-", "Move to top", "Unpin"}));
}

TEST(PinnedPage, MoreColumnShowsForHoverMenuAndTextOrMoreFocus)
{
    struct Case {
        bool preview, hovered, menuOpen;
        PinnedRowFocus focus;
        bool active;
    };
    const Case cases[] {
        {false, false, false, PinnedRowFocus::none, false}, {true, false, false, PinnedRowFocus::none, true},
        {false, true, false, PinnedRowFocus::none, true},   {false, false, true, PinnedRowFocus::none, true},
        {false, false, false, PinnedRowFocus::info, true},  {false, false, false, PinnedRowFocus::more, true},
        {false, false, false, PinnedRowFocus::pin, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pinnedRowIsActive(c.preview, c.hovered, c.menuOpen, c.focus), c.active) << int(c.focus);
    }
}

TEST(PinnedPage, FocusMovesToThePinButtonOnlyAfterUnpinFromMoreFocus)
{
    using Action = PinnedItemMenuEntry::Action;
    EXPECT_EQ(pinnedFocusAfterMenu(PinnedRowFocus::more, Action::unpin), PinnedRowFocus::pin);
    EXPECT_FALSE(pinnedFocusAfterMenu(PinnedRowFocus::info, Action::unpin));
    EXPECT_FALSE(pinnedFocusAfterMenu(PinnedRowFocus::none, Action::unpin));
    EXPECT_FALSE(pinnedFocusAfterMenu(PinnedRowFocus::more, Action::moveToTop));
    EXPECT_FALSE(pinnedFocusAfterMenu(PinnedRowFocus::more, Action::open));
    EXPECT_FALSE(pinnedFocusAfterMenu(PinnedRowFocus::more, std::nullopt));
}

TEST(PinnedReorder, TargetInsertionLineAndMove)
{
    const QStringList ids {"a", "b", "c", "d"};
    const PinnedRowFrames frames = stacked(ids);
    struct Case {
        const char* name;
        std::optional<PinnedDrag> drag;
        QStringList reorderable;
        PinnedRowFrames frames;
        std::optional<int> target;
        std::optional<double> line;
        std::optional<PinnedMove> move;
    };
    PinnedRowFrames withoutB = frames;
    withoutB.remove("b");
    PinnedRowFrames withoutA = frames;
    withoutA.remove("a");
    // "b" is a pending unpin: it keeps its place in the stack but is not reorderable.
    const QStringList pendingB {"a", "c", "d"};
    const Case cases[] {
        {"no drag", std::nullopt, ids, frames, std::nullopt, std::nullopt, std::nullopt},
        {"short drag stays", PinnedDrag {"a", 20, false}, ids, frames, 0, std::nullopt, std::nullopt},
        {"past the neighbour's middle", PinnedDrag {"a", 57, false}, ids, frames, 1, 112 - 8, PinnedMove {"a", 1}},
        {"first below the last", PinnedDrag {"a", 200, false}, ids, frames, 3, 208 + 8, PinnedMove {"a", 3}},
        {"last to the top", PinnedDrag {"d", -200, false}, ids, frames, 0, -8, PinnedMove {"d", 0}},
        {"cancelled", PinnedDrag {"a", 200, true}, ids, frames, std::nullopt, std::nullopt, std::nullopt},
        {"dragged row has no frame", PinnedDrag {"a", 200, false}, ids, withoutA, std::nullopt, std::nullopt,
         std::nullopt},
        {"rows without frames not counted", PinnedDrag {"a", 200, false}, ids, withoutB, 2, 168 - 8, PinnedMove {"a", 2}},
        {"pending unpin between rows is skipped", PinnedDrag {"a", 60, false}, pendingB, frames, 0, std::nullopt,
         std::nullopt},
        {"over the pending unpin to the next", PinnedDrag {"a", 120, false}, pendingB, frames, 1, 168 - 8,
         PinnedMove {"a", 1}},
        {"dragged id left the list", PinnedDrag {"x", 0, false}, ids, stacked({"a", "b", "x"}), 2, std::nullopt,
         PinnedMove {"x", 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pinnedDragTarget(c.drag, c.reorderable, c.frames), c.target);
        EXPECT_EQ(pinnedInsertionY(c.drag, c.reorderable, c.frames), c.line);
        EXPECT_EQ(pinnedDragCommit(c.drag, c.reorderable, c.frames), c.move);
    }
}

TEST(PinnedReorder, ChangesFollowOnlyTheDraggedRowUntilCancelled)
{
    std::optional<PinnedDrag> drag;
    pinnedDragChange(drag, "b", 12);
    EXPECT_EQ(drag, (PinnedDrag {"b", 0, false}));
    pinnedDragChange(drag, "b", 30);
    EXPECT_EQ(drag->translation, 30);
    pinnedDragChange(drag, "c", 80);
    EXPECT_EQ(drag, (PinnedDrag {"b", 30, false}));
    drag->isCancelled = true;
    pinnedDragChange(drag, "b", 90);
    EXPECT_EQ(drag, (PinnedDrag {"b", 30, true}));
}

TEST(PinnedReorder, AppsFilterMovesAmongAppsAndKeepsOtherKindsSlots)
{
    LibraryFixture library(fourKinds());
    LibraryModel& model = *library.model;
    model.setPinnedFilter(LibraryPinnedFilter::apps);
    const QStringList reorderable = model.reorderablePinnedIDs();
    ASSERT_EQ(reorderable, (QStringList {"app:org.example.Notes", "app:org.example.Term"}));
    const auto move = pinnedDragCommit(PinnedDrag {"app:org.example.Notes", 80, false}, reorderable, stacked(reorderable));
    ASSERT_TRUE(move);
    model.movePinned(move->id, move->target);
    QStringList order;
    for (const auto& item : model.content().pinned) {
        order.append(item.id);
    }
    EXPECT_EQ(order, (QStringList {"app:org.example.Term", "window-1", "tab-1", "file-1", "app:org.example.Notes"}));
}

TEST(PinnedReorder, StackMovesOnReleaseAndEscapeCancelsOnlyARunningDrag)
{
    const QStringList ids {"a", "b", "c"};
    QList<PinnedMove> moves;
    PinnedReorderStack stack([&] { return ids; }, [&](const QString& id, int target) { moves.append({id, target}); });
    for (qsizetype i = 0; i < ids.size(); ++i) {
        stack.setFrame(ids[i], 0, double(i) * 56, 300, 40);
    }

    EXPECT_FALSE(stack.escape()) << "Escape without a drag passes on";
    stack.change("a", 4);
    stack.change("a", 130);
    EXPECT_TRUE(stack.isDragging());
    EXPECT_TRUE(stack.hasInsertion());
    EXPECT_EQ(stack.insertionY(), 112 + 40 + 8);
    stack.end(true);
    EXPECT_EQ(moves, (QList<PinnedMove> {{"a", 2}}));
    EXPECT_FALSE(stack.isDragging());

    // Escape mid-drag: the row goes back, later movement is ignored and the release moves nothing.
    stack.change("b", 4);
    stack.change("b", -60);
    EXPECT_TRUE(stack.escape());
    EXPECT_TRUE(stack.isCancelled());
    EXPECT_FALSE(stack.hasInsertion());
    stack.change("b", -90);
    EXPECT_EQ(stack.translation(), -60);
    stack.end(true);
    EXPECT_EQ(moves.size(), 1);
    EXPECT_FALSE(stack.escape());

    // A gesture the system cancels ends its own drag only, without a move.
    stack.change("c", 4);
    stack.change("c", -120);
    stack.cancelGesture("a");
    EXPECT_TRUE(stack.isDragging());
    stack.cancelGesture("c");
    EXPECT_FALSE(stack.isDragging());
    EXPECT_EQ(moves.size(), 1);

    // A row that is not reorderable (a pending unpin) never starts a drag.
    stack.change("pending", 10);
    EXPECT_FALSE(stack.isDragging());
}
