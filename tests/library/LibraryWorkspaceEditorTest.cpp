#include "LibraryRows.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;

namespace {

LibraryTab tabRow(const QString& id, const LibraryApp& app)
{
    return {id, id + QStringLiteral(" title"), app.name + QStringLiteral(" - example.org"), app, app.id};
}

const LibraryApp kA = libraryApp("app:a", "A");
const LibraryApp kB = libraryApp("app:b", "B");
const LibraryApp kC = libraryApp("app:c", "C");
const LibraryApp kD = libraryApp("app:d", "D");

// "w" holds apps A, B, C and tab t1 of A; "bare" has no details; "other" holds D.
LibraryOverviewContent content()
{
    LibraryOverviewContent content;
    LibraryWorkspace w = workspaceRow("w", {kA, kB, kC}, {tabRow("t1", kA)});
    w.lastOpened = QStringLiteral("Last opened yesterday");
    w.lastOpenedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    LibraryWorkspace bare = workspaceRow("bare", {kA});
    bare.details.reset();
    content.workspaces = {w, bare, workspaceRow("other", {kD})};
    return content;
}

// A model with "w" expanded and its draft open.
struct Editing : LibraryFixture {
    Editing()
        : LibraryFixture(content())
    {
        model->setWorkspaceCandidates({kA, kD}, {tabRow("t1", kA), tabRow("t2", kD)});
        model->toggleWorkspace("w");
        model->beginEditing("w");
    }
    QStringList draftApps() const
    {
        QStringList ids;
        for (const LibraryApp& app : model->draft()->details.apps) {
            ids << app.id;
        }
        return ids;
    }
};

} // namespace

TEST(LibraryDrafts, ExpandingAndOpeningADraft)
{
    LibraryFixture f(content());
    f.model->toggleWorkspace("bare");
    EXPECT_FALSE(f.model->expandedWorkspaceID()) << "a workspace without details never expands";
    f.model->toggleWorkspace("w");
    EXPECT_EQ(f.model->expandedWorkspaceID(), QStringLiteral("w"));
    f.model->beginEditing("other");
    EXPECT_FALSE(f.model->draft()) << "only the expanded workspace is edited";
    f.model->toggleWorkspace("w");
    EXPECT_FALSE(f.model->expandedWorkspaceID()) << "toggling the expanded one collapses it";
    f.model->toggleWorkspace("other");
    f.model->toggleWorkspace("w");
    EXPECT_EQ(f.model->expandedWorkspaceID(), QStringLiteral("w")) << "the expansion moves";

    f.model->beginEditing("w");
    ASSERT_TRUE(f.model->draft());
    EXPECT_EQ(f.model->draft()->workspaceID, QStringLiteral("w"));
    EXPECT_EQ(f.model->draft()->original, f.model->draft()->details);
    EXPECT_EQ(f.model->draft()->details, *f.model->content().workspaces[0].details);
    EXPECT_FALSE(f.model->canOpenWorkspace("w")) << "the draft's workspace does not open";

    // While editing, the expansion stays and no second draft opens.
    f.model->toggleWorkspace("other");
    f.model->collapseWorkspace("w");
    f.model->toggleWorkspace("w");
    EXPECT_EQ(f.model->expandedWorkspaceID(), QStringLiteral("w"));
    const auto draft = f.model->draft();
    f.model->beginEditing("w");
    EXPECT_EQ(f.model->draft(), draft);
}

