#include "core/Clock.h"
#include "core/Scheduler.h"
#include "panels/toast/LibraryUndoToast.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace std::chrono_literals;

TEST(LibraryUndoToast, ProgressOverTheSpan)
{
    struct Case {
        double remaining;
        bool reduced;
        double progress;
    };
    const QList<Case> cases {
        {12, false, 1}, {10, false, 1}, {5.5, false, 0.55}, {5.5, true, 0.6}, {0.2, true, 0.1},
        {0, false, 0},  {-3, false, 0}, {-3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remaining << (c.reduced ? " reduced" : ""));
        EXPECT_DOUBLE_EQ(LibraryUndoToast::progressFor(c.remaining, c.reduced), c.progress);
    }
}

TEST(LibraryUndoToast, CountsDownWhileShownAndAnnouncesEachRemoval)
{
    ManualClock clock;
    ManualScheduler scheduler(&clock);
    bool reduced = false;
    LibraryUndoToast toast([&] { return clock.now(); }, [&] { return reduced; }, scheduler);
    QStringList spoken;
    toast.announce = [&](const QString& text) { spoken << text; };
    int undos = 0;
    toast.undo = [&] { ++undos; };

    const QUuid first = QUuid::createUuid();
    toast.setContent({first, clock.now().addSecs(10), "Editor unpinned", "Text Editor unpinned", "Undo unpinning Text Editor"});
    EXPECT_TRUE(spoken.isEmpty()); // not on screen yet
    EXPECT_FALSE(toast.isTicking());
    toast.setShown(true);
    EXPECT_TRUE(toast.isTicking());
    EXPECT_DOUBLE_EQ(toast.progress(), 1);
    EXPECT_EQ(spoken, (QStringList {"Text Editor unpinned. Undo is available."}));

    scheduler.advance(5500ms);
    EXPECT_NEAR(toast.progress(), 0.45, 0.01); // the last frame is at most 34 ms behind
    reduced = true;
    scheduler.advance(34ms);
    EXPECT_DOUBLE_EQ(toast.progress(), 0.5);
    scheduler.advance(6000ms);
    EXPECT_DOUBLE_EQ(toast.progress(), 0); // stays, empty, until the caller removes it

    toast.setContent({QUuid::createUuid(), clock.now().addSecs(10), "Mail removed", "Mail removed", "Undo"});
    EXPECT_EQ(spoken.size(), 2);
    EXPECT_DOUBLE_EQ(toast.progress(), 1);
    toast.undoPressed();
    EXPECT_EQ(undos, 1);

    toast.setShown(false);
    EXPECT_FALSE(toast.isTicking());
}
