#include "LeftPanelPinFixture.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using Marker = LeftPanelPinMarker;

TEST(LeftPanelPins, PinLabelAndRequestPerMarker)
{
    PinFixture f;
    auto& m = *f.model;
    LeftPanelSearchItem noIcon = f.fresh;
    noIcon.icon.reset();
    LeftPanelSearchItem noPin = f.fresh;
    noPin.pinID.reset();

    struct Case {
        const char* name;
        LeftPanelSearchItem row;
        QString label;
        int requests;
        int restores; // changes run inside the source's animation
    };
    const QList<Case> cases {
        {"a pinned row stays as it is", f.a, "Unpin Title of row.a", 0, 0},
        {"a pending row is restored, not pinned twice", f.b, "Restore Title of row.b", 0, 1},
        {"a new row is pinned", f.fresh, "Pin Title of row.c", 1, 0},
        {"a row without an icon is not pinned", noIcon, "Pin Title of row.c", 0, 0},
        {"a row without a pin id is not pinned", noPin, "Pin Title of row.c", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PinFixture g;
        EXPECT_EQ(g.model->pinActionLabel(c.row), c.label);
        g.model->pin(c.row);
        EXPECT_EQ(g.library->pinRequests.size(), c.requests);
        EXPECT_EQ(g.library->animatedChanges, c.restores);
    }
    m.pin(f.fresh);
    ASSERT_EQ(f.library->pinRequests.size(), 1);
    const SharedPinRequest expected {"pin.c", "Title of row.c", std::nullopt, "Title of row.c", *f.fresh.icon,
                                     LeftPanelResultKind::app};
    EXPECT_EQ(f.library->pinRequests[0], expected);
    m.pin(f.b);
    EXPECT_FALSE(f.library->isUnpinPending("pin.b"));
}

TEST(LeftPanelPins, DragEndsOnlyOnTheStateItBeganWith)
{
    struct Case {
        const char* name;
        QString row;
        std::function<void(PinFixture&)> meanwhile;
        bool finished;
        Marker after;
    };
    const QList<Case> cases {
        {"a pinned row is unpinned", "a", [](PinFixture&) {}, true, Marker::pendingUnpin},
        {"a pending row is restored", "b", [](PinFixture&) {}, true, Marker::pinned},
        {"another pin changed the pin list", "a", [](PinFixture& f) { f.model->pin(f.fresh); }, false, Marker::pinned},
        {"the query changed", "a", [](PinFixture& f) { f.model->setQuery("x"); }, false, Marker::pinned},
        {"the row was unpinned from its menu", "a", [](PinFixture& f) { f.library->unpin("pin.a"); }, false,
         Marker::pendingUnpin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PinFixture f;
        const LeftPanelSearchItem row = c.row == "a" ? f.a : f.b;
        const LeftPanelDragSession session = f.model->makeDragSession(row);
        EXPECT_EQ(session.itemID, row.id);
        c.meanwhile(f);
        EXPECT_EQ(f.model->finishPinDrag(session, row), c.finished);
        EXPECT_EQ(f.model->pinMarker(row), c.after);
    }
    PinFixture f;
    EXPECT_FALSE(f.model->finishPinDrag(f.model->makeDragSession(f.a), f.b)); // another row
    const LeftPanelDragSession fresh = f.model->makeDragSession(f.fresh);
    EXPECT_TRUE(f.model->finishPinDrag(fresh, f.fresh));
    EXPECT_EQ(f.library->pinRequests.size(), 1);
}

TEST(LeftPanelPins, ResultListTitle)
{
    PinFixture f;
    auto& m = *f.model;
    m.showSection(LeftPanelSection::pinned);
    EXPECT_EQ(m.resultListTitle(), "Pinned items");
    m.setQuery("title");
    EXPECT_EQ(m.resultListTitle(), "Search results");
}

} // namespace
} // namespace brenlux::test