TEST(LibraryDrafts, MovingAddingAndRemovingItems)
{
    struct Case {
        const char* name;
        std::function<void(LibraryModel&)> edit;
        QStringList apps; // empty: the draft is not assigned
    };
    const Case cases[] = {
        {"A to 2", [](LibraryModel& m) { m.moveDraftApp("app:a", 2); }, {"app:b", "app:c", "app:a"}},
        {"C to 0", [](LibraryModel& m) { m.moveDraftApp("app:c", 0); }, {"app:c", "app:a", "app:b"}},
        {"B to 3", [](LibraryModel& m) { m.moveDraftApp("app:b", 3); }, {}},
        {"B to -1", [](LibraryModel& m) { m.moveDraftApp("app:b", -1); }, {}},
        {"B to its own place", [](LibraryModel& m) { m.moveDraftApp("app:b", 1); }, {}},
        {"an app the draft lacks", [](LibraryModel& m) { m.moveDraftApp("app:d", 0); }, {}},
        {"add a candidate", [](LibraryModel& m) { m.addDraftApp("app:d"); }, {"app:a", "app:b", "app:c", "app:d"}},
        {"add an app already in the draft", [](LibraryModel& m) { m.addDraftApp("app:a"); }, {}},
        {"add an app that is no candidate", [](LibraryModel& m) { m.addDraftApp("app:x"); }, {}},
        {"remove B", [](LibraryModel& m) { m.removeDraftApp("app:b"); }, {"app:a", "app:c"}},
    };
    for (const Case& c : cases) {
        Editing f;
        const int before = f.changes;
        c.edit(*f.model);
        if (c.apps.isEmpty()) {
            EXPECT_EQ(f.changes, before) << c.name;
            EXPECT_EQ(f.draftApps(), (QStringList {"app:a", "app:b", "app:c"})) << c.name;
        } else {
            EXPECT_EQ(f.draftApps(), c.apps) << c.name;
        }
        EXPECT_EQ(f.model->draft()->original, *f.model->content().workspaces[0].details) << c.name;
    }

    Editing f;
    EXPECT_EQ(f.model->addableDraftApps(), (QList<LibraryApp> {kD}));
    EXPECT_EQ(f.model->addableDraftTabs(), (QList<LibraryTab> {tabRow("t2", kD)}));
    f.model->addDraftTab("t2");
    f.model->addDraftTab("t1");
    f.model->moveDraftTab("t2", 0);
    EXPECT_EQ(f.model->draft()->details.tabs, (QList<LibraryTab> {tabRow("t2", kD), tabRow("t1", kA)}));
    f.model->removeDraftTab("t1");
    EXPECT_EQ(f.model->draft()->details.tabs, (QList<LibraryTab> {tabRow("t2", kD)}));
    EXPECT_TRUE(f.model->addableDraftTabs().contains(tabRow("t1", kA)));

    LibraryFixture none(content());
    none.model->removeDraftApp("app:a");
    none.model->addDraftApp("app:a");
    EXPECT_FALSE(none.model->draft());
    EXPECT_TRUE(none.model->addableDraftApps().isEmpty());
}

TEST(LibraryDrafts, TheRemovalQuestion)
{
    Editing f;
    const auto first = f.model->requestItemRemoval(WorkspaceEditItem::app("app:b"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->workspaceID, QStringLiteral("w"));
    EXPECT_EQ(first->name, QStringLiteral("B"));
    EXPECT_EQ(f.model->pendingRemoval(), first);
    EXPECT_FALSE(f.model->requestItemRemoval(WorkspaceEditItem::app("app:c"))) << "one question at a time";
    EXPECT_EQ(f.model->pendingRemoval(), first);

    LibraryPendingRemoval newer = *first;
    newer.id = QUuid::createUuid();
    EXPECT_FALSE(f.model->resolveItemRemoval(newer, true, true)) << "a record that is not the pending one";
    EXPECT_EQ(f.model->pendingRemoval(), first);

    EXPECT_TRUE(f.model->resolveItemRemoval(*first, false, true)) << "cancelled: the item stays";
    EXPECT_FALSE(f.model->pendingRemoval());
    EXPECT_EQ(f.draftApps(), (QStringList {"app:a", "app:b", "app:c"}));
    EXPECT_TRUE(f.model->confirmsWorkspaceItemRemoval()) << "don't-ask-again counts only with a removal";

    const auto tab = f.model->requestItemRemoval(WorkspaceEditItem::tab("t1"));
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->name, QStringLiteral("t1 title"));
    EXPECT_TRUE(f.model->resolveItemRemoval(*tab, true, true));
    EXPECT_TRUE(f.model->draft()->details.tabs.isEmpty());
    EXPECT_FALSE(f.model->confirmsWorkspaceItemRemoval());

    // An item gone before the answer, a missing item, and a draft closed while asking.
    const auto gone = f.model->requestItemRemoval(WorkspaceEditItem::app("app:c"));
    ASSERT_TRUE(gone);
    f.model->removeDraftApp("app:c");
    EXPECT_FALSE(f.model->resolveItemRemoval(*gone, true, false));
    EXPECT_FALSE(f.model->pendingRemoval());
    EXPECT_FALSE(f.model->requestItemRemoval(WorkspaceEditItem::app("app:x")));
    const auto asked = f.model->requestItemRemoval(WorkspaceEditItem::app("app:a"));
    ASSERT_TRUE(asked);
    f.model->cancelEditing();
    EXPECT_FALSE(f.model->pendingRemoval()) << "closing the draft ends the question";
    EXPECT_FALSE(f.model->resolveItemRemoval(*asked, true, false));
    EXPECT_EQ(f.model->content().workspaces[0].details->apps, (QList<LibraryApp> {kA, kB, kC}))
        << "cancelling keeps the saved apps";
}

