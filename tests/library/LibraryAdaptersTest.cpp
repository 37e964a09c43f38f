#include "LibraryRows.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

TEST(LibraryAdapters, EmptyLibrary)
{
    LibraryFixture f;
    EXPECT_TRUE(f.model->pinnedSearchItems().isEmpty());
    EXPECT_TRUE(f.model->recentEntries().isEmpty());
    EXPECT_TRUE(f.model->panelWorkspaces().isEmpty());
    EXPECT_FALSE(f.model->recentsNotice());
}

TEST(LibraryAdapters, PinnedRowsBySubtitleRule)
{
    LibraryOverviewContent content;
    content.pinned = {pinnedRow("A"), pinnedRow("W", LibraryPinnedKind::window), pinnedRow("T", LibraryPinnedKind::tab),
                      pinnedRow("F", LibraryPinnedKind::file)};
    content.pinned[2].subtitle = QStringLiteral("tab line");
    content.pinned[0].subtitle = QStringLiteral("ignored");
    LibraryFixture f(content);
    f.model->unpin("A");
    const auto rows = f.model->pinnedSearchItems();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].id, QStringLiteral("pinned:A"));
    EXPECT_EQ(rows[0].pinID, std::optional<QString>("A"));
    EXPECT_EQ(rows[0].subtitle, std::nullopt);
    EXPECT_EQ(rows[1].subtitle, std::optional<QString>("W app"));
    EXPECT_EQ(rows[2].subtitle, std::optional<QString>("tab line"));
    EXPECT_EQ(rows[3].subtitle, std::optional<QString>("F app"));
    EXPECT_EQ(rows[3].kind, LeftPanelResultKind::file);
}

TEST(LibraryAdapters, WorkspaceTabDomains)
{
    const LibraryApp web = libraryApp("app:web");
    LibraryOverviewContent content;
    content.workspaces = {workspaceRow("w", {web},
                                       {LibraryTab {"a", "A", "Page - Site", web, QStringLiteral("host")},
                                        LibraryTab {"b", "B", "One - Two - Three", web, std::nullopt},
                                        LibraryTab {"c", "C", "plain", web, std::nullopt},
                                        LibraryTab {"d", "D", "", web, std::nullopt}})};
    LibraryFixture f(content);
    const auto tabs = f.model->panelWorkspaces().first().details->tabs;
    ASSERT_EQ(tabs.size(), 4);
    EXPECT_EQ(tabs[0].domain, QStringLiteral("Site"));
    EXPECT_EQ(tabs[0].source, std::optional<QString>("Page - Site"));
    EXPECT_EQ(tabs[0].hostAppID, std::optional<QString>("host"));
    EXPECT_EQ(tabs[1].domain, QStringLiteral("Three"));
    EXPECT_EQ(tabs[2].domain, QStringLiteral("plain"));
    EXPECT_EQ(tabs[3].domain, QString());
}

TEST(LibraryAdapters, RecentsNoticeTextsAndUndo)
{
    LibraryOverviewContent content;
    content.recents = {recentRow("tab"), recentRow("app")};
    content.recents[0].kind = LibraryPinnedKind::tab;
    LibraryFixture f(content);
    f.model->removeRecent("tab");
    auto notice = f.model->recentsNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->message, QStringLiteral("tab app removed from Recents"));
    EXPECT_EQ(notice->fullMessage, QStringLiteral("tab title removed from Recents"));
    EXPECT_EQ(notice->undoLabel, QStringLiteral("Undo removing tab title from Recents"));
    EXPECT_EQ(f.model->recentEntries().size(), 1);
    f.model->undoRecentsAction(*notice);
    EXPECT_EQ(f.model->recentEntries().size(), 2);

    f.model->clearRecents(LeftPanelRecentEntry::Day::today);
    notice = f.model->recentsNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->message, QStringLiteral("Recents cleared"));
    EXPECT_EQ(notice->undoLabel, QStringLiteral("Undo clearing Recents"));
    f.scheduler.advance(10s);
    f.model->undoRecentsAction(*notice); // committed: nothing to undo
    EXPECT_TRUE(f.model->content().recents.isEmpty());
}

TEST(LibraryAdapters, OpeningRecents)
{
    LibraryFixture f;
    QStringList opened;
    auto app = recentRow("a");
    app.pinID = QStringLiteral("app:editor");
    auto bare = recentRow("b");
    bare.pinID = QStringLiteral("app:");
    auto tab = recentRow("t");
    tab.kind = LibraryPinnedKind::tab;
    tab.url = QStringLiteral("https://a.org");
    auto window = recentRow("w");
    window.kind = LibraryPinnedKind::window;
    window.pinID = QStringLiteral("app:editor");
    EXPECT_FALSE(f.model->canOpenRecent(app)); // no closure yet
    f.model->openApp = [&](const QString& id) { opened << id; };
    f.model->openTab = [&](const QString& url, const QString& browser) { opened << url + " in " + browser; };
    EXPECT_TRUE(f.model->openRecent(app));
    EXPECT_FALSE(f.model->openRecent(bare));
    EXPECT_FALSE(f.model->openRecent(tab)); // no browser
    tab.browserBundle = QStringLiteral("web");
    EXPECT_TRUE(f.model->openRecent(tab));
    EXPECT_FALSE(f.model->openRecent(window));
    EXPECT_EQ(opened, QStringList({"editor", "https://a.org in web"}));
}