TEST(LibraryDrafts, SavingReplacesTheWorkspaceAsAnOwnChange)
{
    Editing f;
    f.model->saveDraft();
    EXPECT_TRUE(f.model->draft()) << "an unchanged draft stays open";

    f.model->moveDraftApp("app:c", 0);
    f.model->addDraftTab("t2");
    const qint64 generation = f.model->sourceGeneration();
    f.model->saveDraft();
    EXPECT_FALSE(f.model->draft());
    EXPECT_EQ(f.model->sourceGeneration(), generation);
    EXPECT_EQ(f.model->expandedWorkspaceID(), QStringLiteral("w"));
    const LibraryWorkspace& saved = f.model->content().workspaces[0];
    EXPECT_EQ(saved.id, QStringLiteral("w"));
    EXPECT_EQ(saved.lastOpened, QStringLiteral("Last opened yesterday"));
    EXPECT_EQ(saved.lastOpenedAt, QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
    EXPECT_EQ(saved.details->apps, (QList<LibraryApp> {kC, kA, kB}));
    EXPECT_EQ(saved.details->tabs, (QList<LibraryTab> {tabRow("t1", kA), tabRow("t2", kD)}));
    EXPECT_EQ(saved.items, (QList<LibraryApp> {kC, kA, kB, kA, kD})) << "the apps, then each tab's app";
}

TEST(LibraryDrafts, WhatEndsADraft)
{
    struct Case {
        const char* name;
        std::function<void(LibraryModel&)> step;
        bool open;
        bool rangeKept;
    };
    const Case cases[] = {
        {"selecting the current page", [](LibraryModel& m) { m.selectPage(m.selectedPage()); }, true, true},
        {"selecting another page", [](LibraryModel& m) { m.selectPage(LibraryPage::pinned); }, false, false},
        {"an outside replacement", [](LibraryModel& m) { m.setContent(m.content()); }, false, false},
        {"removing another workspace", [](LibraryModel& m) { m.removeWorkspace("other"); }, true, true},
        {"removing its workspace", [](LibraryModel& m) { m.removeWorkspace("w"); }, false, true},
        {"the library window closing", [](LibraryModel& m) { m.libraryWindowClosed(); }, false, false},
    };
    for (const Case& c : cases) {
        Editing f;
        f.model->setClearRangeSelection(LibraryClearRange::today);
        ASSERT_TRUE(f.model->requestItemRemoval(WorkspaceEditItem::app("app:a")));
        c.step(*f.model);
        EXPECT_EQ(f.model->draft().has_value(), c.open) << c.name;
        EXPECT_EQ(f.model->pendingRemoval().has_value(), c.open) << c.name;
        EXPECT_EQ(f.model->clearRangeSelection().has_value(), c.rangeKept) << c.name;
    }
}

TEST(LibraryDrafts, PinnedFilterNeedsSomethingPinned)
{
    LibraryFixture empty;
    empty.model->selectPinnedFilter(LibraryPinnedFilter::tabs);
    EXPECT_EQ(empty.model->pinnedFilter(), LibraryPinnedFilter::all);

    LibraryOverviewContent pinned;
    pinned.pinned = {pinnedRow("p")};
    LibraryFixture f(pinned);
    f.model->selectPinnedFilter(LibraryPinnedFilter::tabs);
    EXPECT_EQ(f.model->pinnedFilter(), LibraryPinnedFilter::tabs);
    const int before = f.changes;
    f.model->selectPinnedFilter(LibraryPinnedFilter::tabs);
    EXPECT_GT(f.changes, before) << "published even when unchanged";
}
